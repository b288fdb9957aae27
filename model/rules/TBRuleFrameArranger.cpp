// The rule arranger on the utility boss (ITBRuleFrameArranger).

#include "ITBRuleFrameArranger.h"
#include "TBFormattingRuleManipulator.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

// Keeps nothing between calls: each call fills a fresh manipulator with the rule's child frames,
// gathered under the filter, and has that manipulator lay them out in the rectangle.
class TBRuleFrameArranger : public CPMUnknown<ITBRuleFrameArranger> {
public:
    explicit TBRuleFrameArranger(IPMUnknown* boss) : CPMUnknown<ITBRuleFrameArranger>(boss) {}

    bool16 AlignFramesWithin(const UIDRef& rule, const PMString& filter, const PMRect& rect, const PMReal& hGap,
                             const PMReal& vGap, const PMString& direction, int32 position,
                             bool16 keepOrder) const override
    {
        TBFormattingRuleManipulator arranger;
        // A failed search and one that finds no frames both end in kFalse before AlignWithin is
        // reached.
        if (!arranger.GetGroupChildFrames(rule, kFalse, filter) || arranger.GetFrameCount() == 0) return kFalse;
        return arranger.AlignWithin(rect, hGap, vGap, direction.GetUTF8String(), position, keepOrder);
    }
};

REGISTER_IMPLEMENTATION(TBRuleFrameArranger, kTBRuleFrameArrangerImpl)
