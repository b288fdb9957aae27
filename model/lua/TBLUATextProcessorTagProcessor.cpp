/*
 * Rule field data is read from a text marker or from a frame's script label, the Lua blocks in its
 * command are run, and the result goes back to where it came from. ProcessTag and
 * ProcessAdornedFrame differ only in that storage; both leave the decision to RunBlocksOfData and
 * write nothing when it returns kFalse.
 */
#include "TBLUATextProcessorTagProcessor.h"

#include "TBLUACommandProcessor.h"

#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBRuleFieldData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

bool16 TBLUATextProcessorTagProcessor::RunBlocksOfData(const PMString& data, PMString& changed)
{
    if (!fCommandProcessor || data.IsEmpty()) return kFalse;
    TBRuleFieldData fieldData;
    if (!fieldData.SetFromString(data) || !fieldData.HasCommand()) return kFalse;
    PMString command(fieldData.GetCommand().Units());
    // ProcessSubCommmandBlocks works on `command` in place, so this copy is what shows whether a
    // block had any effect. `changed` is set only on the way to kTrue.
    const PMString before = command;
    fCommandProcessor->ProcessSubCommmandBlocks(command);
    if (command == before) return kFalse;
    fieldData.SetCommand(WideString(command));
    changed = fieldData.GetAsString();
    return kTrue;
}

bool16 TBLUATextProcessorTagProcessor::ProcessTag(ITextModel* story, int32 start, int32, ITBTagBoundsAttrData*,
                                                  ITBTagBoundsAttrData*, bool16)
{
    Utils<ITBTextMarkers> markers;
    if (!markers) return kFalse;
    PMString changed;
    if (!RunBlocksOfData(markers->GetAdditionalMarkerData(story, start), changed)) return kFalse;
    markers->SetAdditionalMarkerData(story, start, changed);
    return kTrue;
}

bool16 TBLUATextProcessorTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData*)
{
    InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
    InterfacePtr<IScript> script(frame, IID_ISCRIPT);
    // The label is read through one interface and written through the other, so a frame lacking
    // either is skipped before any block runs.
    if (!label || !script) return kFalse;
    const PMString key("TBRuleFieldDataKey", PMString::kDontTranslateDuringCall);
    PMString changed;
    if (!RunBlocksOfData(label->GetTag(key), changed)) return kFalse;
    Utils<ITBUtils> utils;
    if (utils) utils->SetScriptLabel(script, key, changed);
    return kTrue;
}
