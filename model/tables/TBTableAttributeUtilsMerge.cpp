// TBTableAttributeUtils: merging the cells of populated rows whose content matches, as their
// merge options ask; the vertical merge is planned first (with the table label's alternate
// merge of given columns and its restriction to columns named by header text), then merged.

#include "TBTableAttributeUtils.h"

#include "ITBClassFactory.h"
#include "ITBVerticalTableMerge.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBHostTableRow.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "TBXMLHelpers.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"
#include "user/ModifierKeys.h"

#include <string>

namespace {

PMString MergeText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Marked untranslatable because the digits go into the error text of GetAlternateMergeColumns
// exactly as they are.
PMString MergeNumber(int32 n)
{
    PMString text;
    text.AppendNumber(n);
    text.SetTranslatable(kFalse);
    return text;
}

// With any other option a cell starts no run, and a run that reaches it goes no further down.
bool AsksToMergeDown(TBTableCellOptions::eMergeOption option)
{
    return option == TBTableCellOptions::eIfContentMatches || option == TBTableCellOptions::eMergeIfPopulatedContentMatches;
}

// The cell's whole text range, its closing character included.
TBTextUtils::TextRange MergeCellRange(ITableModel* table, ITextModel* story, const GridAddress& cell)
{
    int32 start = 0, length = 0;
    if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) throw TBError(__FILE__, __LINE__);
    return TBTextUtils::TextRange{story, start, start + length};
}

}  // namespace

// The horizontal merge goes first because the vertical plan reads cell areas and compares their
// column counts, which must be those left after it. rows is updated for the caller, since the
// vertical merge can take rows out of the table. A single row has nothing below it to join, so it
// gets the horizontal step only.
void TBTableAttributeUtils::MergeCells(ITableModel* table, RowRange& rows)
{
    if (!table || rows.count <= 0) return;
    MergeCellsHoriz(table, rows);
    if (rows.count > 1) MergeCellsVert(table, rows);
}

void TBTableAttributeUtils::MergeCellsHoriz(ITableModel* table, RowRange& rows)
{
    for (int32 row = rows.start; row < rows.End(); ++row) TBHostTableRow(table, row).ApplyMergeHorizAttribute();
}

void TBTableAttributeUtils::MergeCellsVert(ITableModel* table, RowRange& rows)
{
    const int32 before = table->GetTotalRows().count;
    K2Vector<GridArea> areas;
    if (GetMergeVerticalGridAreas(table, rows, areas, nullptr) == 0)
        if (Utils<ITBVerticalTableMerge> merge; merge) merge->NormalVerticalMerge(table, areas, nullptr);
    // The loss is measured on the table itself: with 12 rows before, 10 after and a count of 5,
    // the range ends with a count of 3.
    rows.count -= before - table->GetTotalRows().count;
}

