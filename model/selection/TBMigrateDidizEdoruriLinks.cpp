#include "TBMigrateDidizEdoruriLinks.h"

#include "FieldIterator.h"
#include "IWWCatalogLinkData.h"
#include "IWWCatalogTextUtils.h"
#include "RecordIterator.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRuleData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "text/IItemStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

namespace {

void LogDebug(const char* text)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog(ITBDebugUtils::kLogError, "%s\r\n", text);
}

// A step that failed on one item leaves the host's error code for that item alone.
void ForgetFailure()
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

void TBMigrateDidizEdoruriLinks::MigrateLinks(const UIDRef& document, const PMString& projectName, int16 allLayers)
{
    IDataBase* db = document.GetDataBase();
    if (!db) return;
    // Conversions finished before a reported failure stay; an unforeseen fault takes them
    // all back, as nobody can tell how far it got.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    if (allLayers)
        fActiveLayer = kInvalidUID;
    else
        GetCurrentLayer();
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    const int32 count = stories ? stories->GetUserAccessibleStoryCount() : 0;
    RangeProgressBar progress(PMString("Adopting Smart Catalog Links", PMString::kDontTranslateDuringCall), 0, count);
    try {
        for (int32 i = 0; i < count; ++i) {
            progress.SetPosition(i);
            InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
            if (!story || !ShouldProcessStory(story)) continue;
            ProcessStory_FieldIterator(story, projectName);
            ProcessStory_RecordIterator(story, projectName);
        }
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(db, spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            if (spread) ProcessHierarchy(spread, projectName);
        }
        InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
        for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> master(db, masters->GetNthMasterSpreadUID(i), IID_IHIERARCHY);
            if (master) ProcessHierarchy(master, projectName);
        }
    } catch (const TBError& error) {
        if (error.GetErrorCode() != kCancel) CAlert::ErrorAlert(error.GetErrorText());
    } catch (...) {
        sequence.SetState(kFailure);
        throw TBError(__FILE__, __LINE__);
    }
}

void TBMigrateDidizEdoruriLinks::GetCurrentLayer()
{
    fActiveLayer = kInvalidUID;
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    if (!context) return;
    InterfacePtr<ILayerList> layers(context->GetContextDocumentRef(), IID_ILAYERLIST);
    if (layers) fActiveLayer = layers->GetActiveLayerUID();
}

bool16 TBMigrateDidizEdoruriLinks::IsOnProcessedLayer(IHierarchy* item) const
{
    if (!fActiveLayer.IsValid() || !item) return kTrue;
    InterfacePtr<ISpreadLayer> layer(::GetDataBase(item), item->GetLayerUID(), IID_ISPREADLAYER);
    // Items outside every spread layer (spreads, objects anchored in text) are not held back here.
    return !layer || layer->GetDocLayerUID() == fActiveLayer ? kTrue : kFalse;
}

bool16 TBMigrateDidizEdoruriLinks::ShouldProcessStory(ITextModel* story)
{
    if (!fActiveLayer.IsValid()) return kTrue;
    if (!story) return kFalse;
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) {
        InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(i), IID_IHIERARCHY);
        if (frame && !IsOnProcessedLayer(frame)) return kFalse;
    }
    return kTrue;
}

bool16 TBMigrateDidizEdoruriLinks::AskUserPermission()
{
    if (fAskedUser == 1) return kTrue;
    const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBAdoptDidizEdoruriLinksStringKey"), PMString("Yes"),
                                            PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
    fAskedUser = 1;
    return answer == 1 ? kTrue : kFalse;
}

void TBMigrateDidizEdoruriLinks::AskOrCancel()
{
    if (!AskUserPermission()) throw TBError(kCancel);
}

void TBMigrateDidizEdoruriLinks::ProcessStory_FieldIterator(ITextModel* story, const PMString& projectName)
{
    Utils<IWWCatalogTextUtils> catalogText;
    Utils<ITBTextMarkers> markers;
    if (!story || !catalogText || !markers) return;
    const int32 total = story->TotalLength();
    for (FieldIterator walk(story, AttributeIterator::kBackward); !walk.IsDone();) {
        DataTag tag = *walk.GetDataTag();
        // Advanced before anything changes: the walk goes backward, so nothing done at this
        // tag moves the ones still to come.
        walk.Next();
        WideString key = tag.fLinkData.fKey;
        if (key.empty()) key = tag.GetTableKey();
        if (key.empty()) continue;
        const int32 start = tag.fStart;
        const int32 end = tag.fStart + tag.fLength;
        // Only a link between two zero-width characters has a place for markers; any other
        // keeps the link it has rather than becoming plain text.
        if (end >= total || !TBTextUtils::IsZeroWidthNoBreakChar(story, start) ||
            !TBTextUtils::IsZeroWidthNoBreakChar(story, end))
            continue;
        AskOrCancel();
        TBAbortableCmdSequenceContext item(kFailure);
        if (catalogText->ClearCharacterAttribute(story, start, static_cast<uint32>(tag.fLength),
                                                 kWWCatalogTextLinkAttrBoss) != kSuccess) {
            LogDebug("could not clear WW attribute!");
            ForgetFailure();
            continue;
        }
        const PMString keyText(key);
        const PMString field(tag.fLinkData.fFieldName);
        const bool16 applied =
            markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, keyText, field, 0,
                                        1) &&
            markers->ApplyCharAttribute(story, end, ITBTagBoundsAttrData::eFieldEnd, projectName, keyText, field, 0, 1);
        if (applied && ErrorUtils::PMGetGlobalErrorCode() == kSuccess) {
            item.SetState(kSuccess);
        } else {
            LogDebug("could not mark WW link as a field!");
            ForgetFailure();
        }
    }
}

