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

#include <functional>

TBReplaceRecordsTagProcessor::TBReplaceRecordsTagProcessor(ITBProject* project, K2Vector<PMString> oldKeys,
                                                           K2Vector<PMString> newKeys)
    : TBReplaceFieldsTagProcessor(project, std::move(oldKeys), std::move(newKeys), kFalse)
{
    size_t capacity = 16;
    while (capacity < static_cast<size_t>(fFieldNames.Length()) * 2) capacity *= 2;
    fPlaceOfKey.resize(capacity);
    const size_t mask = capacity - 1;
    for (int32 i = 0; i < fFieldNames.Length(); ++i) {
        const std::u16string& key = fFieldNames[i].Units();
        const size_t hash = std::hash<std::u16string>()(key);
        size_t slot = hash & mask;
        while (fPlaceOfKey[slot].fPlace >= 0 &&
               !(fPlaceOfKey[slot].fHash == hash && fFieldNames[fPlaceOfKey[slot].fPlace].Units() == key))
            slot = (slot + 1) & mask;
        // A key listed twice keeps its first place.
        if (fPlaceOfKey[slot].fPlace < 0) fPlaceOfKey[slot] = KeyPlace{hash, i};
    }
}

bool16 TBReplaceRecordsTagProcessor::NewKeyFor(const PMString& key, PMString& newKey) const
{
    const size_t hash = std::hash<std::u16string>()(key.Units());
    const size_t mask = fPlaceOfKey.size() - 1;
    for (size_t slot = hash & mask; fPlaceOfKey[slot].fPlace >= 0; slot = (slot + 1) & mask) {
        const KeyPlace& place = fPlaceOfKey[slot];
        if (place.fHash != hash || !(fFieldNames[place.fPlace].Units() == key.Units())) continue;
        if (place.fPlace >= fReplacements.Length()) return kFalse;
        newKey = fReplacements[place.fPlace];
        return kTrue;
    }
    return kFalse;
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
