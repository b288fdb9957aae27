#include "TBTableUtils.h"

#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace {

ErrorCode Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

ErrorCode InsertRows(ITableModel* table, int32 at, int32 count)
{
    return count > 0 ? Process(TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(table), at, count)) : kSuccess;
}

ErrorCode SetSections(ITableModel* table, int32 header, int32 footer)
{
    if (table->GetHeaderRows().count == header && table->GetFooterRows().count == footer) return kSuccess;
    return Process(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(table), header, footer));
}

}  // namespace

ErrorCode TBTableUtils::SetHeaderRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows < 0) return kFailure;
    const int32 header = table->GetHeaderRows().count;
    if (rows < header) return kFailure;
    // New rows at the header's end belong to the body until the header takes them.
    const ErrorCode inserted = InsertRows(table, header, rows - header);
    return inserted != kSuccess ? inserted : SetSections(table, rows, table->GetFooterRows().count);
}

ErrorCode TBTableUtils::SetBodyRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows <= 0) return kFailure;
    const RowRange body = table->GetBodyRows();
    if (body.count == 0 || rows < body.count) return kFailure;
    return InsertRows(table, body.End(), rows - body.count);
}

ErrorCode TBTableUtils::SetFooterRowCount(ITableModel* table, int32 rows)
{
    if (!table || rows < 0) return kFailure;
    const int32 footer = table->GetFooterRows().count;
    if (rows < footer) return kFailure;
    const ErrorCode inserted = InsertRows(table, table->GetTotalRows().count, rows - footer);
    return inserted != kSuccess ? inserted : SetSections(table, table->GetHeaderRows().count, rows);
}

ITextModel* TBTableUtils::QueryTextModel(ITableModel* table)
{
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    return container ? container->QueryTextModel() : nullptr;
}
