// Containers: the top-level frames of a versioned document and what is placed in them, as
// the walk of the tag map registers them, and the lookups of the containers of a frame.

#include "TBVersionContainers.h"

#include "ITBLayoutUtils.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProjectUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBUtils.h"
#include "TBTagProcessor.h"
#include "TBVersionData.h"
#include "TBVersionFamilies.h"
#include "TBVersionFrameBank.h"
#include "TagMapTagProcessor.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <string>

namespace {

// The pagination attribute that places a frame within its slot.
constexpr const char* kPositionAttributeKey = "0x92100kTBPaginationPositionAttributeStringKey";
// The frame's slot under frame-based versioning.
constexpr const char* kSlotTagLabelKey = "TBVersionSlotTag";

PMString Fixed(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The names of the fields placed in an item, its tagged frames first, then the markers of
// each story in text order (the walk meets them from the end), duplicates kept.
class FieldNameCollector : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        if (startMarker && (startMarker->IsFieldMarker() || startMarker->IsFieldSpecifier()))
            fMarkers.push_back({StoryIndex(story), start, startMarker->GetFieldName().GetUTF8String()});
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data) override
    {
        if (data && data->GetType() != ITBPageItemData::kUntagged)
            fFrames.push_back(data->GetFieldName().GetUTF8String());
        return kTrue;
    }
    bool16 MayChangeMarkers() override { return kFalse; }

    std::vector<std::string> Names()
    {
        std::stable_sort(fMarkers.begin(), fMarkers.end(), [](const Marker& a, const Marker& b) {
            return a.fStory != b.fStory ? a.fStory < b.fStory : a.fStart < b.fStart;
        });
        std::vector<std::string> names = fFrames;
        for (const Marker& marker : fMarkers) names.push_back(marker.fName);
        return names;
    }

private:
    struct Marker {
        size_t fStory;
        int32 fStart;
        std::string fName;
    };
    size_t StoryIndex(ITextModel* story)
    {
        const auto found = std::find(fStories.begin(), fStories.end(), story);
        if (found != fStories.end()) return static_cast<size_t>(found - fStories.begin());
        fStories.push_back(story);
        return fStories.size() - 1;
    }

    std::vector<std::string> fFrames;
    std::vector<Marker> fMarkers;
    std::vector<ITextModel*> fStories;
};

}  // namespace

// ---- TBContainerData

TBContainerData::TBContainerData(const UIDRef& frame, const PMString& layerName) : fFrame(frame), fLayerName(layerName)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    PMString value;
    if (attributes && attributes->GetAttribute(PMString(kPositionAttributeKey), value) && !value.IsEmpty()) {
        bool failed = false;
        const int32 position = value.GetAsNumber(&failed);
        if (!failed && position >= 0 && position < 100) fPosition = position;
    }
    VersionFrame named(frame);
    named.ExtractFrameName();
    fFrameName = named.fName;
    fFrameName.SetTranslatable(kFalse);
}

TBContainerData::TBContainerData(const PMString& frameName, const PMString& layerName, int32 position)
    : fFrameName(frameName), fFrame(UIDRef::gNull), fLayerName(layerName), fPosition(position)
{
    fFrameName.SetTranslatable(kFalse);
}

TBContainerData::~TBContainerData()
{
    ReleasePreview();
    fActions.EmptyList();
    fInstances.EmptyList();
}

void TBContainerData::GetFamiliesInside(std::vector<VersionedFieldFamily*>& families) const
{
    for (TBVersionedInstance* instance : fInstances) {
        VersionedFieldFamily* family = instance->fMember ? instance->fMember->fFamily : nullptr;
        if (family && std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
    }
}

// ---- VersionFrame's readable name

void VersionFrame::ExtractFrameName()
{
    const UIDRef& item = fSourceItem;
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!script) return;
    PMString name;
    if (InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL); label)
        name = label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey));
    if (name.IsEmpty())
        if (InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA); data) name = data->GetFieldName();
    Utils<IPageItemTypeUtils> types;
    const bool text = types && types->IsTextFrame(item);
    const bool group = types && types->IsGroup(item);
    if (name.IsEmpty() && (text || group)) {
        // Only the names are wanted: the text utilities' field list would also place every
        // field on its page, composing the story once per field.
        FieldNameCollector collector;
        if (Utils<ITBUtils> utils; utils) utils->DoTagProcessor(UIDList(item), &collector, kFalse);
        std::string joined;
        for (const std::string& each : collector.Names()) {
            if (!joined.empty()) joined += '-';
            joined += each;
        }
        name = Fixed(joined);
    }
    if (name.IsEmpty()) {
        const char* kind = "Frame";
        if (text)
            kind = "Text Frame";
        else if (types && types->IsGraphicFrame(item))
            kind = "Graphic Frame";
        else if (group)
            kind = "Group";
        name = Fixed(std::string(kind) + " [" + std::to_string(item.GetUID().Get()) + "]");
    }
    fName = name;
    fName.SetTranslatable(kFalse);
}

