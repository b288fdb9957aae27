// The utility boss's fitting and release service over the pagination's own classes.

#include "ITBFitAndRelease.h"
#include "TBFitBoxToText.h"
#include "TBReleaseAnchoredBoxes.h"

#include "TBError.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBFitAndRelease : public CPMUnknown<ITBFitAndRelease> {
public:
    explicit TBFitAndRelease(IPMUnknown* boss) : CPMUnknown<ITBFitAndRelease>(boss) {}

    ErrorCode FitFrameToText(const UIDRef& frame, int32 options, const Transform::TransformOrigin& referencePoint,
                             const PMReal& minHeight, const PMReal& maxHeight, const PMReal& multiple,
                             PMString& message, int16* fits) override
    {
        // Cleared before anything can fail, so that every early return and a caught error report
        // that the text does not fit.
        if (fits) *fits = 0;
        try {
            TBFitBoxToText fitting(frame, options, referencePoint);
            fitting.SetMinHeight(minHeight);
            // A maximum of 0 or less means no limit: the fitter then keeps its own default,
            // kNoMaximumHeight.
            if (maxHeight > 0.0) fitting.SetMaxHeight(maxHeight);
            fitting.SetFittingMultiple(multiple);
            int16 canFit = 0;
            // A frame that cannot be fitted is no error. The call returns kSuccess with fits still
            // 0, so callers must look at both.
            if (const ErrorCode e = fitting.CanFit(canFit, message); e != kSuccess || !canFit) return e;
            return fitting.Fit(message, fits);
        } catch (const TBError& error) {
            message = error.GetErrorText();
            return error.GetErrorCode();
        }
    }

    ErrorCode ReleaseAnchoredFrames(const UIDRef& textFrame, UIDList& released) override
    {
        TBReleaseAnchoredBoxes release;
        const ErrorCode result = release.ReleaseAnchoredBoxes(textFrame);
        // The list is tied to the text frame's database even when nothing was released or the
        // release failed; it is replaced only by a list that has entries.
        released = UIDList(textFrame.GetDataBase());
        UIDList freed;
        if (result == kSuccess) release.GetReleasedBoxes(freed);
        if (!freed.IsEmpty()) released = freed;
        return result;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFitAndRelease, kTBFitAndReleaseImpl)
