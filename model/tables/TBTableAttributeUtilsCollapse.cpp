// TBTableAttributeUtils: collapsing the rows and columns of a populated table whose delete
// option asks for it and whose content came out empty. Every deletion is a host command, so
// it undoes with the caller's sequence.

#include "TBTableAttributeUtils.h"

#include "ITBTagBoundsAttrData.h"
#include "TBError.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <vector>

namespace {

constexpr textchar kCollapseMarkerChar = 0xFEFF;

// The fields of the cell text [start, start + length): whether it holds any, and whether
// every one's content (between its markers) is white space only.
void TestCollapseFields(ITextModel* story, int32 start, int32 length, bool& hasFields, bool& allEmpty)
{
    hasFields = false;
    allEmpty = true;
    int32 depth = 0, contentStart = 0;
    for (int32 at = start; at < start + length; ++at) {
        if (story->GetChar(at) != kCollapseMarkerChar) continue;
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, at));
        if (!marker) continue;
        if (marker->GetType() == ITBTagBoundsAttrData::eFieldStart) {
            if (depth++ == 0) contentStart = at + 1;
        } else if (marker->GetType() == ITBTagBoundsAttrData::eFieldEnd && depth > 0 && --depth == 0) {
            hasFields = true;
            if (!TBTableUtils::ContainsOnlyWhitespace(story, contentStart, at - contentStart)) allEmpty = false;
        }
    }
}

ErrorCode ProcessCollapseCommand(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

// A failed deletion of the table clears the error, so the caller's sequence goes on.
bool16 DeleteTable(ITableModel* table, bool16& tableDeleted)
{
    InterfacePtr<ICommand> command(TableCommandUtils::CreateDeleteTableCmd(::GetUIDRef(table)));
    if (!command) return kFalse;
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    tableDeleted = kTrue;
    return kTrue;
}

// A host failure of a step that moves a merged cell.
void ThrowHostError(ErrorCode code)
{
    const PMString text = ErrorUtils::PMGetErrorString(code);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(code, text, kTrue);
}

}  // namespace

bool16 TBTableAttributeUtils::ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row)
{
    if (!story || !table) return kFalse;
    const TBTableRowOptions::eDeleteRowOption option = GetDeleteRowOption(table, row);
    if (option != TBTableRowOptions::kDeleteRowIfFieldsEmpty && option != TBTableRowOptions::kDeleteRowIfCellsEmpty)
        return kFalse;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    bool foundFields = false;
    for (int32 col = 0; col < table->GetTotalCols().count; ++col) {
        const GridAddress cell(row, col);
        if (!table->IsValidGridAddress(cell)) return kFalse;
        if (spans && !spans->IsAnchor(cell)) continue;
        if (CellContentUtils::IsGraphicCell(table, cell)) {
            // A graphic cell holding an image keeps its row; an empty one has no say.
            if (CellContentUtils::GetPageItem(table, cell).GetDataBase()) return kFalse;
            continue;
        }
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return kFalse;
        if (option == TBTableRowOptions::kDeleteRowIfCellsEmpty) {
            if (!TBTableUtils::ContainsOnlyWhitespace(story, start, length - 1)) return kFalse;
            continue;
        }
        bool hasFields = false, allEmpty = true;
        TestCollapseFields(story, start, length - 1, hasFields, allEmpty);
        if (!allEmpty) return kFalse;
        foundFields = foundFields || hasFields;
    }
    // A row without any field has nothing that could have come out empty: it stays.
    return option == TBTableRowOptions::kDeleteRowIfCellsEmpty || foundFields ? kTrue : kFalse;
}

bool16 TBTableAttributeUtils::ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column)
{
    if (!story || !table) return kFalse;
    const TBTableColumnDeleteAttr option = GetDeleteOption(table, column);
    if (option != TBTableColumnOptions::eColumnDeleteIfFieldsEmpty &&
        option != TBTableColumnOptions::eColumnDeleteIfCellsEmpty)
        return kFalse;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    const RowRange body = table->GetBodyRows();
    bool collapse = false;
    for (int32 row = body.start; row < body.End(); ++row) {
        GridAddress cell(row, column);
        if (!table->IsValidGridAddress(cell)) return kFalse;
        if (spans) cell = spans->GetCellArea(cell).GetTopLeft();
        // Group rows in the header or footer role do not decide.
        if (GetRowType(table, row) != TBTableRowOptions::kRowTypeBody &&
            GetPopulateWith(table, row) == TBTableRowOptions::kPopulateWithGroup)
            continue;
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return kFalse;
        if (option == TBTableColumnOptions::eColumnDeleteIfCellsEmpty) {
            if (!TBTableUtils::ContainsOnlyWhitespace(story, start, length - 1)) return kFalse;
        } else {
            bool hasFields = false, allEmpty = true;
            TestCollapseFields(story, start, length - 1, hasFields, allEmpty);
            if (!allEmpty) return kFalse;
        }
        collapse = true;
    }
    // A column without a body row to test stays.
    return collapse ? kTrue : kFalse;
}

