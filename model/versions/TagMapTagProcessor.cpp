/*
 * Two routes lead into Register: ProcessTag brings field markers in text with their story,
 * ProcessAdornedFrame brings tagged frames with their item data. Register turns away other data
 * sources and records outside the loaded versions, and counts what the family member accepts.
 * Layer answers are kept by story UID alone for the life of the processor, so one processor serves
 * one document, whose layers must stay as they are during the walk.
 */
#include "TagMapTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBVersionData.h"
#include "TBVersionFamilies.h"

#include "base/UID.h"
#include "text/ITextModel.h"

bool16 TagMapTagProcessor::Register(const PMString& projectName, const PMString& key, const PMString& fieldName,
                                    const PMString& layerName, ITBTagBoundsAttrData* tag, ITBPageItemData* item,
                                    ITextModel* story)
{
    if (projectName != fData->GetDataSourceName()) return kFalse;
    VersionedFieldFamilyMember* member = fData->Find(key, fieldName, kTrue);
    // Find answers only for records that pass the versions filter.
    if (!member || !fData->FindVersionRecord(member->GetRecord())) return kFalse;
    // A placement the member refuses is not counted, so CountRegistered can be lower than the
    // number of markers met.
    if (!member->RegisterPlacedField(*fData, member->GetKey(), layerName, tag, item, story)) return kFalse;
    ++fRegistered;
    return kTrue;
}

const TagMapTagProcessor::StoryLayer& TagMapTagProcessor::LayerOfStory(ITextModel* story)
{
    const uint32 uid = story->GetUIDRef().GetUID().Get();
    if (const auto found = fStoryLayers.find(uid); found != fStoryLayers.end()) return found->second;
    StoryLayer layer;
    // With frames on layers A, A and B, the first sets the name, the second matches and the third
    // clears fUniform, which ends the loop. A story without frames stays non-uniform.
    UIDList frames(story->GetUIDRef().GetDataBase());
    if (fData->GetThreadedFrames(story, frames) && !frames.IsEmpty()) {
        layer.fUniform = true;
        for (int32 i = 0; i < frames.Length() && layer.fUniform; ++i) {
            const UIDRef frame = frames.GetRef(i);
            const PMString name = GetLayerName(frame);
            if (!TBVersionData::IsFrameChildOfSpread(frame) || (i > 0 && name != layer.fName)) layer.fUniform = false;
            layer.fName = name;
            if (IsOnLockedLayer(frame)) layer.fLocked = kTrue;
        }
    }
    // References to elements of an unordered_map survive later insertions, so the caller may keep
    // this one while other stories are added.
    return fStoryLayers.emplace(uid, layer).first->second;
}

bool16 TagMapTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                                      ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story) || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;
    const StoryLayer& layer = LayerOfStory(story);
    // The cached lock counts only for a uniform story; otherwise the marker's own range is asked.
    if (layer.fUniform ? layer.fLocked : IsOnLockedLayer(story, start, length)) return kTrue;
    Register(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(),
             layer.fUniform ? layer.fName : GetLayerName(story, start, length), startMarker, nullptr, story);
    return kTrue;
}

bool16 TagMapTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data) return kFalse;
    const ITBPageItemData::eType type = data->GetType();
    if (IsOnLockedLayer(frame)) return kTrue;
    if (type != ITBPageItemData::kFieldFrame && type != ITBPageItemData::kLockedFieldFrame) return kTrue;
    Register(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), GetLayerName(frame), nullptr,
             data, nullptr);
    return kTrue;
}

bool16 TagMapTagProcessor::ProcessAllFrame(const UIDRef& item)
{
    if (fData->IsFrameBased()) fData->RegisterScriptLabelContainer(item);
    return kTrue;
}
