#include "TBTableAttributeUtils.h"

#include "TBID.h"
#include "ITBTagBoundsAttrData.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/ITableModel.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <vector>

namespace {

constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;

// The table label under which a cell's copy of a row option is kept.
PMString RowOptionKey(const char* option, GridID cell)
{
    PMString key(option, PMString::kDontTranslateDuringCall);
    key.Append(PMString("/", PMString::kDontTranslateDuringCall));
    key.AppendNumber(cell);
    return key;
}

constexpr const char* kPopulateWithOption = "TBRowPopulateWith";
constexpr const char* kDeleteRowOption = "TBRowDelete";
constexpr const char* kColumnDeleteOption = "TBColumnDelete";
constexpr const char* kColumnWidthOption = "TBColumnWidth";
constexpr const char* kColumnMinWidth = "TBColumnMinWidth";
constexpr const char* kColumnMaxWidth = "TBColumnMaxWidth";
constexpr const char* kVertMergeOption = "TBCellVertMerge";
constexpr const char* kHorizMergeOption = "TBCellHorizMerge";

TBTableCellOptions::eMergeOption GetMergeOption(ITableModel* table, const GridAddress& cell, const char* option)
{
    if (!table || !table->IsValidGridAddress(cell)) return TBTableCellOptions::eDontMerge;
    const int32 value =
        TBTableUtils::GetTableScriptLabel(table, RowOptionKey(option, table->GetGridID(cell))).GetAsNumber();
    return value == TBTableCellOptions::eIfContentMatches || value == TBTableCellOptions::eMergeIfPopulatedContentMatches
               ? static_cast<TBTableCellOptions::eMergeOption>(value)
               : TBTableCellOptions::eDontMerge;
}

ErrorCode SetMergeOption(ITableModel* table, const GridAddress& cell, const char* option,
                         TBTableCellOptions::eMergeOption value)
{
    if (!table || !table->IsValidGridAddress(cell)) return kFailure;
    PMString text;
    if (value != TBTableCellOptions::eDontMerge) text.AppendNumber(static_cast<int32>(value));
    return TBTableUtils::SetTableScriptLabel(table, text, RowOptionKey(option, table->GetGridID(cell)));
}

bool AsksToMerge(TBTableCellOptions::eMergeOption option)
{
    return option == TBTableCellOptions::eIfContentMatches || option == TBTableCellOptions::eMergeIfPopulatedContentMatches;
}

// The option of the first cell of the row that has one; `unset` when none has.
int32 GetRowOption(ITableModel* table, int32 row, const char* option, int32 unset)
{
    if (!table || row < 0 || row >= table->GetTotalRows().count) return unset;
    for (int32 col = 0; col < table->GetTotalCols().count; ++col) {
        const PMString value =
            TBTableUtils::GetTableScriptLabel(table, RowOptionKey(option, table->GetGridID(GridAddress(row, col))));
        if (!value.IsEmpty()) return value.GetAsNumber();
    }
    return unset;
}

// Into every cell of the row, each as one undoable step; the first failure ends it.
ErrorCode ApplyRowOption(ITableModel* table, int32 row, const char* option, int32 value)
{
    if (!table || row < 0 || row >= table->GetTotalRows().count) return kFailure;
    PMString text;
    text.AppendNumber(value);
    for (int32 col = 0; col < table->GetTotalCols().count; ++col) {
        const ErrorCode set = TBTableUtils::SetTableScriptLabel(
            table, text, RowOptionKey(option, table->GetGridID(GridAddress(row, col))));
        if (set != kSuccess) return set;
    }
    return kSuccess;
}

// The option of the first cell of the column that has one, as text; empty when none has.
PMString GetColumnOptionText(ITableModel* table, int32 col, const char* option)
{
    if (!table || col < 0 || col >= table->GetTotalCols().count) return PMString();
    for (int32 row = 0; row < table->GetTotalRows().count; ++row) {
        const PMString value =
            TBTableUtils::GetTableScriptLabel(table, RowOptionKey(option, table->GetGridID(GridAddress(row, col))));
        if (!value.IsEmpty()) return value;
    }
    return PMString();
}

int32 GetColumnOption(ITableModel* table, int32 col, const char* option, int32 unset)
{
    const PMString value = GetColumnOptionText(table, col, option);
    return value.IsEmpty() ? unset : value.GetAsNumber();
}

// Into every cell of the column, each as one undoable step; the first failure ends it.
ErrorCode ApplyColumnOptionText(ITableModel* table, int32 col, const char* option, const PMString& text)
{
    if (!table || col < 0 || col >= table->GetTotalCols().count) return kFailure;
    for (int32 row = 0; row < table->GetTotalRows().count; ++row) {
        const ErrorCode set = TBTableUtils::SetTableScriptLabel(
            table, text, RowOptionKey(option, table->GetGridID(GridAddress(row, col))));
        if (set != kSuccess) return set;
    }
    return kSuccess;
}

ErrorCode ApplyColumnOption(ITableModel* table, int32 col, const char* option, int32 value)
{
    PMString text;
    text.AppendNumber(value);
    return ApplyColumnOptionText(table, col, option, text);
}

ErrorCode ApplyColumnWidthOption(ITableModel* table, int32 col, const char* option, const PMReal& width)
{
    PMString text;
    text.AppendNumber(width);
    return ApplyColumnOptionText(table, col, option, text);
}

PMReal GetColumnWidthOption(ITableModel* table, int32 col, const char* option)
{
    const PMString value = GetColumnOptionText(table, col, option);
    return value.IsEmpty() ? PMReal(0) : PMReal(value.GetAsDouble());
}

// Every character of [start, start + length) is white space or U+FEFF; true when empty.
bool ContainsOnlyWhitespace(ITextModel* story, int32 start, int32 length)
{
    const WideString text = story->GetText(start, length);
    for (int32 i = 0; i < text.Length(); ++i)
        if (text[i] != kZeroWidthNoBreakSpace && !UnicodeUtils::IsWhiteSpace(text[i])) return false;
    return true;
}

// The fields of the cell text [start, start + length): whether it holds any, and whether
// every one's content (between its markers) is white space only.
void TestFields(ITextModel* story, int32 start, int32 length, bool& hasFields, bool& allEmpty)
{
    hasFields = false;
    allEmpty = true;
    int32 depth = 0, contentStart = 0;
    for (int32 at = start; at < start + length; ++at) {
        if (story->GetChar(at) != kZeroWidthNoBreakSpace) continue;
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, at));
        if (!marker) continue;
        if (marker->GetType() == ITBTagBoundsAttrData::eFieldStart) {
            if (depth++ == 0) contentStart = at + 1;
        } else if (marker->GetType() == ITBTagBoundsAttrData::eFieldEnd && depth > 0 && --depth == 0) {
            hasFields = true;
            if (!ContainsOnlyWhitespace(story, contentStart, at - contentStart)) allEmpty = false;
        }
    }
}

