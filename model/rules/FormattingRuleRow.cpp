#include "FormattingRuleRow.h"

PMRect FormattingRuleRow::GetBounds() const
{
    if (fItems.empty()) return PMRect();
    PMRect bounds = fItems.front()->GetBounds();
    for (size_t i = 1; i < fItems.size(); ++i) bounds.Union(fItems[i]->GetBounds());
    return bounds;
}

void FormattingRuleRow::MoveAll(PMReal dx, PMReal dy)
{
    for (FormattingRuleItem* item : fItems) item->MoveRel(dx, dy);
}

void FormattingRuleRow::AlignLeftWithin(const PMRect& target)
{
    MoveAll(target.Left() - GetBounds().Left(), 0.0);
}

void FormattingRuleRow::AlignRightWithin(const PMRect& target)
{
    MoveAll(target.Right() - GetBounds().Right(), 0.0);
}

void FormattingRuleRow::AlignCenterWithin(const PMRect& target)
{
    MoveAll((target.Width() - GetBounds().Width()) / 2.0, 0.0);
}

void FormattingRuleRow::AlignJustifiedWithin(const PMRect& target)
{
    const size_t count = fItems.size();
    if (count <= 1) return;
    const PMReal gap = (target.Width() - GetBounds().Width()) / static_cast<double>(count - 1);
    for (size_t k = 0; k < count; ++k) fItems[k]->MoveRel(gap * static_cast<double>(k), 0.0);
}

void FormattingRuleRow::AlignTopWithin(const PMRect& target)
{
    MoveAll(0.0, target.Top() - GetBounds().Top());
}

void FormattingRuleRow::AlignBottomWithin(const PMRect& target)
{
    MoveAll(0.0, target.Bottom() - GetBounds().Bottom());
}

void FormattingRuleRow::AlignVCenterWithin(const PMRect& target)
{
    MoveAll(0.0, (target.Height() - GetBounds().Height()) / 2.0);
}

void FormattingRuleRow::AlignItemsCenter()
{
    const PMReal height = GetBounds().Height();
    for (FormattingRuleItem* item : fItems) item->MoveRel(0.0, (height - item->GetBounds().Height()) / 2.0);
}

void FormattingRuleRow::AlignItemsBottom()
{
    const PMReal height = GetBounds().Height();
    for (FormattingRuleItem* item : fItems) item->MoveRel(0.0, height - item->GetBounds().Height());
}

bool16 FormattingRuleRow::CommitPositionalChanges()
{
    for (FormattingRuleItem* item : fItems) {
        if (!item->CommitPositionalChanges()) return kFalse;
    }
    return kTrue;
}
