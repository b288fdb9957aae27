/*
 * Shortens a text range in place so that it ends before the first 0xFEFF character that carries a
 * table attribute; the start never moves, and the result is kSuccess on every path.
 */
#include "TBTableAttrTextCommandPreProcess.h"

#include "ITBTableAttributeUtils.h"
#include "TBID.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

class TBTableAttrPreProcessProvider : public CServiceProvider {
public:
    explicit TBTableAttrPreProcessProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kTextCommandPreProcessService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBTableAttrTextCommandPreProcess, kTBTableAttrTextCommandPreProcessImpl)
REGISTER_IMPLEMENTATION(TBTableAttrPreProcessProvider, kTBTableAttrPreProcessProviderImpl)

ErrorCode TBTableAttrTextCommandPreProcess::GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                                                  const K2Vector<Text::StoryRange>&, int32)
{
    if (fSuspend > 0 || !model || length <= 0) return kSuccess;
    int32 threadStart = -1;
    const int32 span = model->GetStoryThreadSpan(start, &threadStart);
    // The thread's span counts its closing character, which no range taken out can hold.
    if (start == threadStart && length >= span - 1) return kSuccess;
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) return kSuccess;
    for (int32 at = start; at < start + length; ++at) {
        // A 0xFEFF without a table attribute is ordinary content here and stays in the range.
        if (model->GetChar(at) != 0xFEFF || !attributes->CharacterHasTableAttribute(model, at)) continue;
        // With start 10 and length 8, an attribute character at 14 gives length 4, and one at 10
        // gives length 0.
        length = at - start;
        break;
    }
    return kSuccess;
}
