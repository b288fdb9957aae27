// Measuring cell text, and centring columns by it. The host's tables cannot report how wide
// their text is, so each cell's text is composed on its own at the frame width with the host's
// own metric and line breaking; measuring writes nothing to the document.

#include "TBTableUtils.h"

#include "ITBTableAttributeUtils.h"
#include "TBTableColumnOptions.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "compose/LineComposer.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/TableCommandUtils.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"
#include "text/StoryMeasure.h"

#include <algorithm>
#include <vector>

namespace {

// Stands in for the column's width where text should not wrap at it; lines longer than this still
// wrap.
constexpr double kWideFrameWidth = 720.0;
constexpr double kMeasureTolerance = 1e-8;

double EdgeStroke(ITableCellAttributes* attributes, GridID cell, ITableCellAttributes::eEdge edge)
{
    if (!attributes) return 0.0;
    const PMString weight =
        attributes->Get(cell, ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeWeight, edge));
    return weight.IsEmpty() ? 0.0 : weight.GetAsDouble();
}

double EdgeInset(ITableCellAttributes* attributes, GridID cell, ITableCellAttributes::eEdge edge)
{
    if (!attributes) return 0.0;
    const PMString inset = attributes->Get(cell, ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, edge));
    return inset.IsEmpty() ? 0.0 : inset.GetAsDouble();
}

// The room the cell's sides take from its text: both side insets and half of each side
// stroke.
double CellSideRoomOf(ITableCellAttributes* attributes, GridID cell)
{
    // With strokes of 1 and insets of 4 on both sides this gives (1 + 1) / 2 + 4 + 4 = 9.
    return (EdgeStroke(attributes, cell, ITableCellAttributes::kLeftEdge) +
            EdgeStroke(attributes, cell, ITableCellAttributes::kRightEdge)) /
               2.0 +
           EdgeInset(attributes, cell, ITableCellAttributes::kLeftEdge) +
           EdgeInset(attributes, cell, ITableCellAttributes::kRightEdge);
}

// Insets alone, without the strokes: this sets the width at which text wraps, while CellSideRoomOf
// is what a column needs beyond its text.
double CellSideInsetsOf(ITableCellAttributes* attributes, GridID cell)
{
    return EdgeInset(attributes, cell, ITableCellAttributes::kLeftEdge) +
           EdgeInset(attributes, cell, ITableCellAttributes::kRightEdge);
}

// The widest line of the cell's text composed in `frame`, spaces at line ends hanging out;
// false when the cell's text is not in the story.
bool WidestLineOfCell(ITextModel* story, ITableModel* table, const GridAddress& cell,
                      const std::vector<LineComposer::Column>& frame, double& widest, bool& composedLines)
{
    int32 start = 0, length = 0;
    if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return false;
    // The end-of-cell character is not part of the cell's text.
    const std::vector<LineComposer::Unit> units = MeasureStoryRange(story, start, length - 1);
    const LineComposer::Result composed = LineComposer::Compose(units, frame);
    widest = 0.0;
    for (const LineComposer::Line& line : composed.fLines) {
        // Units flagged fBreakAfter at the end of a line are left out of its width: units of 5, 5
        // and a trailing space of 3 measure 10, not 13.
        int32 end = line.fStart + line.fSpan;
        while (end > line.fStart && units[static_cast<size_t>(end - 1)].fBreakAfter) --end;
        double width = 0.0;
        for (int32 at = line.fStart; at < end; ++at) width += units[static_cast<size_t>(at)].fWidth;
        widest = std::max(widest, width);
    }
    composedLines = !composed.fLines.empty();
    return true;
}

}  // namespace