// ---- TBVersionData: containers

bool16 TBVersionData::IsFrameChildOfSpread(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    return parent && InterfacePtr<ISpreadLayer>(parent, IID_ISPREADLAYER) ? kTrue : kFalse;
}

UIDRef TBVersionData::GetTopLevelItem(const UIDRef& item)
{
    UIDRef resolved = item;
    if (Utils<ITBTagUtils> tags; tags) tags->ResolveToChildOfSpread(resolved, kFalse);
    return resolved;
}

UIDRef TBVersionData::GetTopLevelFrameOfStory(ITextModel* story)
{
    UIDList frames(::GetDataBase(story));
    if (!GetThreadedFrames(story, frames) || frames.IsEmpty()) return UIDRef::gNull;
    return GetTopLevelItem(frames.GetRef(0));
}

TBContainerData* TBVersionData::FindContainer(const UIDRef& frame)
{
    // Indexed by frame: a walk registers every placement through here.
    const auto found = fContainerOf.find(frame.GetUID().Get());
    if (found == fContainerOf.end() || found->second->fFrame != frame) return nullptr;
    return found->second;
}

void TBVersionData::AppendContainer(TBContainerData* container)
{
    fContainers.Append(container);
    if (!container->IsPlaceHolder()) fContainerOf.emplace(container->fFrame.GetUID().Get(), container);
}

bool16 TBVersionData::RegisterInstanceInContainer(TBVersionedInstance* instance)
{
    if (!instance) return kFalse;
    if (TBContainerData* container = FindContainer(instance->fContainer)) {
        container->fInstances.Append(instance);
        return kTrue;
    }
    auto* container = new TBContainerData(instance->fContainer, instance->fLayerName);
    container->fInstances.Append(instance);
    AppendContainer(container);
    return kTrue;
}

void TBVersionData::RegisterScriptLabelContainer(const UIDRef& frame)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ITBLayoutUtils> layout;
    if (!hierarchy || !layout) return;
    const PMString layerName = layout->GetLayerName(frame);
    if (layerName.IsEmpty() || !layout->DoesLayerExist(GetDocumentRef(), layerName)) return;
    InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
    const PMString slotTag = label ? label->GetTag(PMString(kSlotTagLabelKey)) : PMString();
    if (slotTag.IsEmpty() || !IsFrameChildOfSpread(frame)) return;
    TBContainerData* container = FindContainer(frame);
    if (!container) {
        container = new TBContainerData(frame, layerName);
        AppendContainer(container);
    }
    container->fSlotTag = slotTag;
}

void TBVersionData::ClearAllInstances()
{
    for (VersionedFieldFamily* family : fFieldFamilies)
        for (VersionedFieldFamilyMember* member : family->fMembers) member->fInstances.EmptyList();
}

void TBVersionData::ClearContainers()
{
    fContainerOf.clear();
    fContainers.EmptyList();
}

void TBVersionData::RefreshErrors()
{
    const UIDRef document = GetDocumentRef();
    InterfacePtr<ITBProjectUtils> projectUtils(fLinkedProject, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    InterfacePtr<IDocument> documentObject(document, IID_IDOCUMENT);
    Utils<ITBUtils> utils;
    if (!documentObject || !utils) {
        // Version data of no document (a command's values) has nothing placed: checking the
        // placements against no document would mark every record of the data source unplaced.
        ClearContainers();
        ClearAllInstances();
        return;
    }
    projectUtils->NewSynchroniseWithDocument(document);
    ClearContainers();
    ClearAllInstances();
    TagMapTagProcessor processor(this);
    utils->DoTagProcessor(documentObject, &processor);
    if (IsFrameBased()) {
        CreatePlaceHolderData();
        RepositionPlaceHoldersBasedOnGrouping();
    }
    AssingActionsToAllContainers();
}
