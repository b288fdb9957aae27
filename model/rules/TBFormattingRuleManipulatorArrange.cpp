// The rule item arranger: items of several frames aligned against a rectangle, flowed into
// rows within it, or lined up by an edge.

#include "TBFormattingRuleManipulator.h"

#include "FormattingRuleRow.h"
#include "TBAbortableCmdSequenceContext.h"

namespace {

// The bounds are read again from the document before an item joins the row, so alignment starts
// from where the items stand now. The row is handed plain pointers while the list keeps ownership,
// so the list has to outlive the row.
FormattingRuleRow RuleItemsAsOneRow(TBFormattingRuleManipulator::ItemList& items)
{
    FormattingRuleRow row;
    for (const boost::shared_ptr<FormattingRuleItem>& item : items) {
        item->CalculateItemBounds();
        row.Append(item.get());
    }
    return row;
}

// The sequence starts out as failed and turns to success only after the commit. The early return
// therefore leaves it failed, and none of the row's moves stay.
bool16 RuleItemsCommitted(FormattingRuleRow& row)
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (!row.CommitPositionalChanges()) return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

// Shared by the lines of Arrange. The comparison is case-sensitive, and a text that matches
// nothing, the empty one included, leaves the line as it was flowed.
void RuleItemsAlignAcross(FormattingRuleRow& row, const PMRect& rect, const std::string& alignment)
{
    if (alignment == "left")
        row.AlignLeftWithin(rect);
    else if (alignment == "right")
        row.AlignRightWithin(rect);
    else if (alignment == "center" || alignment == "centre" || alignment == "middle")
        row.AlignCenterWithin(rect);
    else if (alignment == "justified")
        row.AlignJustifiedWithin(rect);
}

}  // namespace

bool16 TBFormattingRuleManipulator::Align(ItemList& items, const PMRect& rect, const std::string& keyword)
{
    FormattingRuleRow row = RuleItemsAsOneRow(items);
    if (keyword == "centre")
        row.AlignCenterWithin(rect);
    else if (keyword == "vcentre")
        row.AlignVCenterWithin(rect);
    else if (keyword == "center")
        row.AlignCenterWithin(rect);
    else if (keyword == "vcenter")
        row.AlignVCenterWithin(rect);
    else if (keyword == "middle")
        row.AlignCenterWithin(rect);
    else if (keyword == "left")
        row.AlignLeftWithin(rect);
    else if (keyword == "right")
        row.AlignRightWithin(rect);
    else if (keyword == "justified")
        row.AlignJustifiedWithin(rect);
    else if (keyword == "top")
        row.AlignTopWithin(rect);
    else if (keyword == "bottom")
        row.AlignBottomWithin(rect);
    return RuleItemsCommitted(row);
}

// Works in two passes: the first flows the items in memory and settles the line breaks, the second
// aligns each line and commits it. With a rectangle from 0 to 100 and hGap 10, items 40, 40 and 30
// wide land at 0 and 50; the cursor is then at 100, 100 + 30 passes the right edge, and the third
// item opens a new line.
bool16 TBFormattingRuleManipulator::Arrange(ItemList& items, const PMRect& rect, PMReal hGap, PMReal vGap,
                                            const std::string& lineAlignment, const std::string& lastLineAlignment,
                                            const std::string& verticalAlignment, bool16 dryRun)
{
    PMPoint cursor = rect.LeftTop();
    PMReal bottom = 0.0;
    // Whether anything stands on the first line yet: a running bottom of 0 would also be a
    // line that ends at the pasteboard's origin.
    bool placed = false;
    K2Vector<FormattingRuleRow> rows;
    for (const boost::shared_ptr<FormattingRuleItem>& item : items) {
        item->CalculateItemBounds();
        // A copy from before the move: the offset passed to MoveRel is measured from this old
        // position.
        const PMRect bounds = item->GetBounds();
        const PMReal width = bounds.Width();
        const PMReal height = bounds.Height();
        // The cursor already includes hGap after the previous item. An item that ends exactly on
        // the right edge still stays on the line.
        if (cursor.X() + width > rect.Right()) {
            // On an empty first line a break would gain no width, so the flow gives up here.
            if (!placed) return kFalse;
            const PMReal y = bottom + vGap;
            if (y + height > rect.Bottom()) return kFalse;
            cursor = PMPoint(rect.Left(), y);
            rows.push_back(FormattingRuleRow());
        }
        item->MoveRel(cursor.X() - bounds.Left(), cursor.Y() - bounds.Top());
        // The lowest edge runs on over all lines and is read after the move. Items ending at 20
        // and 35 with a vGap of 5 put the next line at 40.
        if (!placed || item->GetBounds().Bottom() > bottom) bottom = item->GetBounds().Bottom();
        placed = true;
        // Only the first item gets here with no row; later rows are opened at the line break, so
        // the last row is the current line.
        if (rows.empty()) rows.push_back(FormattingRuleRow());
        rows.back().Append(item.get());
        cursor.X() = item->GetBounds().Right() + hGap;
    }
    // By now the item objects hold the flowed positions, but nothing has been committed. A later
    // operation calls CalculateItemBounds first and so does not build on them.
    if (dryRun) return kTrue;

    // One sequence spans all lines, so a line that fails to commit also takes back the lines
    // committed before it.
    TBAbortableCmdSequenceContext sequence(kFailure);
    for (size_t i = 0; i < rows.size(); ++i) {
        FormattingRuleRow& row = rows[i];
        // A single line counts as the last one and takes lastLineAlignment.
        RuleItemsAlignAcross(row, rect, i + 1 == rows.size() ? lastLineAlignment : lineAlignment);
        if (verticalAlignment == "center" || verticalAlignment == "centre")
            row.AlignItemsCenter();
        else if (verticalAlignment == "bottom")
            row.AlignItemsBottom();
        if (!row.CommitPositionalChanges()) return kFalse;
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBFormattingRuleManipulator::AlignEdges(ItemList& items, int edge)
{
    FormattingRuleRow row = RuleItemsAsOneRow(items);
    // Taken once before the loop, so that moving one item does not shift the edge the others line
    // up with.
    const PMRect all = row.GetBounds();
    for (int32 i = 0; i < row.Length(); ++i) {
        FormattingRuleItem* item = row.GetAt(i);
        const PMRect bounds = item->GetBounds();
        const PMPoint offset = EdgeOffset(all, bounds, edge);
        item->MoveRel(offset.X(), offset.Y());
    }
    return RuleItemsCommitted(row);
}
