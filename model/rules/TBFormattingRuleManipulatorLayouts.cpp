// The layouts of the rule arranger: flowing, packing, fitting, positioning and edge-aligning
// the frame list within a rectangle.

#include "TBFormattingRuleManipulator.h"

#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"

#include "commands/ErrorUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Utils.h"

namespace {

// The cursor of the flowing layouts and what has been placed so far.
struct RuleFrameFlow {
    explicit RuleFrameFlow(const PMRect& rect) : fCursor(rect.LeftTop()) {}

    // The record's bounds become `width` x `height` at the cursor.
    void Place(FormattingRuleSplineItem& frame, PMReal width, PMReal height)
    {
        // Replaces the measured bounds in the record, so a caller that needs the old size has to
        // read it first.
        frame.fBounds = PMRect(fCursor.X(), fCursor.Y(), fCursor.X() + width, fCursor.Y() + height);
        fPrevious = frame.fBounds;
        // The first frame sets the extents outright. Pasteboard coordinates can be negative: a
        // first frame ending at -50 would otherwise lose to the initial 0, and the next row would
        // start too low.
        if (!fPlaced || frame.fBounds.Bottom() > fMaxBottom) fMaxBottom = frame.fBounds.Bottom();
        if (!fPlaced || frame.fBounds.Right() > fMaxRight) fMaxRight = frame.fBounds.Right();
        fPlaced = true;
    }

    // The top-left corner of the frame placed last, not the next free spot; the layouts add the
    // previous frame's size and the gap themselves.
    PMPoint fCursor;
    PMRect fPrevious;
    // The lowest edge of everything placed, not just of the current row; a new row starts below
    // it.
    PMReal fMaxBottom = 0.0;
    // The counterpart for column flow: a new column starts to the right of it.
    PMReal fMaxRight = 0.0;
    bool fPlaced = false;
};

// The size the record's page item has in the document now.
PMRect RuleFrameReadBack(FormattingRuleSplineItem& frame)
{
    frame.fBounds = TBFormattingRuleManipulator::GetItemBounds(frame.fItem);
    return frame.fBounds;
}

// Line and place count from 0 here, so callers that count from 1 subtract one. The slot gets a
// copy, and later changes to the record in the frame list do not reach it.
void RuleFrameCopyTo(FormattingRuleGroupManipulator& list, int line, int place, const FormattingRuleSplineItem& frame)
{
    *list.GetOrCreateRow(line)->GetOrCreateItem(place) = frame;
}

// One visual row after another, as AlignWithinKeepOrder and FitWithin place them: a record
// of the current row goes right of the previous one, one of the next row starts it below
// everything placed, any other stays at the cursor. False when it does not fit.
bool RuleFrameKeepOrderStep(RuleFrameFlow& flow, const PMRect& rect, PMReal hGap, PMReal vGap, int32 row,
                            int32& currentRow, int32& place, PMReal width, PMReal height)
{
    // With the cursor at 0, a previous width of 40 and hGap 10, the candidate is 50; a frame 50
    // wide still fits a right edge of 100. One that does not fit fails the layout instead of
    // wrapping, because a visual row must stay one row.
    if (row == currentRow) {
        const PMReal x = flow.fCursor.X() + flow.fPrevious.Width() + hGap;
        if (!(x + width <= rect.Right())) return false;
        flow.fCursor.X() = x;
        ++place;
    } else if (row == currentRow + 1) {
        const PMReal y = flow.fMaxBottom + vGap;
        if (!(y + height <= rect.Bottom())) return false;
        flow.fCursor = PMPoint(rect.Left(), y);
        ++currentRow;
        // Back to the first place, which the caller's `place - 1` turns into slot 0.
        place = 1;
    }
    return true;
}

}  // namespace

// Changes the records only; the document follows when ProcessMoveSplines runs.
void TBFormattingRuleManipulator::AdjustAllInternalFrames(PMReal dx, PMReal dy)
{
    for (FormattingRuleSplineItem* frame : fFrames) frame->fBounds.MoveRel(dx, dy);
}

void TBFormattingRuleManipulator::UpdateFramesRelativeToTopLeft(const PMRect& rect)
{
    const PMRect all = GetBoundsOfInternalItems();
    AdjustAllInternalFrames(rect.Left() - all.Left(), rect.Top() - all.Top());
}

