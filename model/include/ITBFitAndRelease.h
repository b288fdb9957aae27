#pragma once
// Fitting a text frame to its text and freeing the frames anchored in a text frame, on the
// utility boss: the pagination's own steps, for the host program and for callers outside
// the pagination subsystem.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBFitAndRelease : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFITANDRELEASE;

    enum eFitOptions : int32 {
        kFitSingleLine = 1,        // a one-column frame of one line takes that line's width too
        kFitGrowToPageBottom = 2,  // an overset frame grows to its page's bottom margin first
        kFitOnlyWhenOverset = 4,   // a frame whose text is not overset is left alone
    };

    // Sizes the text frame to its text, `referencePoint` staying where it is, between
    // `minHeight` and `maxHeight` (0 or less: no maximum), rounded up to a whole `multiple`
    // (0: none). 0 when done; otherwise the failure's code and `message`, the document as it
    // was. `fits` (when given) receives 1 when the frame shows all its text at the end. A
    // frame whose story goes on into another frame is left as it is (0, `fits` 0).
    virtual ErrorCode FitFrameToText(const UIDRef& frame, int32 options,
                                     const Transform::TransformOrigin& referencePoint, const PMReal& minHeight,
                                     const PMReal& maxHeight, const PMReal& multiple, PMString& message,
                                     int16* fits) = 0;
    // The frames anchored in the text frame's story that the frame shows become free page items
    // on its layer where they lie; `released` lists them. One undoable step: 0, or a failure's
    // code with nothing changed (1 for a frame without text).
    virtual ErrorCode ReleaseAnchoredFrames(const UIDRef& textFrame, UIDList& released) = 0;
};
