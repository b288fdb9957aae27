#include "TBAdjustPlaceCountProcessor.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBPageItemData.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBPasteWarningIdler.h"
#include "TBPreferences.h"
#include "TBProjectRecordHelper.h"
#include "TBRuleFieldData.h"
#include "TBUntranslatable.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Utils.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"

namespace {

// A tabular cell's placed status is kept under its marker's command, as the document check
// counts it, not under the whole packed data the marker carries: its revision and source
// data change with every placement and would name another cell.
PMString CommandOf(const PMString& markerData)
{
    if (markerData.IsEmpty()) return PMString();
    TBRuleFieldData data;
    try {
        if (!data.SetFromString(markerData) || !data.HasCommand()) return PMString();
    } catch (const TBError&) {
        return PMString();
    }
    return Untranslatable(PMString(data.GetCommand()));
}

}  // namespace

TBAdjustPlaceCountProcessor::TBAdjustPlaceCountProcessor(eProcessorType type) : fType(type) {}

TBAdjustPlaceCountProcessor::~TBAdjustPlaceCountProcessor()
{
    ExecuteCommand();
}

ErrorCode TBAdjustPlaceCountProcessor::ExecuteCommand()
{
    if (fExecuted || !fCommand || fAdjusted == 0) return fResult;
    fExecuted = kTrue;
    Utils<ITBCommands> commands;
    fResult = commands ? commands->ProcessCommand(fCommand) : kFailure;
    if (fResult != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (Utils<ITBDebugUtils> log; log)
            log->SuperLog(ITBDebugUtils::kLogError, "Placed counts of %d fields could not be %s (error %d)\n",
                          static_cast<int>(fAdjusted), fType == kIncrement ? "raised" : "lowered",
                          static_cast<int>(fResult));
    }
    return fResult;
}

void TBAdjustPlaceCountProcessor::Add(IDataBase* db, const PMString& projectName, const PMString& key,
                                      const PMString& fieldName, const PMString& text)
{
    if (!db || !TBPreferences::IsTaggingAndTracking()) return;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0)) return;
    const PMString* command = text.IsEmpty() ? nullptr : &text;
    if (fCommand) {
        InterfacePtr<ITBPlacedCountCmdData> data(fCommand, IID_ITBPLACEDCOUNTCMDDATA);
        if (!data) return;
        data->Add(helper.GetProject(), helper.GetRecord(), helper.GetField(), command);
    } else {
        // The first field makes the command, for its document.
        Utils<ITBCommands> commands;
        if (!commands) return;
        const UIDRef document(db, db->GetRootUID());
        fCommand.reset(fType == kIncrement
                           ? commands->QueryTBIncrementPlacedCountCmd(document, helper.GetProject(),
                                                                      helper.GetRecord(), helper.GetField(), command)
                           : commands->QueryTBDecrementPlacedCountCmd(document, helper.GetProject(),
                                                                      helper.GetRecord(), helper.GetField(), command));
        if (!fCommand) return;
    }
    ++fAdjusted;
}

bool16 TBAdjustPlaceCountProcessor::ProcessTag(ITextModel* story, int32, int32, ITBTagBoundsAttrData* startMarker,
                                               ITBTagBoundsAttrData*, bool16 insideRange)
{
    // A tag reaching out of the range was counted with the text it was placed in, or will be.
    if (!story || !startMarker || !insideRange || startMarker->GetUniqueIdentifier().IsEmpty()) return kTrue;
    // The paste warning counts copied fields whether or not their counts are tracked.
    if (TBPasteWarningIdler::fIsOperative && startMarker->IsFieldMarker()) ++TBPasteWarningIdler::gGlobalTagCopyCount;
    // The walk hands over a copy of the start marker, additional data included.
    InterfacePtr<ITextAttrString> data(startMarker, IID_ITEXTATTRSTRING);
    const PMString text = CommandOf(data ? data->Get() : PMString());
    Add(story->GetUIDRef().GetDataBase(), startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
        startMarker->GetFieldName(), text);
    return kTrue;
}

// A story tagged as a whole is placed with its frame, not with its text.
bool16 TBAdjustPlaceCountProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

bool16 TBAdjustPlaceCountProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data || data->GetUniqueIdentifier().IsEmpty()) return kTrue;
    if (TBPasteWarningIdler::fIsOperative && data->GetType() == ITBPageItemData::kFieldFrame)
        ++TBPasteWarningIdler::gGlobalTagCopyCount;
    PMString text;
    Utils<ITBUtils> utilities;
    if (utilities) utilities->GetComputedFieldCommand(frame, text);
    Add(frame.GetDataBase(), data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), text);
    return kTrue;
}
