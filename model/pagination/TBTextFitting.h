#pragma once
// Scaling a text frame's text to fit the frame: point size (with its leading), then
// horizontal scale, each between limits in percent of the text as it was at the start of
// the fit. The frame is the text-content item carrying the story. Every call keeps its own
// limits and running factors, so fits may nest or follow each other freely.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITextModel;

class TBTextFitting {
public:
    // True when no error occurred, whether or not the text fits in the end; false with the
    // failure's text in `error` (nil accepted). Limits of 100 and 100 leave that quantity as it is.
    static bool16 FitTextToBoxWithConstraints(const UIDRef& textFrame, const PMReal& minSize, const PMReal& maxSize,
                                              const PMReal& minHScale, const PMReal& maxHScale, PMString* error);

    // Each run's point size and leading times `factor` over [start, start + length) of
    // `story`; automatic leading stays automatic. Throws TBError when it cannot apply.
    static bool16 AdjustPointSize(ITextModel* story, int32 start, int32 length, const PMReal& factor);
    // Each run's horizontal scale times `factor` (100 % where the run has none).
    static bool16 AdjustHorizontalScale(ITextModel* story, int32 start, int32 length, const PMReal& factor);
};
