#pragma once
// The rule arranger for callers outside the model, on the utility boss: the frames of a
// placed formatting rule flowed within a rectangle, all moved in one undo step.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBRuleFrameArranger : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEFRAMEARRANGER;

    // The rule's frames that pass `filter` (empty: all, the rule item too; "image*" picture
    // frames; "text*" text frames; anything else a regular expression over their labels),
    // flowed by label from the rectangle's top-left corner in rows ("left-right") or columns
    // (any other direction), hGap and vGap apart, or with `keepOrder` in their visual rows;
    // then the block positioned by `position` (1 top-left to 9 bottom-right) when it fits.
    // False, nothing moved, for a nil rule, no frame, or frames that do not fit.
    virtual bool16 AlignFramesWithin(const UIDRef& rule, const PMString& filter, const PMRect& rect, const PMReal& hGap,
                                     const PMReal& vGap, const PMString& direction, int32 position,
                                     bool16 keepOrder) const = 0;
};
