/*
 * Re-points the field markers and field frames it visits at one given data source and key, without
 * searching for a matching record first. For text, SplitKey separates the leading part of a key
 * from what follows, so that a marker's new key joins the target's leading part with the marker's
 * own remainder. The counts and both markers of a pair change in one sequence that holds only if
 * every step succeeds. A frame is handed to a single command.
 */
#include "TBAdoptSelectionTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

const std::u16string kKeySeparator = u"||";

}  // namespace

TBAdoptSelectionTagProcessor::TBAdoptSelectionTagProcessor(const PMString& dataSource, const PMString& key)
    : fTargetDataSource(dataSource)
{
    PMString rest;
    // Only the leading part of the given key is kept: "B7||blue" leaves "B7", and `rest` is
    // dropped.
    SplitKey(key, fTargetKey, rest);
}

// Cuts at the first separator and leaves the separator in `rest`, so that appending the two parts
// gives the key back. "A12||red" becomes "A12" and "||red"; a key without a separator goes whole
// into `first`.
void TBAdoptSelectionTagProcessor::SplitKey(const PMString& key, PMString& first, PMString& rest) const
{
    const std::u16string& units = key.Units();
    const size_t at = units.find(kKeySeparator);
    if (at == std::u16string::npos) {
        first = key;
        rest = PMString();
    } else {
        first = PMString(std::u16string_view(units).substr(0, at));
        rest = PMString(std::u16string_view(units).substr(at));
    }
    first.SetTranslatable(kFalse);
    rest.SetTranslatable(kFalse);
}

bool16 TBAdoptSelectionTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (startMarker && startMarker->IsFieldOrLockedFieldMarker() && ShouldUpdateTextModel(story))
        AdoptField(story, start, length, startMarker);
    return kTrue;
}

bool16 TBAdoptSelectionTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (tag && (tag->GetType() == ITBPageItemData::kFieldFrame || tag->GetType() == ITBPageItemData::kLockedFieldFrame))
        AdoptField(frame, tag);
    return kTrue;
}

bool16 TBAdoptSelectionTagProcessor::AdoptField(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker) const
{
    // Starts as failed, so that each early return below takes the changes back. Only the end of
    // the method declares success.
    TBAbortableCmdSequenceContext sequence(kFailure);
    PMString first, rest;
    SplitKey(startMarker->GetUniqueIdentifier(), first, rest);
    PMString newKey(fTargetKey);
    // With "B7" as the target, a marker keyed "A12||red" becomes "B7||red", and one keyed "A12"
    // becomes "B7".
    newKey.Append(rest);
    const PMString fieldName = startMarker->GetFieldName();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    TBProjectRecordHelper old;
    // An old name that does not resolve has no count to lower and does not stop the adoption; only
    // a failed decrement does.
    if (old.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), fieldName, 0) &&
        !DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(), nullptr))
        return kFalse;
    Utils<ITBTextMarkers> markers;
    if (!markers) return kFalse;
    // Read before the start marker is rewritten and put back afterwards, so that the data outlasts
    // the change of names.
    const PMString additional = markers->GetAdditionalMarkerData(story, start);
    // A locked field's markers become an ordinary field's.
    if (!markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, fTargetDataSource, newKey,
                                     fieldName, 0, 1) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, fTargetDataSource,
                                     newKey, fieldName, 0, 1))
        return kFalse;
    if (!additional.IsEmpty() && markers->SetAdditionalMarkerData(story, start, additional) != kSuccess)
        return kFalse;
    // A record that is not loaded, or not there, gets the markers but no count.
    TBProjectRecordHelper target;
    if (target.Initialise(fTargetDataSource, newKey, fieldName, 0) &&
        !IncrementPlacedCountViaCommand(db, target.GetProject(), target.GetRecord(), target.GetField(), nullptr))
        return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBAdoptSelectionTagProcessor::AdoptField(const UIDRef& frame, ITBPageItemData* tag) const
{
    // The command moves the placed count from the frame's old record to the new one.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, fTargetDataSource, fTargetKey,
                                                                                tag->GetFieldName(),
                                                                                tag->GetSpiderImport())
                                          : nullptr);
    if (!retag) return kFalse;
    if (commands->ProcessCommand(retag) != kSuccess) {
        // Cleared so that one frame's failure does not spill over into later work; the caller
        // learns of it from kFalse.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}