// The rectangle runs from the cell's top to its bottom and across the whole text frame that shows
// the row. A position without a table layout, or a row that is in none of its parts, gives a
// rectangle whose right and bottom are -1, less than its left and top of 0.
PMRect TBTableUtils::GetRowRectFromTextIndex(ITextModel* story, int32 index)
{
    const PMRect none(0, 0, -1, -1);
    int32 column = 0, row = 0;
    InterfacePtr<ITableModel> table(TBTextUtils::QueryTablePos(story, index, column, row));
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    if (!layout) return none;
    PMRect cell;
    if (!layout->GetCellBounds(GridAddress(row, column), &cell)) return none;
    for (const ITableLayout::Part& part : layout->GetParts()) {
        // Each part covers rows from its start up to, but not including, End(): a part with rows 0
        // to 4 ends at 5, and row 5 is not in it.
        if (row < part.fRows.start || row >= part.fRows.End()) continue;
        IDataBase* db = ::GetDataBase(table.get());
        InterfacePtr<IHierarchy> frame(db, part.fTextFrame, IID_IHIERARCHY);
        // The part's own bounds are the fallback; when the frame has text columns, their outermost
        // edges are used, so columns at 0 to 100 and 120 to 220 give 0 to 220.
        PMReal left = part.fBounds.Left(), right = part.fBounds.Right();
        for (int32 c = 0; frame && c < frame->GetChildCount(); ++c) {
            InterfacePtr<ITextFrameColumn> textColumn(db, frame->GetChildUID(c), IID_ITEXTFRAMECOLUMN);
            if (!textColumn) continue;
            left = c == 0 ? textColumn->GetColumnBounds().Left() : std::min(left, textColumn->GetColumnBounds().Left());
            right = c == 0 ? textColumn->GetColumnBounds().Right() : std::max(right, textColumn->GetColumnBounds().Right());
        }
        return PMRect(left, cell.Top(), right, cell.Bottom());
    }
    return none;
}

// The return value is 0 in each case; a missing story or an invalid cell shows only as a width of
// 0. The text is composed at kWideFrameWidth, so the column's present width does not decide where
// it wraps.
int32 TBTableUtils::GetCellTextWidth(ITableModel* table, const GridAddress& cell, PMReal& width)
{
    width = 0;
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    if (!story || !table->IsValidGridAddress(cell)) return 0;
    double widest = 0.0;
    bool lines = false;
    // The cell's text is as wide as its widest line and the room its sides leave around it.
    if (WidestLineOfCell(story, table, cell, {{0, kWideFrameWidth, 1e9}}, widest, lines))
        width = widest + GetCellSideRoom(table, cell);
    return 0;
}

PMReal TBTableUtils::GetCellSideRoom(ITableModel* table, const GridAddress& cell)
{
    InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
    if (!attributes || !table->IsValidGridAddress(cell)) return 0;
    return CellSideRoomOf(attributes, table->GetGridID(cell));
}

