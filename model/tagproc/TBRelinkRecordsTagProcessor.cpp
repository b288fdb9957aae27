#include "TBRelinkRecordsTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBProjectRecordHelper.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// The command the marker at `start` keeps for the field, when it has one.
PMString RelinkCommandAt(ITextModel* story, int32 start, const TBProjectRecordHelper& names)
{
    const TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
    return context.GetCommand();
}

}  // namespace

TBRelinkRecordsTagProcessor::TBRelinkRecordsTagProcessor(const PMString& dataSourceName,
                                                         const TBRefCountedList<ITBRecord>& records)
    : fRecords(records), fDataSourceName(dataSourceName)
{
}

ITBRecord* TBRelinkRecordsTagProcessor::FindNewRecord(const PMString& oldKey)
{
    int32 at = fOldKeys.Location(oldKey);
    if (at < 0) {
        fOldKeys.push_back(oldKey);
        at = fOldKeys.Length() - 1;
    }
    return at < fRecords.Length() ? fRecords.GetAt(static_cast<uint32>(at)) : nullptr;
}

bool16 TBRelinkRecordsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker() || !ShouldUpdateTextModel(story) ||
        IsOnLockedLayer(story, start, length))
        return kTrue;
    AdoptField(story, start, length, startMarker);
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag ||
        (tag->GetType() != ITBPageItemData::kFieldFrame && tag->GetType() != ITBPageItemData::kLockedFieldFrame) ||
        IsOnLockedLayer(frame))
        return kTrue;
    AdoptField(frame, tag);
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::AdoptField(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker)
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    const PMString oldKey = startMarker->GetUniqueIdentifier();
    const PMString fieldName = startMarker->GetFieldName();
    ITBRecord* record = FindNewRecord(oldKey);
    if (!record) return kFalse;
    const PMString newKey = record->GetUniqueIdentifier();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // The count the placement holds is its own data source's, whichever source it goes to.
    TBProjectRecordHelper old;
    if (old.Initialise(startMarker->GetProjectName(), oldKey, fieldName, 0)) {
        const PMString command = RelinkCommandAt(story, start, old);
        if (!DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(),
                                            command.IsEmpty() ? nullptr : &command))
            return kFalse;
    }
    Utils<ITBTextMarkers> markers;
    // A locked field's markers become an ordinary field's.
    if (!markers ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, fDataSourceName, newKey,
                                     fieldName, kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, fDataSourceName,
                                     newKey, fieldName, kFalse, kTrue))
        return kFalse;
    TBProjectRecordHelper target;
    if (target.Initialise(fDataSourceName, newKey, fieldName, 0)) {
        const PMString command = RelinkCommandAt(story, start, target);
        if (!IncrementPlacedCountViaCommand(db, target.GetProject(), target.GetRecord(), target.GetField(),
                                            command.IsEmpty() ? nullptr : &command))
            return kFalse;
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBRelinkRecordsTagProcessor::AdoptField(const UIDRef& frame, ITBPageItemData* tag)
{
    ITBRecord* record = FindNewRecord(tag->GetUniqueIdentifier());
    if (!record) return kFalse;
    // The set-page-item-data command moves the placed count from the old record to the new.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(
                                                frame, fDataSourceName, record->GetUniqueIdentifier(),
                                                tag->GetFieldName(), tag->GetSpiderImport())
                                          : nullptr);
    if (!retag) return kFalse;
    if (CmdUtils::ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}
