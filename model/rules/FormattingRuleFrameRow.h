#pragma once
// One row (or, in a top-to-bottom flow, one column) of a rule frame layout: copies of the
// frame records in the order the layout placed them. The row owns its copies; moving them
// leaves the frame list alone.

#include "FormattingRuleSplineItem.h"

#include "base/K2Vector.h"

class FormattingRuleFrameRow {
public:
    FormattingRuleFrameRow() = default;
    ~FormattingRuleFrameRow();
    FormattingRuleFrameRow(const FormattingRuleFrameRow&) = delete;
    FormattingRuleFrameRow& operator=(const FormattingRuleFrameRow&) = delete;

    // Appends empty records until there are index + 1; the record at index.
    FormattingRuleSplineItem* GetOrCreateItem(int index);
    int32 Length() const { return static_cast<int32>(fItems.size()); }
    FormattingRuleSplineItem* GetAt(int32 index) const { return fItems[index]; }

    // The union of the records' bounds; the zero rectangle for an empty row.
    PMRect GetBounds() const;

    // Each moves every record across by one amount: to the target's left or right edge; by
    // half the difference of the widths (a centring only for a row that starts at the
    // target's left edge, as every layout's rows do); or, justified, the record at place k
    // by k shares of the spare width, so the first stays.
    void AlignLeftWithin(const PMRect& target);
    void AlignCenterWithin(const PMRect& target);
    void AlignRightWithin(const PMRect& target);
    void AlignJustifiedWithin(const PMRect& target);

    // Moves each record's page item to its top-left corner, in row order; false at the first
    // that fails, the later ones left where they are (the caller's sequence decides the rest).
    bool16 CommitPositionalChanges();
    void Clean();

private:
    void MoveAll(PMReal dx);

    K2Vector<FormattingRuleSplineItem*> fItems;
};
