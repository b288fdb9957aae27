#include "tables/TableCommandUtils.h"

#include "tables/ITableRowHeights.h"
#include "tables/TablesIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "tables/ITableCellAttributes.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

ICommand* Create(ClassID cls, const UIDRef& table)
{
    return CmdUtils::CreateCommand(cls, UIDList(table));
}

ICommand* CreateWithTwoInts(ClassID cls, const UIDRef& table, int32 first, int32 second)
{
    ICommand* command = Create(cls, table);
    InterfacePtr<ITwoIntData> data(command, IID_ITWOINTDATA);
    if (data) data->Set(first, second);
    return command;
}

}  // namespace

namespace TableCommandUtils {

ICommand* CreateMergeCellsCmd(const UIDRef& table, const GridArea& area)
{
    ICommand* command = Create(kMergeCellsCmdBoss, table);
    InterfacePtr<IIntListData> data(command, IID_IINTLISTDATA);
    if (data) data->Set(K2Vector<int32>{area.Top(), area.Left(), area.Bottom(), area.Right()});
    return command;
}

ICommand* CreateInsertRowsCmd(const UIDRef& table, int32 firstRow, int32 count)
{
    return CreateWithTwoInts(kInsertRowsCmdBoss, table, firstRow, count);
}

ICommand* CreateInsertColsCmd(const UIDRef& table, int32 firstCol, int32 count)
{
    return CreateWithTwoInts(kInsertColsCmdBoss, table, firstCol, count);
}

ICommand* CreateInsertRowsCmd(const UIDRef& table, int32 reference, int32 count, Tables::ERelativePosition position)
{
    ICommand* command = CreateWithTwoInts(kInsertRowsCmdBoss, table, reference, count);
    InterfacePtr<IIntData> where(command, IID_IINTDATA);
    if (where) where->Set(position);
    return command;
}

ICommand* CreateInsertColsCmd(const UIDRef& table, int32 reference, int32 count, Tables::ERelativePosition position)
{
    ICommand* command = CreateWithTwoInts(kInsertColsCmdBoss, table, reference, count);
    InterfacePtr<IIntData> where(command, IID_IINTDATA);
    if (where) where->Set(position);
    return command;
}

ICommand* CreateDeleteRowsCmd(const UIDRef& table, int32 firstRow, int32 count)
{
    return CreateWithTwoInts(kDeleteRowsCmdBoss, table, firstRow, count);
}

ICommand* CreateDeleteRowsCmd(const UIDRef& table, const std::vector<RowRange>& rows)
{
    ICommand* command = Create(kDeleteRowsCmdBoss, table);
    InterfacePtr<IIntListData> data(command, IID_IINTLISTDATA);
    if (data) {
        K2Vector<int32> pairs;
        pairs.reserve(rows.size() * 2);
        for (const RowRange& range : rows) {
            pairs.push_back(range.start);
            pairs.push_back(range.count);
        }
        data->Set(pairs);
    }
    return command;
}

std::vector<RowRange> GetRowsToDelete(const ICommand* command, int32 totalRows)
{
    std::vector<RowRange> rows;
    InterfacePtr<const IIntListData> list(command, IID_IINTLISTDATA);
    if (list && list->Get().Length() > 0) {
        const K2Vector<int32>& pairs = list->Get();
        if (pairs.Length() % 2 != 0) return {};
        for (int32 i = 0; i + 1 < pairs.Length(); i += 2) rows.emplace_back(pairs[i], pairs[i + 1]);
    } else if (InterfacePtr<const ITwoIntData> band(command, IID_ITWOINTDATA); band) {
        rows.emplace_back(band->GetFirst(), band->GetSecond());
    }
    int32 going = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowRange& range = rows[i];
        if (range.start < 0 || range.count <= 0 || range.End() > totalRows) return {};
        if (i > 0 && range.start < rows[i - 1].End()) return {};
        going += range.count;
    }
    if (going >= totalRows) return {};
    return rows;
}

ICommand* CreateDeleteColsCmd(const UIDRef& table, int32 firstCol, int32 count)
{
    return CreateWithTwoInts(kDeleteColsCmdBoss, table, firstCol, count);
}

ICommand* CreateDeleteTableCmd(const UIDRef& table)
{
    return Create(kDeleteTableCmdBoss, table);
}

ICommand* CreateUnmergeCellsCmd(const UIDRef& table, const GridAddress& anchor)
{
    return CreateWithTwoInts(kUnmergeCellsCmdBoss, table, anchor.Row(), anchor.Col());
}

