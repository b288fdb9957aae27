#include "TBComputedContent.h"

#include "TBError.h"
#include "TBRuleFieldData.h"
#include "TBTextMarkers.h"

bool16 TBComputedContent::GetComputedContent(ITextModel* story, int32 index, PMString& command)
{
    if (!story) return kFalse;
    command = TBTextMarkers::GetAdditionalMarkerData(story, index);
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
    TBTextMarkers::SetAdditionalMarkerData(story, index, data.GetAsString());
    return kTrue;
}