// Works column by column and replaces whatever areas held. Failures are thrown, so a call that
// returns gives 0. Planning can already change the table: for a column under the alternate merge,
// CopyCell may overwrite a cell here, before the areas are merged.
ErrorCode TBTableAttributeUtils::GetMergeVerticalGridAreas(ITableModel* table, RowRange& rows,
                                                           K2Vector<GridArea>& areas, PMString*)
{
    areas.clear();
    if (!table) throw TBError(__FILE__, __LINE__);
    K2Vector<int32> alternate, restricted;
    const PMString label = TBTableUtils::GetTableScriptLabel(table, MergeText(IScriptLabel::kDefaultScriptLabelKey));
    if (!label.IsEmpty()) GetAlternateMergeColumns(table, label, alternate, restricted);

    const int32 columns = table->GetTotalCols().count;
    const int32 top = rows.start;
    // A range reaching past the table is cut off: start 3 and count 10 in a table of 8 rows give
    // bottom 8. bottom is exclusive.
    const int32 bottom = std::min(rows.End(), table->GetTotalRows().count);
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!story || !spans) throw TBError(__FILE__, __LINE__);

    for (int32 c = 0; c < columns; ++c) {
        // The alternate list holds column numbers counted from 1, as the label writes them, while
        // c counts from 0: column 2 in the label is c = 1. The test comes before the restriction,
        // so a column in both lists gets the alternate merge.
        if (alternate.Location(c + 1) >= 0) {
            GetMergeVerticalGridAreasForAlternateMerge(table, RowRange(top, bottom - top), areas, c);
            continue;
        }
        // This list counts from 0, unlike the alternate one. A header text that was not found
        // stands in it as -1, which matches no column but still makes the list non-empty, so with
        // that entry alone no column takes the ordinary merge.
        if (!restricted.empty() && restricted.Location(c) < 0) continue;
        for (int32 r = top; r < bottom;) {
            const GridAddress first(r, c);
            const GridArea own = spans->GetCellArea(first);
            TBTableCellOptions::eMergeOption option = GetVertMergeOption(table, first);
            // A position covered by a cell that starts higher up or further left is not a cell of
            // its own and cannot start a run.
            if (own.GetTopLeft() != first || !AsksToMergeDown(option)) {
                ++r;
                continue;
            }
            GridArea area = own;
            GridAddress previous = first;
            for (int32 next = own.Bottom(); next < bottom;) {
                const GridAddress cell(next, c);
                const GridArea nextArea = spans->GetCellArea(cell);
                // The area keeps the first cell's left and right edges, so a cell spanning another
                // number of columns ends the run.
                if (nextArea.GetColCount() != own.GetColCount()) break;
                // A row populated with a group and typed other than body ends the run, even where
                // its text matches.
                if (GetPopulateWith(table, next) == TBTableRowOptions::kPopulateWithGroup &&
                    GetRowType(table, next) != TBTableRowOptions::kRowTypeBody)
                    break;
                // Each cell is compared with the one just above it, under the upper cell's option,
                // not with the top of the run. For texts A, A, B in rows 4 to 6, the area first
                // covers rows 4 and 5, then B fails the match and becomes the next possible start.
                if (!TBTableUtils::CheckContentMatchForMerge(table, previous, nextArea.GetTopLeft(), option)) break;
                area = GridArea(area.Top(), area.Left(), nextArea.Bottom(), area.Right());
                next = nextArea.Bottom();
                const TBTableCellOptions::eMergeOption nextOption = GetVertMergeOption(table, nextArea.GetTopLeft());
                // The lower cell's option is looked at only after it has joined, so a cell that
                // does not ask to merge can still be the last of a run.
                if (!AsksToMergeDown(nextOption)) break;
                previous = nextArea.GetTopLeft();
                option = nextOption;
            }
            // A cell that found no partner is listed too, with its own area. Going on from the
            // area's bottom keeps the areas of a column from overlapping.
            areas.push_back(area);
            r = area.Bottom();
        }
    }
    return 0;
}

// Adds to the two lists from the children of the label's tbscript element. A label without that
// tag is ordinary text and is ignored, but one that has the tag and does not parse throws with the
// parser's reason.
void TBTableAttributeUtils::GetAlternateMergeColumns(ITableModel* table, const PMString& label,
                                                     K2Vector<int32>& alternate, K2Vector<int32>& restricted)
{
    if (!label.Contains(MergeText("<tbscript>"))) return;
    const std::string bytes = LabelXMLBytes(label);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        PMString reason;
        parser->GetErrorString(reason);
        reason.SetTranslatable(kFalse);
        throw TBError(kTBTableLabelParseErr, reason);
    }
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) throw TBError(__FILE__, __LINE__);
    ITBXMLNode* script = root->GetUniqueChildNode(MergeText("tbscript"), kFalse);
    if (!script) return;
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    const int32 columns = table->GetTotalCols().count;
    for (int32 i = 0; i < script->NoOfChildren(); ++i) {
        ITBXMLNode* child = script->GetNthChild(i);
        if (!child) continue;
        if (child->GetName() == MergeText("alternatemerge")) {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(child, ITBXMLClassMapper::eRead), kTrue);
            // The starting 0 lies outside the accepted range of 1 to the column count, so a value
            // left unset is refused as well.
            int32 column = 0;
            mapper->ReadWriteAttribute(MergeText("column"), column, kTrue);
            if (column <= 0 || column > columns)
                throw TBError(kTBAlternateMergeColumnErr, MergeNumber(column), MergeText("alternatemerge"), MergeNumber(columns));
            alternate.push_back(column);
        } else if (child->GetName() == MergeText("verticalmergewhen")) {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(child, ITBXMLClassMapper::eRead), kTrue);
            PMString header;
            mapper->ReadWriteAttribute(MergeText("header"), header, kTrue);
            restricted.push_back(GetColumnNumberForHeaderText(table, WideString(header)));
        }
    }
}