ICommand* CreateResizeRowsCmd(const UIDRef& table, int32 firstRow, int32 count, const PMReal& height)
{
    ICommand* command = CreateWithTwoInts(kResizeRowsCmdBoss, table, firstRow, count);
    InterfacePtr<IRealNumberData> data(command, IID_IREALNUMBERDATA);
    if (data) data->Set(height);
    return command;
}

ICommand* CreateResizeColumnsCmd(const UIDRef& table, int32 firstCol, int32 count, const PMReal& width)
{
    ICommand* command = CreateWithTwoInts(kResizeColumnCmdBoss, table, firstCol, count);
    InterfacePtr<IRealNumberData> data(command, IID_IREALNUMBERDATA);
    if (data) data->Set(width);
    return command;
}

ICommand* CreateApplyCellAttributeCmd(const UIDRef& table, const GridArea& area, int32 attribute,
                                      const PMString& value)
{
    ICommand* command = Create(kApplyCellAttributeCmdBoss, table);
    InterfacePtr<IIntListData> edges(command, IID_IINTLISTDATA);
    if (edges) edges->Set(K2Vector<int32>{area.Top(), area.Left(), area.Bottom(), area.Right(), attribute});
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (data) data->Set(value);
    return command;
}

ICommand* CreateSetCellLabelCmd(const UIDRef& table, const GridArea& area, const PMString& key,
                                const PMString& value)
{
    ICommand* command = CreateApplyCellAttributeCmd(table, area, ITableCellAttributes::kLabel, value);
    InterfacePtr<IStringListData> keys(command, IID_ISTRINGLISTDATA);
    if (keys) keys->Set(K2Vector<PMString>{key});
    return command;
}

ICommand* CreateApplyCellStrokeCmd(const UIDRef& table, const GridArea& area, int32 sides, int32 property,
                                   const PMString& value)
{
    ICommand* command = Create(kApplyCellAttributeCmdBoss, table);
    InterfacePtr<IIntListData> edges(command, IID_IINTLISTDATA);
    if (edges)
        edges->Set(K2Vector<int32>{area.Top(), area.Left(), area.Bottom(), area.Right(), property, sides});
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (data) data->Set(value);
    return command;
}

ICommand* CreateSetRowMinimumHeightCmd(const UIDRef& table, int32 firstRow, int32 count, const PMReal& height)
{
    ICommand* command = CreateWithTwoInts(kSetRowOptionCmdBoss, table, firstRow, count);
    InterfacePtr<IIntData> option(command, IID_IINTDATA);
    if (option) option->Set(ITableRowHeights::kRowMinimumHeight);
    InterfacePtr<IRealNumberData> data(command, IID_IREALNUMBERDATA);
    if (data) data->Set(height);
    return command;
}

ICommand* CreateSetRowKeepWithNextCmd(const UIDRef& table, int32 firstRow, int32 count, bool16 keep)
{
    ICommand* command = CreateWithTwoInts(kSetRowOptionCmdBoss, table, firstRow, count);
    InterfacePtr<IIntData> option(command, IID_IINTDATA);
    if (option) option->Set(ITableRowHeights::kRowKeepWithNext);
    InterfacePtr<IRealNumberData> data(command, IID_IREALNUMBERDATA);
    if (data) data->Set(PMReal(keep ? 1 : 0));
    return command;
}

ICommand* CreateSplitCellCmd(const UIDRef& table, const GridAddress& cell, int32 direction)
{
    ICommand* command = CreateWithTwoInts(kSplitCellCmdBoss, table, cell.Row(), cell.Col());
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (data) data->Set(direction);
    return command;
}

ICommand* CreateTableToTextCmd(const UIDRef& table)
{
    return Create(kTableToTextCmdBoss, table);
}

ICommand* CreateSetTableSectionsCmd(const UIDRef& table, int32 header, int32 footer)
{
    return CreateWithTwoInts(kSetTableSectionsCmdBoss, table, header, footer);
}

ICommand* CreateSetSkipHeaderFooterCmd(const UIDRef& table, bool16 skipFirstHeader, bool16 skipLastFooter)
{
    return CreateWithTwoInts(kSetSkipHeaderFooterCmdBoss, table, skipFirstHeader ? 1 : 0, skipLastFooter ? 1 : 0);
}

}  // namespace TableCommandUtils
