#include "TBComputedContent.h"

#include "TBError.h"
#include "TBRuleFieldData.h"
#include "ITBTextMarkers.h"
#include "TBScripts.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

namespace {

const char* const kRuleFieldDataKey = "TBRuleFieldDataKey";

}  // namespace

bool16 TBComputedContent::GetComputedContent(ITextModel* story, int32 index, PMString& command)
{
    if (!story) return kFalse;
    command = Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, index);
    if (command.IsEmpty()) return kTrue;
    TBRuleFieldData data;
    try {
        data.SetFromString(command);
    } catch (const TBError&) {
        // Damaged data names no command; the caller learns it from the result.
        command.clear();
        return kFalse;
    }
    command = PMString(data.GetCommand());
    return kTrue;
}

bool16 TBComputedContent::SetComputedContent(ITextModel* story, int32 index, const PMString& command)
{
    TBRuleFieldData data;
    data.SetCommand(WideString(command));
    Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, index, data.GetAsString());
    return kTrue;
}

int16 TBComputedContent::GetComputedFieldCommand(const UIDRef& item, PMString& command)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    if (!label) return 0;
    TBRuleFieldData data;
    try {
        data.SetFromString(label->GetTag(PMString(kRuleFieldDataKey)));
    } catch (const TBError&) {
        // A label someone else wrote there names no command.
        return 0;
    }
    if (!data.HasCommand()) return 0;
    command = PMString(data.GetCommand());
    return 1;
}

void TBComputedContent::SetComputedFieldCommand(const UIDRef& item, const PMString& command)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!label || !script) return;
    TBRuleFieldData data;
    data.SetCommand(WideString(command));
    TBScripts::SetScriptLabel(script, PMString(kRuleFieldDataKey), data.GetAsString());
}
