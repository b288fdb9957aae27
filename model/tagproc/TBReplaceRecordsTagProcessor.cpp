#include "TBReplaceRecordsTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

TBReplaceRecordsTagProcessor::TBReplaceRecordsTagProcessor(ITBProject* project, K2Vector<PMString> oldKeys,
                                                           K2Vector<PMString> newKeys)
    : TBReplaceFieldsTagProcessor(project, std::move(oldKeys), std::move(newKeys), kFalse)
{
    for (int32 i = 0; i < fFieldNames.Length(); ++i) fPlaceOfKey.try_emplace(fFieldNames[i].Units(), i);
}

bool16 TBReplaceRecordsTagProcessor::NewKeyFor(const PMString& key, PMString& newKey) const
{
    const auto found = fPlaceOfKey.find(key.Units());
    if (found == fPlaceOfKey.end() || found->second >= fReplacements.Length()) return kFalse;
    newKey = fReplacements[found->second];
    return kTrue;
}

bool16 TBReplaceRecordsTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    PMString newKey;
    if (!startMarker || !ShouldUpdateTextModel(story) || !startMarker->IsFieldMarker() ||
        IsOnLockedLayer(story, start, length) || !NewKeyFor(startMarker->GetUniqueIdentifier(), newKey))
        return kTrue;
    const PMString projectName = startMarker->GetProjectName();
    const PMString fieldName = startMarker->GetFieldName();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    TBAbortableCmdSequenceContext sequence(kFailure);
    TBProjectRecordHelper old;
    if (old.Initialise(projectName, startMarker->GetUniqueIdentifier(), fieldName, 0) &&
        !DecrementPlacedCountViaCommand(db, old.GetProject(), old.GetRecord(), old.GetField(), nullptr))
        return kTrue;
    Utils<ITBTextMarkers> markers;
    if (!markers ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, newKey, fieldName,
                                     kFalse, kTrue) ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, projectName, newKey,
                                     fieldName, kFalse, kTrue))
        return kTrue;
    TBProjectRecordHelper target;
    if (target.Initialise(projectName, newKey, fieldName, 0) &&
        !IncrementPlacedCountViaCommand(db, target.GetProject(), target.GetRecord(), target.GetField(), nullptr))
        return kTrue;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceRecordsTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    PMString newKey;
    if (!tag || tag->GetType() != ITBPageItemData::kFieldFrame || !NewKeyFor(tag->GetUniqueIdentifier(), newKey))
        return kTrue;
    // The set-page-item-data command moves the placed count from the old record to the new.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands
                                     ? commands->QueryTBSetPageItemDataCmd(frame, tag->GetProjectName(), newKey,
                                                                           tag->GetFieldName(), tag->GetSpiderImport())
                                     : nullptr);
    if (retag && CmdUtils::ProcessCommand(retag) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}
