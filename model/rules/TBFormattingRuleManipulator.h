#pragma once
// The rule arranger: looks the frames of a placed formatting rule up by name, refreshes their
// bounds from the document, and lays them out inside a rectangle (flowed into rows or
// columns, packed, fitted as a grid, positioned as a block, edge-aligned). Items of several
// frames that move as one are arranged by the class operations. Every layout works on the
// records first and writes the document at the end, its moves one undo step, so a layout
// that does not fit leaves the document as it was.
//
// Bounds are always the items' path bounds in pasteboard coordinates.

#include "FormattingRuleGroupManipulator.h"
#include "FormattingRuleItem.h"

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <boost/shared_ptr.hpp>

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

    // Moves every record by (dx, dy), keeping its size.
    void AdjustAllInternalFrames(PMReal dx, PMReal dy);
    // Moves every record by one amount so that their union's top-left corner lands on the
    // rectangle's.
    void UpdateFramesRelativeToTopLeft(const PMRect& rect);
    // Shifts the block of records into the spare room for a position code: 1 top-left, 2
    // top-middle, 3 top-right, 4 middle-left, 5 centre, 6 middle-right, 7 to 9 the bottom
    // ones. False for another code, for a rectangle or block without width or height, and
    // for a block larger than the rectangle.
    bool16 PositionFrames(const PMRect& rect, int position);

    // The layouts. Each computes on the records, then moves the frames as one undo step;
    // false, the document untouched, when the frames do not fit.
    //
    // The frames put at the rectangle's top-left corner, then the block shifted as
    // PositionFrames says; false for an empty list.
    bool16 PositionWithin(const PMRect& rect, int position);
    // Flowed by name from the rectangle's top-left corner, in rows ("left-right") or columns
    // (any other direction); the first frame always goes to the corner, even when it is
    // larger than the rectangle. The block is then positioned when it fits. With keepOrder,
    // AlignWithinKeepOrder. The rows hold copies of the frames as flowed, before the shift.
    bool16 AlignWithin(const PMRect& rect, PMReal hGap, PMReal vGap, const std::string& direction, int position,
                       bool keepOrder);
    // The frames in their visual order, each visual row kept a row: false when a row is too
    // wide or the rows too high for the rectangle.
    bool16 AlignWithinKeepOrder(const PMRect& rect, PMReal hGap, PMReal vGap, int position);
    // In list order, as many to a row as fit; each row then aligned ("left", "right",
    // "center" or "middle", "justified"; the last row by lastLineAlignment; other texts leave
    // the row as packed).
    bool16 PackIntoRows(const PMRect& rect, PMReal hGap, PMReal vGap, const std::string& lineAlignment,
                        const std::string& lastLineAlignment);
    // The frames, in their visual rows, resized to equal cells filling the rectangle (a row
    // of n frames: n cells across with hGap between; r rows: r cells down with vGap between),
    // moved there, and the pictures among them fitted again. A failed move or resize leaves
    // the document as it was.
    bool16 FitWithin(const PMRect& rect, PMReal hGap, PMReal vGap);
    // Edges lined up with the union of all frames: 1 horizontal centres, 2 vertical centres,
    // 3 tops, 4 bottoms, 5 lefts, 6 rights; another code moves nothing but still commits.
    bool16 AlignFrames(int edge);
    // How far bounds move to line up with `all` by an edge code of AlignFrames (0 for others).
    static PMPoint EdgeOffset(const PMRect& all, const PMRect& bounds, int edge);

    // The two finishing steps of FitWithin. False when any resize failed, after trying all.
    bool16 ResizeSplineItemsOnDocument();
    void ReapplyImageFitting();

    // Items of several page items that move as one, each placed by its shared bounding box.
    // Each operation reads the items' bounds from the document first and commits its moves
    // as one undo step, or none when a move fails.
    using ItemList = K2Vector<boost::shared_ptr<FormattingRuleItem>>;
    // All items as one row against the rectangle: "left", "right", "center"/"centre"/
    // "middle", "justified" across; "top", "bottom", "vcenter"/"vcentre" down; any other
    // keyword commits the items where they are.
    static bool16 Align(ItemList& items, const PMRect& rect, const std::string& keyword);
    // The items flowed in list order from the rectangle's top-left corner, hGap apart,
    // each new line vGap below the lowest item so far; then each line aligned across
    // (lastLineAlignment for the last) and its items down within it ("center"/"centre",
    // "bottom"; anything else keeps them at the line's top). False, nothing moved, when the
    // first item is wider than the rectangle or a line would end below it; a dry run only
    // answers.
    static bool16 Arrange(ItemList& items, const PMRect& rect, PMReal hGap, PMReal vGap,
                          const std::string& lineAlignment, const std::string& lastLineAlignment,
                          const std::string& verticalAlignment, bool16 dryRun);
    // The items' edges lined up with the union of all: the codes of AlignFrames.
    static bool16 AlignEdges(ItemList& items, int edge);

private:
    void Collect(const UIDRef& item);
};
