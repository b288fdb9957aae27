// ITBRuleSetUtils on the utility boss. Keeps no state.

#include "ITBRuleSetFacade.h"
#include "ITBRuleSetUtils.h"

#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBRuleSetUtils : public CPMUnknown<ITBRuleSetUtils> {
public:
    explicit TBRuleSetUtils(IPMUnknown* boss) : CPMUnknown<ITBRuleSetUtils>(boss) {}

    // Goes from the frame to its text content, from there to the story, and asks the rule-set
    // facade on that story. An empty name stands for a story without an applied rule set, but also
    // for a frame without graphic-frame data, without text content or without a facade, so callers
    // cannot tell these cases apart.
    WideString GetRuleSetAppliedToSpline(const UIDRef& frame) const override
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        if (!data) return WideString();
        InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data->GetTextContentUID(),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        if (!text) return WideString();
        InterfacePtr<ITBRuleSetFacade> facade(text->GetTextModelRef(), IID_ITBRULESETFACADE);
        return facade ? facade->GetAppliedRuleSet() : WideString();
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRuleSetUtils, kTBRuleSetUtilsImpl)