// The cell's text without its closing character; false when the cell has none.
bool GetCellText(ITextModel* story, ITableModel* table, const GridAddress& cell, WideString& text)
{
    int32 start = 0, length = 0;
    if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length) || length < 1) return false;
    text = story->GetText(start, length - 1);
    return true;
}

bool IsWhiteSpaceOnly(const WideString& text)
{
    for (int32 i = 0; i < text.Length(); ++i)
        if (text[i] != kZeroWidthNoBreakSpace && !UnicodeUtils::IsWhiteSpace(text[i])) return false;
    return true;
}

// Whether `next` may join the run of `previous` under `previous`'s option.
bool ContentMatches(ITextModel* story, ITableModel* table, const GridAddress& previous, const GridAddress& next,
                    TBTableCellOptions::eMergeOption option)
{
    WideString a, b;
    if (!GetCellText(story, table, previous, a) || !GetCellText(story, table, next, b) || !(a == b)) return false;
    return option != TBTableCellOptions::eMergeIfPopulatedContentMatches || !IsWhiteSpaceOnly(a);
}

ErrorCode Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

}  // namespace

TBTableAttributeUtils::TBTableAttributeUtils(IPMUnknown* boss) : CPMUnknown<ITBTableAttributeUtils>(boss) {}

void TBTableAttributeUtils::GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges)
{
    ranges.clear();
    if (!story) return;
    const WideString text = story->GetText(range.Start(), range.Length());
    int32 from = range.Start();
    for (int32 i = 0; i < text.Length(); ++i) {
        const int32 at = range.Start() + i;
        if (text[i] != kZeroWidthNoBreakSpace || !CharacterHasTableAttribute(story, at)) continue;
        ranges.push_back(RangeData(from, at));
        from = at + 1;
    }
    if (from < range.Start() + text.Length()) ranges.push_back(RangeData(from, range.Start() + text.Length()));
}