// Measures header and body cells with their side room included, then sets the column to the
// widest. A nonzero wideFrame lets the text run out to kWideFrameWidth; zero measures lines as
// they wrap at the current width. A failure is returned, with the global error code cleared.
ErrorCode TBTableUtils::ResizeColumnToFitContent(ITableModel* table, int32 column, int16 wideFrame)
{
    if (!table) return kFailure;
    PMReal widest, withOffset;
    int16 lines = 0;
    GetWidestTextInColumn(table, column, widest, withOffset, lines, 1, 1, wideFrame);
    const ErrorCode result = ApplyColumnWidth(table, column, 1, widest);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Works through the columns from the left, skipping those without the block option. The first
// failure ends the run, after the columns before it have been dealt with.
ErrorCode TBTableUtils::ApplyBlockAlign(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return kFailure;
    for (int32 column = 0; column < table->GetTotalCols().count; ++column) {
        if (attributes->GetAlignOption(table, column) != TBTableColumnOptions::eColumnBlockAlign) continue;
        if (const ErrorCode aligned = BlockAlign(table, column); aligned != kSuccess) return aligned;
    }
    return kSuccess;
}

// Handles tables anchored in the range directly and goes through other anchored objects for the
// stories inside them. Together with ApplyBlockAlignmentToTablesInRangeProcessHierarchy it forms a
// mutual recursion: story to page item, page item to story.
ErrorCode TBTableUtils::ApplyBlockAlignmentToTablesInRange(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<IItemStrand> items(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    if (!items) return kFailure;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    OwnedItemDataList owned;
    items->CollectOwnedItems(start, length, &owned);
    for (const OwnedItemData& item : owned) {
        if (!db->IsValidUID(item.fUID)) continue;
        if (InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME); frame) {
            InterfacePtr<ITableModel> table(frame->QueryModel());
            if (!table) return kFailure;
            if (const ErrorCode aligned = ApplyBlockAlign(table); aligned != kSuccess) return aligned;
        } else if (InterfacePtr<IHierarchy> hierarchy(db, item.fUID, IID_IHIERARCHY); hierarchy) {
            ApplyBlockAlignmentToTablesInRangeProcessHierarchy(hierarchy);
        }
    }
    return kSuccess;
}

// Aligns the tables in the item's own story, then descends into its children. An item without
// text, such as a group, goes straight to its children; a null item is a failure.
ErrorCode TBTableUtils::ApplyBlockAlignmentToTablesInRangeProcessHierarchy(IHierarchy* item)
{
    if (!item) return kFailure;
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (frameData && frameData->GetTextContentUID().IsValid()) {
        InterfacePtr<IMultiColumnTextFrame> textFrame(db, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(textFrame ? InterfacePtr<ITextModel>(textFrame->GetTextModelRef(), IID_ITEXTMODEL)
                                                 : InterfacePtr<ITextModel>());
        if (!textFrame || !story) return kFailure;
        // Each story once: from the frame it starts in.
        if (textFrame->GetTextStart() == 0)
            if (const ErrorCode aligned = ApplyBlockAlignmentToTablesInRange(story, 0, story->TotalLength());
                aligned != kSuccess)
                return aligned;
    }
    for (int32 child = item->GetChildCount() - 1; child >= 0; --child) {
        InterfacePtr<IHierarchy> inner(db, item->GetChildUID(child), IID_IHIERARCHY);
        if (!inner) return kFailure;
        ApplyBlockAlignmentToTablesInRangeProcessHierarchy(inner);
    }
    return kSuccess;
}

// Insets are first set to 2.0 so that the text is measured at a known wrap width; insets left from
// an earlier alignment would otherwise narrow it and change the result. The space left over is
// then split between both sides.
ErrorCode TBTableUtils::BlockAlign(ITableModel* table, int32 column)
{
    if (const ErrorCode inset = ApplyCellInsets(table, column, PMReal(2.0), PMReal(2.0)); inset != kSuccess) return inset;
    PMReal widest, widestWithOffset;
    int16 hasLines = 0;
    // No side room and no headers: the new inset is worked out from the bare text, and only body
    // cells receive it. The last 0 measures text as it wraps in the column.
    GetWidestTextInColumn(table, column, widest, widestWithOffset, hasLines, 0, 0, 0);
    return ReapplyInsetsForBlockAlign(table, column, widest);
}

ErrorCode TBTableUtils::ApplyCellInsets(ITableModel* table, int32 column, const PMReal& left, const PMReal& right)
{
    if (!table) return kFailure;
    const RowRange body = table->GetBodyRows();
    const GridArea area(body.start, column, body.End(), column + 1);
    for (const auto& [edge, inset] :
         {std::pair{ITableCellAttributes::kLeftEdge, left}, std::pair{ITableCellAttributes::kRightEdge, right}}) {
        PMString value;
        value.AppendNumber(inset);
        InterfacePtr<ICommand> apply(TableCommandUtils::CreateApplyCellAttributeCmd(
            ::GetUIDRef(table), area, ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, edge), value));
        if (!apply) return kFailure;
        if (const ErrorCode result = CmdUtils::ProcessCommand(apply); result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return result;
        }
    }
    return kSuccess;
}

// The column is changed only if at least one body cell starts in it and spans that column alone.
// Cells merged across columns are not measured, so without such a cell there is no width to centre
// by, and kSuccess is returned.
ErrorCode TBTableUtils::ReapplyInsetsForBlockAlign(ITableModel* table, int32 column, const PMReal& widest)
{
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!widths || !spans) return kSuccess;
    const RowRange body = table->GetBodyRows();
    bool oneColumnCell = false;
    for (const GridAddress& cell : table->GetCellsInArea(GridArea(body.start, column, body.End(), column + 1)))
        if (spans->IsAnchor(cell) && spans->GetCellArea(cell).GetColCount() < 2) oneColumnCell = true;
    if (!oneColumnCell) return kSuccess;
    // A column of 100 with a widest line of 40 leaves 60, so each side gets 30.
    const PMReal inset = (widths->GetColumnWidth(column) - widest) / 2;
    return ApplyCellInsets(table, column, inset, inset);
}