void TBMigrateDidizEdoruriLinks::ProcessStory_RecordIterator(ITextModel* story, const PMString& projectName)
{
    Utils<IWWCatalogTextUtils> catalogText;
    Utils<ITBRecordMarkerFacade> recordMarkers;
    if (!story || !catalogText || !recordMarkers) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    const UIDRef document(db, db->GetRootUID());
    for (RecordIterator walk(story, AttributeIterator::kBackward); !walk.IsDone();) {
        const RecordDataTag tag = *walk.GetRecordDataTag();
        walk.Next();
        const WWRecordAttrData& record = tag.fRecordData;
        if (record.fKey.empty() || record.fRuleName.empty()) continue;
        // A record the project does not have would get an end marker without a start: such
        // a run keeps its link instead.
        TBProjectRecordHelper found;
        if (!found.Initialise(projectName, PMString(record.fKey), 0) || !found.GetRecord()) continue;
        InterfacePtr<ITBProductGroupWrapperFactory> wrappers(found.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        InterfacePtr<ITBProductGroupWrapper> wrapper(wrappers ? wrappers->QueryWrapperForRecord(found.GetRecord())
                                                              : nullptr);
        if (!wrapper) continue;
        AskOrCancel();
        TBAbortableCmdSequenceContext item(kFailure);
        InterfacePtr<ITBRuleData> rule(CreateOrFindRule(document, record.fRuleName));
        if (!rule) {
            ForgetFailure();
            continue;
        }
        // The end marker first: the run's start is still its first character when the
        // start marker goes in, which then moves the end marker on by one.
        if (catalogText->ClearCharacterAttribute(story, tag.fStart, static_cast<uint32>(tag.fLength),
                                                 kWWCatalogRecordAttrBoss) == kSuccess &&
            recordMarkers->InsertMarkerCharacter(story, tag.fStart + tag.fLength, ITBRecordMarkerAttrData::eEndMarker,
                                                 nullptr, nullptr) == kSuccess &&
            recordMarkers->InsertMarkerCharacter(story, tag.fStart, ITBRecordMarkerAttrData::eStartMarker, wrapper,
                                                 rule) == kSuccess) {
            item.SetState(kSuccess);
        } else {
            LogDebug("could not mark WW record!");
            ForgetFailure();
        }
    }
}

ITBRuleData* TBMigrateDidizEdoruriLinks::CreateOrFindRule(const UIDRef& document, const WideString& ruleName) const
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return nullptr;
    if (ITBRuleData* existing = rules->QueryRuleByName(PMString(ruleName), nullptr, nullptr)) return existing;
    PMString error;
    return rules->QueryNewRule(ruleName, error);
}

void TBMigrateDidizEdoruriLinks::ProcessHierarchy(IHierarchy* item, const PMString& projectName)
{
    if (!item || !IsOnProcessedLayer(item)) return;
    IDataBase* db = ::GetDataBase(item);
    const UIDRef itemRef(db, ::GetUID(item));

    InterfacePtr<IWWCatalogLinkData> link(item, IID_IWWCATALOGLINKDATA);
    WWLinkData record;
    // A link without a key of its own names none for a frame: tagging the frame with an
    // empty key would point it at nothing.
    if (link && link->IsValid() && link->GetDefinition(record) && !record.fKey.empty()) {
        AskOrCancel();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(commands ? commands->QueryTBSetPageItemDataCmd(itemRef, projectName,
                                                                                  PMString(record.fKey),
                                                                                  PMString(record.fFieldName), 0)
                                            : nullptr);
        if (!tag) throw TBError(__FILE__, __LINE__);
        if (commands->ProcessCommand(tag) != kSuccess) ForgetFailure();
    }

    // Objects anchored in a frame's text are no children of the frame: they are reached
    // through the story.
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (frameData && frameData->IsTextFrame()) {
        InterfacePtr<IMultiColumnTextFrame> columns(db, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        if (columns) {
            InterfacePtr<ITextModel> story(columns->GetTextModelRef(), IID_ITEXTMODEL);
            if (!story) throw TBError(__FILE__, __LINE__);
            InterfacePtr<IItemStrand> owned(
                static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
            if (!owned) throw TBError(__FILE__, __LINE__);
            OwnedItemDataList items;
            owned->CollectOwnedItems(0, story->TotalLength() - 1, &items);
            for (const OwnedItemData& ownedItem : items) {
                InterfacePtr<IHierarchy> anchored(db, ownedItem.fUID, IID_IHIERARCHY);
                if (anchored) ProcessHierarchy(anchored, projectName);
            }
        }
    }

    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (child) ProcessHierarchy(child, projectName);
    }
}