// Gives the column, counted from 0, of the first header cell whose text equals the given one, or
// -1. The text must match as a whole, after the closing character and two special code units have
// been left out.
int32 TBTableAttributeUtils::GetColumnNumberForHeaderText(ITableModel* table, const WideString& header)
{
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    const RowRange rows = table->GetHeaderRows();
    if (!story || rows.count <= 0) return -1;
    for (const GridAddress& cell :
         table->GetCellsInArea(GridArea(rows.start, 0, rows.End(), table->GetTotalCols().count))) {
        if (spans && !spans->IsAnchor(cell)) continue;
        int32 start = 0, length = 0;
        // An empty range is skipped, since the length less one would be negative.
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length) || length < 1) continue;
        const WideString text = story->GetText(start, length - 1);
        std::u16string plain;
        for (int32 i = 0; i < text.Length(); ++i)
            if (text[i] != 0xFEFF && text[i] != 0xFFFC) plain.push_back(text[i]);
        if (WideString(plain) == header) return cell.Col();
    }
    return -1;
}

// Looks for two contents taking turns down the column and turns each such run into two blocks. For
// X, Y, X, Y in rows 0 to 3, the repeated pair takes the run to bottom 4, giving areas for rows 0
// to 1 and 2 to 3. Cells that repeat no pair get no area.
void TBTableAttributeUtils::GetMergeVerticalGridAreasForAlternateMerge(ITableModel* table, const RowRange& rows,
                                                                       K2Vector<GridArea>& areas, int32 column)
{
    // Holding Shift leaves the column unmerged: it takes no part in the ordinary merge either.
    if (IsShiftKeyPressed()) return;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!story || !spans) throw TBError(__FILE__, __LINE__);
    std::vector<GridAddress> cells;
    for (const GridAddress& cell : table->GetCellsInArea(GridArea(rows.start, column, rows.End(), column + 1)))
        if (spans->IsAnchor(cell)) cells.push_back(cell);
    std::vector<TBTextUtils::TextRange> texts;
    for (const GridAddress& cell : cells) texts.push_back(MergeCellRange(table, story, cell));
    // A pair needs two cells, and the code below reads the first two texts without a further test.
    if (cells.size() < 2) return;

    const auto same = [](const TBTextUtils::TextRange& a, const TBTextUtils::TextRange& b) {
        return TBTextUtils::CompareTextRanges(a, b) != kFalse;
    };
    // For top 0 and bottom 4, mid is 2, and the cell in row 3 is copied to row 2, the first row of
    // the lower block. An odd height gives the extra row to the lower block.
    const auto close = [&](int32 top, int32 bottom) {
        const int32 mid = top + (bottom - top) / 2;
        areas.push_back(GridArea(top, column, mid, column + 1));
        areas.push_back(GridArea(mid, column, bottom, column + 1));
        // The lower merged cell shows the second kind of content.
        CopyCell(table, GridAddress(bottom - 1, column), GridAddress(mid, column));
    };
    TBTextUtils::TextRange a = texts[0], b = texts[1];
    int32 runTop = cells[0].Row(), runBottom = cells[0].Row();
    // Tells which of the two contents the next cell is measured against: a for cells at even
    // indexes, b for odd ones. It flips after every cell, changed or not.
    bool parityA = true;
    for (size_t i = 2; i < cells.size(); ++i) {
        const GridAddress& x = cells[i];
        const int32 xBottom = spans->GetCellArea(x).Bottom();
        bool changed = false;
        int32 nextStart = runTop;
        if (parityA) {
            if (!same(texts[i], a)) {
                a = texts[i];
                changed = true;
                nextStart = x.Row();
            }
        } else if (!same(texts[i], b)) {
            b = texts[i];
            changed = true;
            nextStart = runTop;
        } else {
            // Only a match with b moves the bottom, so a run grows by whole pairs and a lone match
            // with a leaves it where it was.
            runBottom = xBottom;
        }
        if (changed) {
            if (runBottom > runTop) {
                close(runTop, runBottom);
                nextStart = runBottom;
            }
            runTop = runBottom = nextStart;
        }
        parityA = !parityA;
    }
    // The last run meets no change of content that would close it, so it is closed here.
    if (runBottom > runTop) close(runTop, runBottom);
}

void TBTableAttributeUtils::CopyCell(ITableModel* table, const GridAddress& from, const GridAddress& to)
{
    const UIDRef ref = ::GetUIDRef(table);
    InterfacePtr<ICommand> copy(
        CellContentUtils::CreateCopyCellsCmd(ref, GridArea(from), ref, to, ICopyCellsCmdData::kCopyEverything));
    if (!copy) return;
    const ErrorCode result = CmdUtils::ProcessCommand(copy);
    if (result == kSuccess) return;
    // The host's text is fetched before the global error code is cleared; from there on the
    // failure travels as the TBError alone.
    const PMString host = ErrorUtils::PMGetErrorString(result);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(kTBCopyCellFailedErr, TBTableUtils::GridAreaText(GridArea(from)), TBTableUtils::GridAddressText(to), host);
}