// The return value is 0 in each case, so callers have to read the outputs: they are zeroed first
// and stay 0 for a column out of range. hasLines becomes 1 as soon as one measured cell has a
// composed line.
int32 TBTableUtils::GetWidestTextInColumn(ITableModel* table, int32 column, PMReal& widest,
                                          PMReal& widestWithOffset, int16& hasLines, int16 addInsets,
                                          int16 includeHeaders, int16 wideFrame)
{
    widest = 0;
    widestWithOffset = 0;
    hasLines = 0;
    InterfacePtr<ITextModel> story(QueryTextModel(table));
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
    if (!story || !widths || column < 0 || column >= table->GetTotalCols().count) return 0;

    const RowRange body = table->GetBodyRows();
    int32 top = body.start;
    // Measuring starts at the headers if asked for and ends with the body, so footers are left
    // out. With one header row and four body rows it covers rows 0 to 4, or 1 to 4 without
    // headers.
    if (includeHeaders && table->GetHeaderRows().count > 0) top = table->GetHeaderRows().start;
    const double columnWidth = ToDouble(widths->GetColumnWidth(column));

    double widestLine = 0.0;
    for (const GridAddress& cell : table->GetCellsInArea(GridArea(top, column, body.start + body.count, column + 1))) {
        // Text merged across columns says nothing about the width of one column and is skipped.
        // Cells merged downwards are measured once, at their anchor.
        if (spans && (!spans->IsAnchor(cell) || spans->GetCellArea(cell).GetColCount() != 1)) continue;
        const GridID id = table->GetGridID(cell);
        // The text is set where the cell sets it: within its insets.
        const double textWidth =
            wideFrame ? kWideFrameWidth : std::max(columnWidth - CellSideInsetsOf(attributes, id), 0.0);
        bool composedLines = false;
        double cellWidest = 0.0;
        if (!WidestLineOfCell(story, table, cell, {{0, textWidth, 1e9}}, cellWidest, composedLines)) continue;
        if (composedLines) hasLines = 1;
        // Added cell by cell, before the comparison, because sides can differ: text of 50 with
        // room 4 makes 54 and loses to text of 48 with room 10, which makes 58.
        if (addInsets) cellWidest += CellSideRoomOf(attributes, id);
        if (cellWidest > widestLine + kMeasureTolerance) widestLine = cellWidest;
    }
    // Lines stand at the frame's left edge: the stand-in has no indents to offset them.
    widest = widestLine;
    widestWithOffset = widestLine;
    return 0;
}

// The plain sum of the column widths, with nothing added for the outer strokes; 0 when the widths
// cannot be read.
PMReal TBTableUtils::GetTableWidth(ITableModel* table)
{
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    if (!table || !widths) return 0;
    PMReal width = 0;
    for (int32 column = 0; column < table->GetTotalCols().count; ++column) width += widths->GetColumnWidth(column);
    return width;
}
