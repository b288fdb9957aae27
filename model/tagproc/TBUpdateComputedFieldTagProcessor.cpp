/*
 * Swaps the command of one computed field wherever it is placed, in text through ProcessTag and on
 * tagged frames through ProcessAdornedFrame. Both resolve the names held by the marker or tag and
 * read the old command; then, inside one command sequence, they lower the old command's placed
 * count, write the new command and raise its count. Instances that do not match, cannot be
 * resolved or fail are passed over with kTrue.
 */
#include "TBUpdateComputedFieldTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBProjectRecordHelper.h"
#include "TBRuleFieldData.h"

#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

TBUpdateComputedFieldTagProcessor::TBUpdateComputedFieldTagProcessor(ITBProject*, const PMString& fieldName,
                                                                     const PMString& newCommand)
    : fFieldName(fieldName), fNewCommand(newCommand)
{
}

bool16 TBUpdateComputedFieldTagProcessor::ProcessTag(ITextModel* story, int32 start, int32,
                                                     ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story) || !startMarker->IsFieldOrLockedFieldMarker() ||
        startMarker->GetFieldName() != fFieldName)
        return kTrue;
    TBProjectRecordHelper names;
    if (!names.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                          startMarker->GetFieldName(), 0))
        return kTrue;
    PMString oldCommand;
    {
        // The old command has to be read before the marker's data is overwritten below, since the
        // decrement needs it. The block ends the context's life before the story is changed.
        const TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
        oldCommand = context.GetCommand();
    }
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // The count leaves the old command and reaches the new one together with the command.
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (!DecrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(),
                                        oldCommand.IsEmpty() ? nullptr : &oldCommand))
        return kTrue;
    TBRuleFieldData data;
    data.SetCommand(WideString(fNewCommand));
    Utils<ITBTextMarkers> markers;
    if (!markers || markers->SetAdditionalMarkerData(story, start, data.GetAsString()) != kSuccess) return kTrue;
    if (!IncrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &fNewCommand))
        return kTrue;
    // Reached only when all three steps worked. With three instances and counts of 3 for the old
    // command and 0 for the new one, success moves them to 2/1, 1/2 and 0/3; if the second
    // instance fails, its sequence is aborted and the run ends at 1/2.
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBUpdateComputedFieldTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag ||
        (tag->GetType() != ITBPageItemData::kFieldFrame && tag->GetType() != ITBPageItemData::kLockedFieldFrame) ||
        tag->GetFieldName() != fFieldName)
        return kTrue;
    Utils<ITBUtils> utils;
    PMString oldCommand;
    if (!utils) return kTrue;
    // A frame whose command cannot be read counts as having the empty one, whatever the failed
    // call left in the string.
    if (!utils->GetComputedFieldCommand(frame, oldCommand)) oldCommand = PMString();
    TBProjectRecordHelper names;
    if (!names.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return kTrue;
    IDataBase* db = frame.GetDataBase();
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (!DecrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &oldCommand))
        return kTrue;
    utils->SetComputedFieldCommand(frame, fNewCommand);
    if (!IncrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &fNewCommand))
        return kTrue;
    sequence.SetState(kSuccess);
    return kTrue;
}
