// The tag toolbox marking up content that is already in a document.

#include "TBTagUtils.h"

#include "ITBCommands.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

// Tags existing content in three ways: marker characters put around a text range, marker
// attributes set on the range's own end characters, and tag data set on page items by command.
// Each way runs inside an abortable sequence whose last state decides whether the changes stay. An
// early return therefore needs no clean-up of its own, but the state must be right before it.
ErrorCode TBTagUtils::CreateTextTag(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                                    const PMString& fieldName, const PMString& key)
{
    TBAbortableCmdSequenceContext sequence(0);
    if (!story) return kSuccess;
    // From here each early return rolls back, even when the end marker is already in and the start
    // marker fails. The null story above leaves with the initial 0, as nothing was changed.
    sequence.SetState(kFailure);
    if (start < 0 || length < 0 || TBTextUtils::RangeContainsTags(story, RangeData(start, start + length)))
        return kFailure;
    // With start 10 and length 5 the end marker goes in at 15 and then the start marker at 10.
    // With length 0 both go in at start, the start marker landing in front of the end marker.
    Utils<ITBTextMarkers> markers;
    // The end marker first, so that the start marker does not shift where it goes.
    if (!markers ||
        !markers->InsertFieldMarker(story, start + length, ITBTagBoundsAttrData::eFieldEnd, projectName, key,
                                    fieldName) ||
        !markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, key, fieldName))
        return kFailure;
    TBProjectRecordHelper names;
    // When the names lead to no record and field, the markers stay, nothing is counted and the
    // call still succeeds.
    if (names.Initialise(projectName, key, fieldName, kFalse)) {
        IDataBase* db = story->GetUIDRef().GetDataBase();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> count(
            commands && db ? commands->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), names.GetProject(),
                                                                      names.GetRecord(), names.GetField(), nullptr)
                           : nullptr);
        if (!count) return kFailure;
        // A placement that was not counted would leave the panel's counts drifting: the
        // markers go again with it.
        if (const ErrorCode counted = CmdUtils::ProcessCommand(count); counted != kSuccess) {
            // The global error is cleared because the caller gets the code as the return value;
            // the state is still kFailure, so the markers are undone.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return counted;
        }
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}

bool16 TBTagUtils::TagPageItem(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                               const PMString& fieldName, const PMString& key)
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    Utils<ITBTextMarkers> markers;
    // An empty range is refused because the end attribute goes on the last character, start +
    // length - 1. With length 1 both attributes are applied to the same character.
    if (!story || !markers || length <= 0) return kFalse;
    // Read before the attributes are applied at this position, so that it can be put back
    // afterwards.
    const PMString kept = markers->GetAdditionalMarkerData(story, start);
    if (!markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, key, fieldName,
                                     kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, projectName, key,
                                     fieldName, kFalse, kTrue))
        return kFalse;
    if (!kept.IsEmpty() && markers->SetAdditionalMarkerData(story, start, kept) != kSuccess) return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

ErrorCode TBTagUtils::TagPageItems(const UIDList& items, const PMString& projectName, const PMString& fieldName,
                                   const PMString& key)
{
    // All the items or none: a failed item takes the ones tagged before it back, and its
    // error is the answer.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    Utils<ITBCommands> commands;
    if (!commands) return kFailure;
    // Both project name and key are needed for a full field link. If either is empty, only the
    // field name is passed on and the other is ignored.
    const bool16 asField = !projectName.IsEmpty() && !key.IsEmpty();
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ICommand> tag(asField
                                       ? commands->QueryTBSetPageItemDataCmd(items.GetRef(i), projectName, key,
                                                                             fieldName, PMString(), int16{0})
                                       : commands->QueryTBSetPageItemDataCmd(items.GetRef(i), fieldName, PMString()));
        // A command that could not be made counts as a failed item, so it also takes back the
        // items before it.
        const ErrorCode result = tag ? CmdUtils::ProcessCommand(tag) : kFailure;
        if (result == kSuccess) continue;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        sequence.SetState(result);
        return result;
    }
    return kSuccess;
}
