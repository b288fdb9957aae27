#include "FormattingRuleFrameRow.h"

#include "TBFormattingRuleManipulator.h"

FormattingRuleFrameRow::~FormattingRuleFrameRow()
{
    Clean();
}

FormattingRuleSplineItem* FormattingRuleFrameRow::GetOrCreateItem(int index)
{
    while (static_cast<int>(fItems.size()) <= index) fItems.push_back(new FormattingRuleSplineItem());
    return fItems[index];
}

PMRect FormattingRuleFrameRow::GetBounds() const
{
    if (fItems.empty()) return PMRect();
    PMRect bounds = fItems.front()->fBounds;
    for (size_t i = 1; i < fItems.size(); ++i) bounds.Union(fItems[i]->fBounds);
    return bounds;
}

void FormattingRuleFrameRow::MoveAll(PMReal dx)
{
    for (FormattingRuleSplineItem* item : fItems) item->fBounds.MoveRel(dx, 0.0);
}

void FormattingRuleFrameRow::AlignLeftWithin(const PMRect& target)
{
    MoveAll(target.Left() - GetBounds().Left());
}

void FormattingRuleFrameRow::AlignCenterWithin(const PMRect& target)
{
    MoveAll((target.Width() - GetBounds().Width()) / 2.0);
}

void FormattingRuleFrameRow::AlignRightWithin(const PMRect& target)
{
    MoveAll(target.Right() - GetBounds().Right());
}

void FormattingRuleFrameRow::AlignJustifiedWithin(const PMRect& target)
{
    const size_t count = fItems.size();
    if (count <= 1) return;
    const PMReal gap = (target.Width() - GetBounds().Width()) / static_cast<double>(count - 1);
    for (size_t k = 0; k < count; ++k) fItems[k]->fBounds.MoveRel(gap * static_cast<double>(k), 0.0);
}

bool16 FormattingRuleFrameRow::CommitPositionalChanges()
{
    for (FormattingRuleSplineItem* item : fItems) {
        if (item->fItem == UIDRef::gNull) continue;
        if (!TBFormattingRuleManipulator::PositionSplineItem(item->fItem, item->fBounds.LeftTop())) return kFalse;
    }
    return kTrue;
}

void FormattingRuleFrameRow::Clean()
{
    for (FormattingRuleSplineItem* item : fItems) delete item;
    fItems.clear();
}
