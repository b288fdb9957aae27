#include "TBTableAttributeUtils.h"

#include "TBID.h"
#include "ITBTagBoundsAttrData.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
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

ErrorCode Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

bool IsTableAttributeClass(ClassID cls)
{
    return cls >= kTBFirstTableAttrBoss && cls <= kTBLastTableAttrBoss;
}

}  // namespace

TBTableAttributeUtils::TBTableAttributeUtils(IPMUnknown* boss) : CPMUnknown<ITBTableAttributeUtils>(boss) {}

bool16 TBTableAttributeUtils::CharacterHasTableAttribute(ITextModel* story, int32 index)
{
    if (!story || index < 0 || index >= story->TotalLength()) return kFalse;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return kFalse;
    const auto overrides = strand->GetLocalOverrides(index);
    if (!overrides) return kFalse;
    for (int32 n = 0; n < overrides->CountBosses(); ++n)
        if (IsTableAttributeClass(overrides->GetClassN(n))) return kTrue;
    return kFalse;
}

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

bool16 TBTableAttributeUtils::HandleCollapsing(ITableModel* table)
{
    if (!table) return kFalse;
    // Each pass may leave rows that only then collapse; columns follow once they can be deleted.
    for (;;) {
        const GridArea before = table->GetTotalArea();
        bool16 deleted = kFalse;
        CollapseRows(table, deleted);
        if (deleted) return kTrue;
        if (table->GetTotalArea() == before) return kFalse;
    }
}

REGISTER_IMPLEMENTATION(TBTableAttributeUtils, kTBTableAttributeUtilsImpl)
