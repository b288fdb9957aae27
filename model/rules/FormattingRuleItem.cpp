#include "FormattingRuleItem.h"

#include "TBFormattingRuleManipulator.h"

void FormattingRuleItem::CalculateItemBounds()
{
    if (fItems.IsEmpty()) return;
    K2Vector<PMRect> each;
    for (int32 i = 0; i < fItems.Length(); ++i)
        each.push_back(TBFormattingRuleManipulator::GetItemBounds(fItems.GetRef(i)));
    fBounds = each.front();
    for (size_t i = 1; i < each.size(); ++i) fBounds.Union(each[i]);
    fOffsets.clear();
    for (const PMRect& bounds : each)
        fOffsets.push_back(PMPoint(bounds.Left() - fBounds.Left(), bounds.Top() - fBounds.Top()));
}

void FormattingRuleItem::MoveRel(const PMReal& dx, const PMReal& dy)
{
    fBounds.MoveRel(dx, dy);
}

bool16 FormattingRuleItem::CommitPositionalChanges()
{
    for (int32 i = 0; i < fItems.Length(); ++i) {
        const PMPoint offset = static_cast<size_t>(i) < fOffsets.size() ? fOffsets[i] : PMPoint();
        const PMPoint target(fBounds.Left() + offset.X(), fBounds.Top() + offset.Y());
        if (!TBFormattingRuleManipulator::PositionSplineItem(fItems.GetRef(i), target)) return kFalse;
    }
    return kTrue;
}
