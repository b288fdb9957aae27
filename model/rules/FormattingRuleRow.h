#pragma once
// A row of the rule item arranger: items in placement order, each moved by the row's
// alignments. The row does not own its items; the caller's shared pointers keep them.

#include "FormattingRuleItem.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"

class FormattingRuleRow {
public:
    void Append(FormattingRuleItem* item) { fItems.push_back(item); }
    int32 Length() const { return static_cast<int32>(fItems.size()); }
    FormattingRuleItem* GetAt(int32 index) const { return fItems[index]; }

    // The union of the items' bounds; the zero rectangle for an empty row.
    PMRect GetBounds() const;

    // Every item moved by one amount: to the target's edges for left, right, top and
    // bottom; by half the difference of the sizes (so a centring only for a row that starts
    // at the target's edge) for the centres; justified, the item at place k by k shares of
    // the spare width.
    void AlignLeftWithin(const PMRect& target);
    void AlignRightWithin(const PMRect& target);
    void AlignCenterWithin(const PMRect& target);
    void AlignJustifiedWithin(const PMRect& target);
    void AlignTopWithin(const PMRect& target);
    void AlignBottomWithin(const PMRect& target);
    void AlignVCenterWithin(const PMRect& target);
    // Each item moved down to the middle, or to the bottom, of the row's height.
    void AlignItemsCenter();
    void AlignItemsBottom();

    // Each item's commit in order; false at the first that fails.
    bool16 CommitPositionalChanges();

private:
    void MoveAll(PMReal dx, PMReal dy);

    K2Vector<FormattingRuleItem*> fItems;
};
