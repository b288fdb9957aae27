#pragma once
// Scaling a text frame's text to fit the frame: point size, then horizontal scale, each
// between limits in percent of the text as placed. It comes with the merged documents' text
// fitting; until then it fails, named.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class TBTextFitting {
public:
    // True when the text was fitted; false with the failure's text in `error` (nil accepted).
    static bool16 FitTextToBoxWithConstraints(const UIDRef& textFrame, const PMReal& minSize, const PMReal& maxSize,
                                              const PMReal& minHScale, const PMReal& maxHScale, PMString* error);
};