// The shift is added to where the records stand, so the block must already sit at the rectangle's
// top-left corner. The layouts see to that before calling.
bool16 TBFormattingRuleManipulator::PositionFrames(const PMRect& rect, int position)
{
    if (position < 1 || position > 9) return kFalse;
    const PMRect all = GetBoundsOfInternalItems();
    if (!(rect.Width() > 0.0 && rect.Height() > 0.0 && all.Width() > 0.0 && all.Height() > 0.0)) return kFalse;
    // A block of exactly the rectangle's size passes, so neither dx nor dy below can be negative.
    if (all.Width() > rect.Width() || all.Height() > rect.Height()) return kFalse;
    const PMReal dx = rect.Width() - all.Width();
    const PMReal dy = rect.Height() - all.Height();
    // No spare room either way: the block already fills the rectangle, which counts as positioned.
    if (!(dx > 0.0 || dy > 0.0)) return kTrue;
    // Across: 0 for the left column of codes, half for the middle, all for the right; down
    // likewise by thirds of the table.
    const int column = (position - 1) % 3;
    const int line = (position - 1) / 3;
    AdjustAllInternalFrames(dx * (column / 2.0), dy * (line / 2.0));
    return kTrue;
}

bool16 TBFormattingRuleManipulator::PositionWithin(const PMRect& rect, int position)
{
    if (fFrames.empty()) return kFalse;
    Sort();
    UpdateInternelBoundingRects();
    // Brings the block to the corner first, as PositionFrames expects. Its refusal below comes
    // before any move, so only the records have changed.
    UpdateFramesRelativeToTopLeft(rect);
    if (!PositionFrames(rect, position)) return kFalse;
    return ProcessMoveSplines();
}

bool16 TBFormattingRuleManipulator::AlignWithin(const PMRect& rect, PMReal hGap, PMReal vGap,
                                                const std::string& direction, int position, bool keepOrder)
{
    if (keepOrder) return AlignWithinKeepOrder(rect, hGap, vGap, position);
    if (fFrames.empty()) return kTrue;
    UpdateInternalFrameList(kFalse);
    Sort();
    // Any text other than exactly "left-right" selects columns.
    const bool rows = direction == "left-right";
    RuleFrameFlow flow(rect);
    int line = 1;
    int place = 1;
    for (size_t i = 0; i < fFrames.size(); ++i) {
        FormattingRuleSplineItem& frame = *fFrames[i];
        if (frame.fItem == UIDRef::gNull) continue;
        // Refreshed from the document above.
        const PMRect now = frame.fBounds;
        const PMReal width = now.Width();
        const PMReal height = now.Height();
        if (i > 0 && rows) {
            const PMReal x = flow.fCursor.X() + flow.fPrevious.Width() + hGap;
            if (x + width <= rect.Right()) {
                flow.fCursor.X() = x;
                ++place;
            } else {
                // The new row starts below the lowest frame so far, not just below the previous
                // one, so a tall frame earlier in the row is cleared.
                const PMReal y = flow.fMaxBottom + vGap;
                if (!(y + height <= rect.Bottom())) return kFalse;
                flow.fCursor = PMPoint(rect.Left(), y);
                ++line;
                place = 1;
            }
        } else if (i > 0) {
            // Columns mirror the row branch: a frame 30 high placed at 0 with vGap 5 puts the next
            // one at 35, in the same column as long as it ends within the rectangle.
            const PMReal y = flow.fCursor.Y() + flow.fPrevious.Height() + vGap;
            if (y + height <= rect.Bottom()) {
                flow.fCursor.Y() = y;
                ++place;
            } else {
                // The next column begins to the right of the widest frame so far and goes back to
                // the rectangle's top.
                const PMReal x = flow.fMaxRight + hGap;
                if (!(x + width <= rect.Right())) return kFalse;
                flow.fCursor = PMPoint(x, rect.Top());
                ++line;
                place = 1;
            }
        }
        flow.Place(frame, width, height);
        RuleFrameCopyTo(*this, line - 1, place - 1, frame);
    }
    // A block that cannot be shifted stays at the corner: the flow has placed it already.
    PositionFrames(rect, position);
    return ProcessMoveSplines();
}