int32 TBTableAttributeUtils::GetPopulateWith(ITableModel* table, int32 row)
{
    return GetRowOption(table, row, kPopulateWithOption, kPopulateUnset);
}

ErrorCode TBTableAttributeUtils::SetPopulateWith(ITableModel* table, int32 row, int32 populateWith)
{
    return ApplyRowOption(table, row, kPopulateWithOption, populateWith);
}

int32 TBTableAttributeUtils::GetDeleteRowOption(ITableModel* table, int32 row)
{
    return GetRowOption(table, row, kDeleteRowOption, kDeleteRowNever);
}

ErrorCode TBTableAttributeUtils::SetDeleteRowOption(ITableModel* table, int32 row, int32 option)
{
    return ApplyRowOption(table, row, kDeleteRowOption, option);
}

ErrorCode TBTableAttributeUtils::CopyRowOptions(ITableModel* table, int32 fromRow, int32 toRow)
{
    for (const auto& [option, unset] : {std::pair{kPopulateWithOption, int32{kPopulateUnset}},
                                        std::pair{kDeleteRowOption, int32{kDeleteRowNever}}}) {
        const int32 value = GetRowOption(table, fromRow, option, unset);
        if (value == unset) continue;
        const ErrorCode copied = ApplyRowOption(table, toRow, option, value);
        if (copied != kSuccess) return copied;
    }
    return kSuccess;
}

bool16 TBTableAttributeUtils::ShouldCollapseRow(ITextModel* story, ITableModel* table, int32 row)
{
    if (!story || !table) return kFalse;
    const int32 option = GetDeleteRowOption(table, row);
    if (option != kDeleteRowIfFieldsEmpty && option != kDeleteRowIfCellsEmpty) return kFalse;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    bool foundFields = false;
    for (int32 col = 0; col < table->GetTotalCols().count; ++col) {
        const GridAddress cell(row, col);
        if (!table->IsValidGridAddress(cell)) return kFalse;
        if (spans && !spans->IsAnchor(cell)) continue;
        int32 start = 0, length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kFalse;
        if (option == kDeleteRowIfCellsEmpty) {
            if (!ContainsOnlyWhitespace(story, start, length - 1)) return kFalse;
            continue;
        }
        bool hasFields = false, allEmpty = true;
        TestFields(story, start, length - 1, hasFields, allEmpty);
        if (!allEmpty) return kFalse;
        foundFields = foundFields || hasFields;
    }
    // A row without any field has nothing that could have come out empty: it stays.
    return option == kDeleteRowIfCellsEmpty || foundFields ? kTrue : kFalse;
}

int32 TBTableAttributeUtils::GetDeleteOption(ITableModel* table, int32 column)
{
    return GetColumnOption(table, column, kColumnDeleteOption, kColumnDeleteFixed);
}

ErrorCode TBTableAttributeUtils::SetDeleteOption(ITableModel* table, int32 column, int32 option)
{
    return ApplyColumnOption(table, column, kColumnDeleteOption, option);
}

int32 TBTableAttributeUtils::GetWidthOption(ITableModel* table, int32 column)
{
    return GetColumnOption(table, column, kColumnWidthOption, 0);
}

PMReal TBTableAttributeUtils::GetMinWidthColumnOption(ITableModel* table, int32 column)
{
    return GetColumnWidthOption(table, column, kColumnMinWidth);
}

PMReal TBTableAttributeUtils::GetMaxWidthColumnOption(ITableModel* table, int32 column)
{
    return GetColumnWidthOption(table, column, kColumnMaxWidth);
}

ErrorCode TBTableAttributeUtils::SetWidthOption(ITableModel* table, int32 column, int32 option)
{
    return ApplyColumnOption(table, column, kColumnWidthOption, option);
}

ErrorCode TBTableAttributeUtils::SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width)
{
    return ApplyColumnWidthOption(table, column, kColumnMinWidth, width);
}

ErrorCode TBTableAttributeUtils::SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width)
{
    return ApplyColumnWidthOption(table, column, kColumnMaxWidth, width);
}

