#include "TBPageItemIteration.h"

#include "ITBGraphicFrameUtils.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagProcessorRuns.h"
#include "TBError.h"

#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <utility>
#include <vector>

namespace {

// What the anchored pass needs of a frame with text: its own multi-column item, the
// story's owned items and the map from a text index to the column that shows it.
struct AnchoredPass {
    UID fTextFrame;
    IDataBase* fDataBase = nullptr;
    OwnedItemDataList fOwned;
    InterfacePtr<IFrameListCompanion> fCompanion;
};

// False when the item is no frame with text, or its text frame shows no story.
bool PrepareAnchoredPass(IHierarchy* item, AnchoredPass& pass)
{
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return false;
    pass.fDataBase = ::GetDataBase(item);
    pass.fTextFrame = frameData->GetTextContentUID();
    InterfacePtr<IMultiColumnTextFrame> textFrame(pass.fDataBase, pass.fTextFrame, IID_IMULTICOLUMNTEXTFRAME);
    if (!textFrame) throw TBError(__FILE__, __LINE__);
    // Every text frame that shows part of a story belongs to it: that is the state asked.
    if (textFrame->GetTextModelUID() == kInvalidUID) return false;
    InterfacePtr<ITextModel> story(textFrame->GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    InterfacePtr<IFrameListCompanion> companion(frames, IID_IFRAMELISTCOMPANION);
    if (!frames || !strand || !companion) throw TBError(__FILE__, __LINE__);
    strand->CollectOwnedItems(0, story->TotalLength() - 1, &pass.fOwned);
    pass.fCompanion = std::move(companion);
    return true;
}

// Whether the anchor character of an owned item lies in a column of the pass's own frame.
bool ShownByOwnFrame(const AnchoredPass& pass, int32 at)
{
    const UID column = pass.fCompanion->GetColumnUID(at);
    if (column == kInvalidUID) return false;
    InterfacePtr<IHierarchy> columnHierarchy(pass.fDataBase, column, IID_IHIERARCHY);
    if (!columnHierarchy) return false;
    InterfacePtr<IMultiColumnTextFrame> owner(pass.fDataBase, columnHierarchy->GetParentUID(),
                                              IID_IMULTICOLUMNTEXTFRAME);
    return owner && columnHierarchy->GetParentUID() == pass.fTextFrame;
}

// Anchored and inline objects hang below the text column that shows their anchor; the
// anchored pass of their frame reaches them, so the child pass must not reach them again.
bool IsOwnedByText(IHierarchy* child)
{
    return InterfacePtr<IOwnedItem>(child, IID_IOWNEDITEM) != nullptr;
}

// The items inside `item` in walk order, each handed to `walk` until it answers other than
// `goOn`: first the anchored objects of its text, then its children.
template <typename Code, typename Walk>
Code WalkInside(IHierarchy* item, Code goOn, Walk walk)
{
    AnchoredPass pass;
    if (PrepareAnchoredPass(item, pass)) {
        for (const OwnedItemData& owned : pass.fOwned) {
            InterfacePtr<IHierarchy> ownedItem(pass.fDataBase, owned.fUID, IID_IHIERARCHY);
            if (!ownedItem || !ShownByOwnFrame(pass, owned.fAt)) continue;
            const Code code = walk(ownedItem.get());
            if (code != goOn) return code;
        }
    }
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (!child || IsOwnedByText(child.get())) continue;
        const Code code = walk(child.get());
        if (code != goOn) return code;
    }
    return goOn;
}


// Whether the record of a field can be reached: its data source is open and holds it.
bool RecordReachable(const PMString& dataSourceName, const PMString& key)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProject> dataSource(manager ? manager->QueryProjectByName(dataSourceName, 0) : nullptr);
    return dataSource && dataSource->FindRecord(key);
}

}  // namespace

bool16 TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item, ItemManipulator& manipulator)
{
    if (!manipulator.ManipulateItem(item)) return kFalse;
    return WalkInside<bool16>(item, kTrue, [&manipulator](IHierarchy* inside) {
        return ForEachItemIncGroupsAndAnchoredItems(inside, manipulator);
    });
}

bool16 TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, ItemManipulator& manipulator)
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        if (!item) continue;
        if (!ForEachItemIncGroupsAndAnchoredItems(item.get(), manipulator)) return kFalse;
    }
    return kTrue;
}

int32 TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item, TBItemManipulator& manipulator)
{
    const int32 code = manipulator.ManipulateCode(item);
    if (code != TBItemManipulator::kGoOn) return code;
    return WalkInside<int32>(item, TBItemManipulator::kGoOn, [&manipulator](IHierarchy* inside) {
        return ForEachItemIncGroupsAndAnchoredItems(inside, manipulator);
    });
}

bool16 TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, TBItemManipulator& manipulator)
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        if (!item) continue;
        if (ForEachItemIncGroupsAndAnchoredItems(item.get(), manipulator) == TBItemManipulator::kStop) return kFalse;
    }
    return kTrue;
}

void TBPageItemIteration::GetTextModels(const UIDList& frames, UIDList& stories)
{
    stories = UIDList(frames.GetDataBase());
    for (int32 i = 0; i < frames.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frameData(frames.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!frameData || frameData->GetTextContentUID() == kInvalidUID) continue;
        InterfacePtr<IMultiColumnTextFrame> textFrame(frames.GetDataBase(), frameData->GetTextContentUID(),
                                                      IID_IMULTICOLUMNTEXTFRAME);
        if (!textFrame) continue;
        const UID story = textFrame->GetTextModelUID();
        if (story == kInvalidUID) return;
        if (stories.Location(story) < 0) stories.Append(story);
    }
}

bool16 TBPageItemIteration::FindUniqueKeys(K2Vector<PMString>& keys, IHierarchy* item)
{
    keys.clear();
    if (!item) return kTrue;
    Utils<ITBTagProcessorRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    ITBTagProcessorRuns::FieldSources fields;
    runs->CollectFieldSources(item, fields);
    for (const auto& [dataSourceName, key] : fields) {
        if (RecordReachable(dataSourceName, key)) keys.push_back(key);
    }
    return kTrue;
}

void TBPageItemIteration::GetOutermostGroup(UIDRef& item)
{
    Utils<ITBGraphicFrameUtils> graphics;
    if (!graphics) throw TBError(__FILE__, __LINE__);
    graphics->GetOutermostGroup(item);
}