bool16 TBFormattingRuleManipulator::AlignWithinKeepOrder(const PMRect& rect, PMReal hGap, PMReal vGap, int position)
{
    if (fFrames.empty()) return kTrue;
    UpdateInternalFrameList(kTrue);
    // The order matters: row detection numbers rows in list order, so the sort has to come first.
    // The step function below then meets the rows as 1, 2, 3 and advances by one at a time.
    SortByTopLeft();
    CalculateAllFramesRowPositions();
    RuleFrameFlow flow(rect);
    int32 currentRow = 1;
    int32 place = 1;
    for (size_t i = 0; i < fFrames.size(); ++i) {
        FormattingRuleSplineItem& frame = *fFrames[i];
        if (frame.fItem == UIDRef::gNull) continue;
        const PMRect now = frame.fBounds;
        // The first frame goes to the corner without a fit test; the step function measures from a
        // previous frame, which does not exist yet.
        if (i > 0 &&
            !RuleFrameKeepOrderStep(flow, rect, hGap, vGap, frame.fRow, currentRow, place, now.Width(), now.Height()))
            return kFalse;
        flow.Place(frame, now.Width(), now.Height());
        RuleFrameCopyTo(*this, currentRow - 1, place - 1, frame);
    }
    PositionFrames(rect, position);
    return ProcessMoveSplines();
}

bool16 TBFormattingRuleManipulator::PackIntoRows(const PMRect& rect, PMReal hGap, PMReal vGap,
                                                 const std::string& lineAlignment, const std::string& lastLineAlignment)
{
    RuleFrameFlow flow(rect);
    int line = 0;
    int place = 0;
    // Stays -1 when no frame was placed; the commit loop then does not run and the result is
    // success.
    int lastLine = -1;
    for (size_t i = 0; i < fFrames.size(); ++i) {
        FormattingRuleSplineItem& frame = *fFrames[i];
        if (frame.fItem == UIDRef::gNull) continue;
        // The records are not refreshed up front here, so each one is read just before it is
        // placed. A frame that does not fit returns before the sequence opens, leaving the
        // document alone.
        const PMRect now = RuleFrameReadBack(frame);
        if (i > 0) {
            const PMReal x = flow.fCursor.X() + flow.fPrevious.Width() + hGap;
            if (x + now.Width() <= rect.Right()) {
                flow.fCursor.X() = x;
                ++place;
            } else {
                const PMReal y = flow.fMaxBottom + vGap;
                if (!(y + now.Height() <= rect.Bottom())) return kFalse;
                flow.fCursor = PMPoint(rect.Left(), y);
                place = 0;
                ++line;
            }
        }
        flow.Place(frame, now.Width(), now.Height());
        RuleFrameCopyTo(*this, line, place, frame);
        lastLine = line;
    }
    // One sequence for every row: a row that cannot be moved takes back the rows before it.
    TBAbortableCmdSequenceContext sequence(kFailure);
    for (int row = 0; row <= lastLine; ++row) {
        // Alignment and commit work on the copies in the row, so the records in the frame list
        // keep their packed positions from before the alignment.
        FormattingRuleFrameRow* packed = GetOrCreateRow(row);
        // A single row counts as the last one and takes lastLineAlignment.
        const std::string& alignment = row == lastLine ? lastLineAlignment : lineAlignment;
        if (alignment == "center" || alignment == "middle")
            packed->AlignCenterWithin(rect);
        else if (alignment == "left")
            packed->AlignLeftWithin(rect);
        else if (alignment == "right")
            packed->AlignRightWithin(rect);
        else if (alignment == "justified")
            packed->AlignJustifiedWithin(rect);
        if (!packed->CommitPositionalChanges()) return kFalse;
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBFormattingRuleManipulator::FitWithin(const PMRect& rect, PMReal hGap, PMReal vGap)
{
    if (fFrames.empty()) return kTrue;
    UpdateInternalFrameList(kTrue);
    SortByTopLeft();
    CalculateAllFramesRowPositions();
    K2Vector<int> counts;
    GetNumberOfFramesPerRow(counts);
    const int rows = static_cast<int>(counts.size());
    // The gaps come off first, then the rest is shared: three rows in a height of 100 with vGap 5
    // are (100 - 10) / 3 = 30 each.
    const PMReal height = rows <= 1 ? rect.Height() : (rect.Height() - vGap * (rows - 1)) / static_cast<double>(rows);
    RuleFrameFlow flow(rect);
    int32 currentRow = 1;
    int32 place = 1;
    for (size_t i = 0; i < fFrames.size(); ++i) {
        FormattingRuleSplineItem& frame = *fFrames[i];
        // Row detection gives every record a row.
        const int perRow = counts[static_cast<size_t>(frame.fRow - 1)];
        // Four frames in a width of 200 with hGap 8 are (200 - 24) / 4 = 44 wide each. Rows with
        // different numbers of frames therefore get different cell widths.
        const PMReal width =
            perRow <= 1 ? rect.Width() : (rect.Width() - hGap * (perRow - 1)) / static_cast<double>(perRow);
        frame.fBounds.SetWidth(width);
        frame.fBounds.SetHeight(height);
        if (frame.fItem == UIDRef::gNull) continue;
        if (i > 0 && !RuleFrameKeepOrderStep(flow, rect, hGap, vGap, frame.fRow, currentRow, place, width, height))
            return kFalse;
        // Puts the cell's position and size into the record. ProcessMoveSplines uses its corner,
        // and ResizeSplineItemsOnDocument its width and height.
        flow.Place(frame, width, height);
    }
    // The moves, the resizes and the refitting are one step: a resize that fails takes the
    // moves back with it.
    TBAbortableCmdSequenceContext sequence(kFailure);
    // A failed move skips the resizes. Either failure returns with the sequence still marked as
    // failed.
    if (!ProcessMoveSplines() || !ResizeSplineItemsOnDocument()) return kFalse;
    // Comes after the resizes, because the pictures are to be fitted to the new frame sizes.
    ReapplyImageFitting();
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBFormattingRuleManipulator::ResizeSplineItemsOnDocument()
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) return kFalse;
    bool16 resized = kTrue;
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fItem == UIDRef::gNull) continue;
        // Path bounds, as the layouts measured them, so that the frames end the size of
        // their cells whatever their strokes.
        const ErrorCode result = geometry->ResizeItems(
            UIDList(frame->fItem), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
            Transform::TransformOrigin(), Geometry::ResizeValue::To(frame->fBounds.Width(), frame->fBounds.Height()));
        // The global error is cleared so that the remaining frames are still tried; the failure
        // lives on only in the return value, which FitWithin uses to give up the whole step.
        if (result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            resized = kFalse;
        }
    }
    return resized;
}