bool16 TBTableAttributeUtils::ShouldCollapseColumn(ITextModel* story, ITableModel* table, int32 column)
{
    if (!story || !table) return kFalse;
    const int32 option = GetDeleteOption(table, column);
    if (option != kColumnDeleteIfFieldsEmpty && option != kColumnDeleteIfCellsEmpty) return kFalse;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    const RowRange body = table->GetBodyRows();
    bool collapse = false;
    for (int32 row = body.start; row < body.End(); ++row) {
        GridAddress cell(row, column);
        if (!table->IsValidGridAddress(cell)) return kFalse;
        if (spans) cell = spans->GetCellArea(cell).GetTopLeft();
        // Every body row takes part: a group row is only passed over outside the body.
        int32 start = 0, length = 0;
        if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kFalse;
        if (option == kColumnDeleteIfCellsEmpty) {
            if (!ContainsOnlyWhitespace(story, start, length - 1)) return kFalse;
        } else {
            bool hasFields = false, allEmpty = true;
            TestFields(story, start, length - 1, hasFields, allEmpty);
            if (!allEmpty) return kFalse;
        }
        collapse = true;
    }
    // A column without a body row to test stays.
    return collapse ? kTrue : kFalse;
}

ErrorCode TBTableAttributeUtils::PreCollapseColumn(ITableModel* table, ITextModel* story, int32 column)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!spans) return kFailure;
    const UIDRef tableRef = ::GetUIDRef(table);
    for (int32 row = 0; row < table->GetTotalRows().count; ++row) {
        const GridAddress cell(row, column);
        const GridArea area = spans->GetCellArea(cell);
        if (area.GetTopLeft() != cell || area.GetColCount() < 2) continue;
        ErrorCode result = Process(TableCommandUtils::CreateUnmergeCellsCmd(tableRef, cell));
        if (result == kSuccess) result = TBTableUtils::CopyCellText(table, cell, GridAddress(row, column + 1));
        const GridArea rest(area.Top(), column + 1, area.Bottom(), area.Right());
        if (result == kSuccess && rest.GetRowCount() * rest.GetColCount() > 1)
            result = Process(TableCommandUtils::CreateMergeCellsCmd(tableRef, rest));
        if (result != kSuccess) return result;
    }
    (void)story;
    return kSuccess;
}

bool16 TBTableAttributeUtils::CollapseColumns(ITableModel* table, bool16& tableDeleted)
{
    tableDeleted = kFalse;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return kFalse;
    const UIDRef tableRef = ::GetUIDRef(table);
    for (int32 col = table->GetTotalCols().count - 1; col >= 0; --col) {
        if (GetDeleteOption(table, col) == kColumnDeleteFixed || !ShouldCollapseColumn(story, table, col)) continue;
        if (table->GetTotalCols().count == 1) {
            if (Process(TableCommandUtils::CreateDeleteTableCmd(tableRef)) != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                return kFalse;
            }
            tableDeleted = kTrue;
            return kTrue;
        }
        if (PreCollapseColumn(table, story, col) != kSuccess) return kFalse;
        if (Process(TableCommandUtils::CreateDeleteColsCmd(tableRef, col, 1)) != kSuccess) return kFalse;
    }
    return kTrue;
}

bool16 TBTableAttributeUtils::CollapseRows(ITableModel* table, bool16& tableDeleted)
{
    tableDeleted = kFalse;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return kFalse;
    const UIDRef tableRef = ::GetUIDRef(table);
    for (int32 row = table->GetTotalRows().count - 1; row >= 0; --row) {
        if (!ShouldCollapseRow(story, table, row)) continue;
        if (table->GetBodyRows() == RowRange(row, 1)) {
            if (Process(TableCommandUtils::CreateDeleteTableCmd(tableRef)) != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                return kFalse;
            }
            tableDeleted = kTrue;
            return kTrue;
        }
        if (Process(TableCommandUtils::CreateDeleteRowsCmd(tableRef, row, 1)) != kSuccess) return kFalse;
    }
    return kTrue;
}

TBTableCellOptions::eMergeOption TBTableAttributeUtils::GetVertMergeOption(ITableModel* table, const GridAddress& cell)
{
    return GetMergeOption(table, cell, kVertMergeOption);
}

TBTableCellOptions::eMergeOption TBTableAttributeUtils::GetHorizMergeOption(ITableModel* table, const GridAddress& cell)
{
    return GetMergeOption(table, cell, kHorizMergeOption);
}

