#pragma once
// One item of the rule item arranger: page items of a placed rule that move as one, with
// the bounding box they share and where each lies in it.

#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"

class FormattingRuleItem {
public:
    explicit FormattingRuleItem(const UIDList& items) : fItems(items) {}

    // The bounds become the union of the page items' bounds as the document has them, and
    // each page item's offset its top-left corner from theirs. An empty item keeps its
    // bounds.
    void CalculateItemBounds();
    // Moves the working bounds; the page items follow only when committed.
    void MoveRel(const PMReal& dx, const PMReal& dy);
    // Moves each page item to the bounds' top-left corner plus its offset, in list order;
    // false at the first that fails, the later ones left where they are.
    bool16 CommitPositionalChanges();

    const UIDList& GetItems() const { return fItems; }
    const PMRect& GetBounds() const { return fBounds; }
    void SetBounds(const PMRect& bounds) { fBounds = bounds; }

private:
    UIDList fItems;
    K2Vector<PMPoint> fOffsets;
    PMRect fBounds;
};