void TBFormattingRuleManipulator::ReapplyImageFitting()
{
    Utils<ITBUtils> utils;
    // Without the utility the pictures keep their fitting, and FitWithin still succeeds.
    if (!utils) return;
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fItem == UIDRef::gNull || !IsPictureSplineItem(frame->fItem)) continue;
        try {
            utils->ReapplyFitting(frame->fItem);
        } catch (const TBError&) {
            // A picture that cannot be fitted again keeps its fitting; the frame has its size.
        }
    }
}

// Returns a distance, not a position, and at most one axis is ever non-zero. For a union from 0 to
// 100 across and a frame from 20 to 50, code 1 gives 0 + (100 - 30) / 2 - 20 = 15, code 5 gives
// -20 and code 6 gives 50.
PMPoint TBFormattingRuleManipulator::EdgeOffset(const PMRect& all, const PMRect& bounds, int edge)
{
    switch (edge) {
        case 1:
            return PMPoint(all.Left() + (all.Width() - bounds.Width()) / 2.0 - bounds.Left(), 0.0);
        case 2:
            return PMPoint(0.0, all.Top() + (all.Height() - bounds.Height()) / 2.0 - bounds.Top());
        case 3:
            return PMPoint(0.0, all.Top() - bounds.Top());
        case 4:
            return PMPoint(0.0, all.Bottom() - bounds.Bottom());
        case 5:
            return PMPoint(all.Left() - bounds.Left(), 0.0);
        case 6:
            return PMPoint(all.Right() - bounds.Right(), 0.0);
        default:
            return PMPoint(0.0, 0.0);
    }
}

bool16 TBFormattingRuleManipulator::AlignFrames(int edge)
{
    UpdateInternalFrameList(kFalse);
    // Fixed before the loop: every frame is measured against the same union, whatever has moved
    // already.
    const PMRect all = GetBoundsOfInternalItems();
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fItem == UIDRef::gNull) continue;
        // A reference, so the shift lands in the record that ProcessMoveSplines reads afterwards.
        PMRect& bounds = frame->fBounds;
        const PMPoint offset = EdgeOffset(all, bounds, edge);
        bounds.MoveRel(offset.X(), offset.Y());
    }
    return ProcessMoveSplines();
}