ErrorCode TBTableAttributeUtils::SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                                   TBTableCellOptions::eMergeOption option)
{
    return SetMergeOption(table, cell, kVertMergeOption, option);
}

ErrorCode TBTableAttributeUtils::SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                                    TBTableCellOptions::eMergeOption option)
{
    return SetMergeOption(table, cell, kHorizMergeOption, option);
}

void TBTableAttributeUtils::MergeCells(ITableModel* table, RowRange& rows)
{
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!story || !spans || rows.count <= 0) return;
    const UIDRef tableRef = ::GetUIDRef(table);
    const int32 columns = table->GetTotalCols().count;
    const int32 end = std::min(rows.End(), table->GetTotalRows().count);
    // Runs are planned on the table as it stands and merged once planned; a merge that the
    // host refuses leaves the others to go on.
    const auto merge = [&](const GridArea& area) {
        if (area.GetRowCount() * area.GetColCount() < 2 || !spans->CanMerge(area)) return;
        if (Process(TableCommandUtils::CreateMergeCellsCmd(tableRef, area)) != kSuccess)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    };

    for (int32 row = rows.start; row < end; ++row) {
        std::vector<GridArea> planned;
        for (int32 col = 0; col < columns;) {
            const GridAddress first(row, col);
            const GridArea own = spans->GetCellArea(first);
            TBTableCellOptions::eMergeOption option = GetHorizMergeOption(table, first);
            if (own.GetTopLeft() != first || !AsksToMerge(option)) {
                col = std::max(col + 1, own.Right());
                continue;
            }
            GridArea area = own;
            GridAddress previous = first;
            for (int32 next = own.Right(); next < columns;) {
                const GridAddress cell(row, next);
                const GridArea nextArea = spans->GetCellArea(cell);
                if (nextArea.GetTopLeft() != cell || nextArea.GetRowCount() != own.GetRowCount() ||
                    !ContentMatches(story, table, previous, cell, option))
                    break;
                area = GridArea(area.Top(), area.Left(), area.Bottom(), nextArea.Right());
                next = nextArea.Right();
                option = GetHorizMergeOption(table, cell);
                if (!AsksToMerge(option)) break;
                previous = cell;
            }
            planned.push_back(area);
            col = area.Right();
        }
        for (const GridArea& area : planned) merge(area);
    }
    if (rows.count < 2) return;

    const RowRange body = table->GetBodyRows();
    std::vector<GridArea> planned;
    for (int32 col = 0; col < columns; ++col) {
        for (int32 row = rows.start; row < end;) {
            const GridAddress first(row, col);
            const GridArea own = spans->GetCellArea(first);
            TBTableCellOptions::eMergeOption option = GetVertMergeOption(table, first);
            if (own.GetTopLeft() != first || !AsksToMerge(option)) {
                row = std::max(row + 1, own.Bottom());
                continue;
            }
            GridArea area = own;
            GridAddress previous = first;
            for (int32 next = own.Bottom(); next < end;) {
                const GridAddress cell(next, col);
                const GridArea nextArea = spans->GetCellArea(cell);
                const bool groupOutsideBody = GetPopulateWith(table, next) == kPopulateWithGroup &&
                                              (next < body.start || next >= body.End());
                if (nextArea.GetTopLeft() != cell || nextArea.GetColCount() != own.GetColCount() || groupOutsideBody ||
                    !ContentMatches(story, table, previous, cell, option))
                    break;
                area = GridArea(area.Top(), area.Left(), nextArea.Bottom(), area.Right());
                next = nextArea.Bottom();
                option = GetVertMergeOption(table, cell);
                if (!AsksToMerge(option)) break;
                previous = cell;
            }
            planned.push_back(area);
            row = area.Bottom();
        }
    }
    const int32 before = table->GetTotalRows().count;
    for (const GridArea& area : planned) merge(area);
    rows.count -= before - table->GetTotalRows().count;
}

ErrorCode TBTableAttributeUtils::ApplyCellColor(ITableModel* table, const GridAddress& cell, const PMString& colour)
{
    if (!table) return kFailure;
    return Process(TableCommandUtils::CreateApplyCellAttributeCmd(
        ::GetUIDRef(table), GridArea(cell.Row(), cell.Col(), cell.Row() + 1, cell.Col() + 1),
        ITableCellAttributes::kFill, colour));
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

REGISTER_IMPLEMENTATION(TBTableAttributeUtils, kTBTableAttributeUtilsImpl)
