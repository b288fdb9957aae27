#pragma once
// The rule arranger: looks the frames of a placed formatting rule up by name, refreshes their
// bounds from the document, finds their visual rows and moves them, as one undo step, to
// the positions worked out on the records.
//
// Bounds are always the items' path bounds in pasteboard coordinates.

#include "FormattingRuleGroupManipulator.h"

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <string>

class TBFormattingRuleManipulator : public FormattingRuleGroupManipulator {
public:
    // The zero rectangle for a nil item or one without geometry.
    static PMRect GetItemBounds(const UIDRef& item);

    // The first record of the item's frames whose label equals the name regardless of case;
    // null when none or for a nil item. The collected frames replace the list and stay.
    FormattingRuleSplineItem* FindItemByName(const UIDRef& item, const PMString& name);
    // The zero rectangle when FindItemByName finds nothing.
    PMRect GetFrameItemBounds(const UIDRef& item, const PMString& name);
    // The item itself when its own label is the lower-cased name, else the page item of
    // FindItemByName; nil when nothing is found.
    UIDRef FindFrameByName(const UIDRef& item, const PMString& name);
    // The list becomes the item's frames that pass `filter` (the rule item itself included):
    // empty accepts all, one holding "image*" picture frames, "text*" text frames, anything
    // else is a regular expression over the labels (one that does not compile accepts
    // nothing). False with an empty list for a nil item.
    bool16 GetGroupChildFrames(const UIDRef& item, bool16 sort, const PMString& filter);

    // Bounds read again for every record with an item; `withLabels` also takes the items'
    // script labels over the names the records had.
    void UpdateInternalFrameList(bool16 withLabels);
    void UpdateInternelBoundingRects();
    void UpdateRowsIntenalFrameList();
    // The union of every record's bounds; the zero rectangle for an empty list.
    PMRect GetBoundsOfInternalItems() const;

    // Moves the page item so that its top-left corner lands on `target`, as one undoable
    // move; the host's error state is as it was afterwards. False when the move failed.
    static bool16 PositionSplineItem(const UIDRef& item, const PMPoint& target);
    // Moves every record's page item to its record's top-left corner, all in one undo step;
    // false, with none of them moved, when one move fails.
    bool16 ProcessMoveSplines();

    // Row detection: in list order (callers sort by top-left first), each record still
    // without a row gives row 1, 2, ... to itself and to every record without a row that
    // meets the middle half of its height, stretched across all frames. A record the band
    // misses (one of no height) is a row of its own, so every record ends with a row.
    void CalculateAllFramesRowPositions();
    // Gives `row` to every record without a row whose bounds meet the band.
    void SetFramesRowOnInersect(const PMRect& band, int row);
    // Appends the number of records of each row 1, 2, ... to counts.
    void GetNumberOfFramesPerRow(K2Vector<int>& counts) const;

private:
    void Collect(const UIDRef& item);
};