bool16 TBTableAttributeUtils::IsCollapsibleColumn(ITableModel* table, int32 column)
{
    return GetDeleteOption(table, column) != TBTableColumnOptions::eColumnDeleteFixed ? kTrue : kFalse;
}

void TBTableAttributeUtils::PreCollapseColumn(ITableModel* table, int32 column)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!spans || !story) throw TBError(__FILE__, __LINE__);
    const UIDRef tableRef = ::GetUIDRef(table);
    for (int32 row = 0; row < table->GetTotalRows().count; ++row) {
        const GridAddress cell(row, column);
        const GridArea area = spans->GetCellArea(cell);
        if (area.GetTopLeft() != cell || area.GetColCount() < 2) continue;
        if (const ErrorCode result = ProcessCollapseCommand(TableCommandUtils::CreateUnmergeCellsCmd(tableRef, cell)); result)
            ThrowHostError(result);
        if (const ErrorCode result = TBTableUtils::CopyCellText(table, cell, GridAddress(row, column + 1)); result)
            ThrowHostError(result);
        const GridArea rest(area.Top(), column + 1, area.Bottom(), area.Right());
        if (rest.GetRowCount() * rest.GetColCount() < 2) continue;
        if (const ErrorCode result = ProcessCollapseCommand(TableCommandUtils::CreateMergeCellsCmd(tableRef, rest)); result)
            ThrowHostError(result);
    }
}

bool16 TBTableAttributeUtils::CollapseColumns(ITableModel* table, bool16& tableDeleted)
{
    tableDeleted = kFalse;
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    if (!widths || !story) return kFalse;
    const UIDRef tableRef = ::GetUIDRef(table);
    for (int32 col = table->GetTotalCols().count - 1; col >= 0; --col) {
        if (!IsCollapsibleColumn(table, col) || !ShouldCollapseColumn(story, table, col)) continue;
        if (table->GetTotalCols().count == 1) return DeleteTable(table, tableDeleted);
        PreCollapseColumn(table, col);
        if (ProcessCollapseCommand(TableCommandUtils::CreateDeleteColsCmd(tableRef, col, 1)) != kSuccess) return kFalse;
    }
    return kTrue;
}

bool16 TBTableAttributeUtils::CollapseRows(ITableModel* table, bool16& tableDeleted)
{
    tableDeleted = kFalse;
    IDataBase* db = table ? ::GetDataBase(table) : nullptr;
    if (!db || !db->IsValidUID(::GetUID(table))) return kFalse;
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!widths || !story) return kFalse;
    const UIDRef tableRef = ::GetUIDRef(table);
    const int32 total = table->GetTotalRows().count;
    // Every collapsing row goes in one delete command: one per row or run would cost the
    // whole table each. A row's test looks at its own cells only, so testing every row
    // before any goes changes no answer.
    std::vector<RowRange> going;  // found last first; each range [start, End())
    int32 goingRows = 0;
    int32 goingBody = 0;
    const RowRange body = table->GetBodyRows();
    for (int32 row = total - 1; row >= 0; --row) {
        if (!ShouldCollapseRow(story, table, row)) continue;
        const bool inBody = row >= body.start && row < body.End();
        // The last body row goes with the table.
        if (inBody && body.count - goingBody == 1) return DeleteTable(table, tableDeleted);
        if (!going.empty() && going.back().start == row + 1) {
            going.back() = RowRange(row, going.back().count + 1);
        } else {
            going.emplace_back(row, 1);
        }
        ++goingRows;
        if (inBody) ++goingBody;
    }
    if (going.empty()) return kTrue;
    std::reverse(going.begin(), going.end());
    // The host keeps at least one row: the first stays.
    const bool everyRow = goingRows == total;
    if (everyRow && (going.front() = RowRange(1, going.front().count - 1)).count == 0) going.erase(going.begin());
    if (!going.empty() &&
        ProcessCollapseCommand(TableCommandUtils::CreateDeleteRowsCmd(tableRef, going)) != kSuccess)
        return kFalse;
    return everyRow ? kFalse : kTrue;
}

bool16 TBTableAttributeUtils::HandleCollapsing(ITableModel* table)
{
    if (!table) return kFalse;
    // Each pass may leave rows that only then collapse; columns follow once they can be deleted.
    for (;;) {
        const GridArea before = table->GetTotalArea();
        bool16 deleted = kFalse;
        CollapseRows(table, deleted);
        if (deleted) return kTrue;
        CollapseColumns(table, deleted);
        if (deleted) return kTrue;
        if (table->GetTotalArea() == before) return kFalse;
    }
}
