/*
 * Gives the cells of freshly inserted rows the options of their columns, and runs after the
 * insertion, since it reads the row count with the new rows included. Do turns the result of the
 * copying method into the global error code. Each check comes before the first copy, so a failure
 * leaves the table unchanged.
 */
#include "TBPostInsertRowsCmd.h"

#include "ITBTableAttributeUtils.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"

REGISTER_IMPLEMENTATION(TBPostInsertRowsCmd, kTBPostInsertRowsCmdImpl)

TBPostInsertRowsCmd::TBPostInsertRowsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBPostInsertRowsCmd::Do()
{
    ErrorUtils::PMSetGlobalErrorCode(CopyColumnOptionsToNewRows() ? kSuccess : kFailure);
}

bool TBPostInsertRowsCmd::CopyColumnOptionsToNewRows()
{
    InterfacePtr<ITwoIntData> rows(this, IID_ITWOINTDATA);
    InterfacePtr<IIntData> position(this, IID_IINTDATA);
    const UIDList& items = GetItemListReference();
    if (!rows || !position || items.IsEmpty()) return false;
    InterfacePtr<ITableModel> table(items.GetRef(0), IID_ITABLEMODEL);
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return false;
    const int32 start = rows->GetFirst();
    const int32 count = rows->GetSecond();
    const int32 end = table->GetTotalRows().End();
    // With start 2 and count 3, rows put after begin at row 3 beside row 2, while rows put before
    // take rows 2 to 4 and push the old row 2 down to 5.
    const int32 first = position->Get() != 0 ? start + 1 : start;
    // The row the new ones were put beside, which keeps the options it had.
    int32 source = position->Get() == Tables::eAfter ? start : start + count;
    // New rows put before that reach the table's end have no row below them, so the row above
    // stands in: start 2, count 3 and end 5 give source 5, then 5 - 1 - 3 = 1. Where nothing lies
    // above either, source turns negative and the next check refuses.
    if (source >= end) source = end - 1 - count;
    if (source < 0 || source >= end || first < 0 || first >= end || first + count < 0 || first + count > end)
        return false;
    const GridArea added(first, 0, first + count, table->GetTotalCols().End());
    for (const GridAddress& cell : table->GetCellsInArea(added))
        if (cell.Row() != source) attributes->CopyColumnOptions(table.get(), cell.Col(), cell);
    return true;
}
