#pragma once
// Sizes one text frame to just hold its text: a frame whose text is overset first grows (to
// the depth of its spread's pasteboard, or down to its page's bottom margin), then shrinks to
// the least height at which nothing is overset, within a minimum and a maximum height and
// rounded up to a fitting multiple. A one-line, one-column frame may be fitted to its line in
// width as well.
//
// A value for one fitting, made on the caller's stack: construct, set the limits, CanFit,
// then Fit. Every change goes through host commands in one abortable sequence, so a failed
// Fit leaves the document as it was.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/TransformTypes.h"
#include "text/TextTypes.h"

class IAbortableCmdSeq;
class IParcel;
class ITextParcelList;
class ISpread;
class ParcelKey;

class TBFitBoxToText {
public:
    enum eFitOptions : int32 {
        // A single-column frame whose text composes into one line takes that line's width
        // and height.
        kFitSingleLine = 1,
        // An overset frame first grows down to its page's bottom margin, which also becomes
        // its maximum height; without it, to the depth of its spread's pasteboard.
        kFitGrowToPageBottom = 2,
        // Nothing happens unless the frame's text is overset.
        kFitOnlyWhenOverset = 4,
    };

    // The maximum height that stands for none.
    static const PMReal kNoMaximumHeight;

    // Raises the internal error when the frame has no hierarchy.
    TBFitBoxToText(const UIDRef& frame, int32 options, const Transform::TransformOrigin& referencePoint);

    // No checks: the caller keeps the maximum at or above the minimum.
    void SetMaxHeight(const PMReal& height) { fMaxHeight = height; }
    void SetMinHeight(const PMReal& height) { fMinHeight = height; }
    void SetFittingMultiple(const PMReal& multiple) { fFittingMultiple = multiple; }

    // `canFit` 1 when the frame is the last of its story's thread; the code and message of
    // what was missing otherwise (`canFit` then stays 0).
    ErrorCode CanFit(int16& canFit, PMString& message) const;
    // 0 when fitted; otherwise the failure's code and message, the document as it was. With
    // `fits`: 1 when the text is no longer overset at the end.
    ErrorCode Fit(PMString& message, int16* fits = nullptr);
    // Whether text is left that the frame does not show (only the story's final paragraph
    // mark may be left out); `notShown` receives how many characters that is.
    bool16 IsOverset(int32* notShown = nullptr) const;

    // Of the frame's path, in its inner space.
    PMReal GetHeight() const { return GetPathBoundingBox().Height(); }
    PMReal GetWidth() const { return GetPathBoundingBox().Width(); }

private:
    bool16 IsInlineBox(const UIDRef& frame) const;
    UIDRef GetMultiColItem() const;
    Text::VerticalJustification GetVerticalJustification() const;
    void SetVerticalJustification(Text::VerticalJustification justification) const;
    void TurnOffAutomaticFrameSizing(const UIDRef& frame) const;
    void GetTextInsetsForSpline(const UIDRef& frame, PMReal& top, PMReal& bottom, PMReal& left, PMReal& right) const;
    PMReal GetStrokeIntrusion() const;
    bool16 IsSingleColumn() const;
    bool16 IsSingleLine() const;
    PMRect GetPathBoundingBox() const;
    UIDRef GetDocumentUIDRef() const;
    ISpread* QuerySpread() const;
    ITextParcelList* QueryTextParcelListForParcel(IParcel* parcel) const;
    void RecomposeParcelIfNecessary(ITextParcelList* list, const ParcelKey& key) const;
    PMReal GetParcelTextDepth(IParcel* parcel) const;
    PMReal GetMaximumParcelDepth() const;
    PMReal RoundUp(const PMReal& value) const { return value + 0.0005; }
    void ResizeTextBox(const PMReal& width, const PMReal& height) const;
    void ResizeTextBoxVertically(const PMReal& height) const { ResizeTextBox(GetWidth(), height); }
    void ResizeSplineToMaximumParcelDepth() const;
    void ResizeSplineSmallerToNextCandidate() const;
    void SingleLineResizeBox() const;
    void ResizeBoxToPageBottom();
    void ResizeBoxToPasteboardDepth() const;
    void MoveBoxVertically(const PMReal& distance) const;
    void FitByDepth(IAbortableCmdSeq* sequence, PMReal lastGood);

    UIDRef fFrame;
    PMReal fTopInset;
    PMReal fBottomInset;
    PMReal fLeftInset;
    PMReal fRightInset;
    Text::VerticalJustification fSavedJustification = Text::kVJTop;
    PMReal fStrokeIntrusion;
    int32 fOptions;
    bool16 fInline;
    Transform::TransformOrigin fReferencePoint;
    PMReal fMinHeight;
    PMReal fMaxHeight;
    PMReal fFittingMultiple;
};
