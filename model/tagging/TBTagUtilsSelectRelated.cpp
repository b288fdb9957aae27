// Selecting the page items related to a selection: every item on the selection's spread
// that carries a field of a record the selection carries, each as its top-level item.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ItemManipulator.h"
#include "TBPageItemIteration.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

// The fields the visited items carry, in visiting order: on tagged frames and in the
// whole story of each text frame.
class TBItemManipulatorX : public ItemManipulator {
public:
    TBItemManipulatorX() : fRuns(TBTagUtils::DocumentRuns()) {}

    bool16 ManipulateItem(IHierarchy* item) override
    {
        const UIDRef ref = ::GetUIDRef(item);
        ITBDocumentRuns::FieldsMet met;
        fRuns->CollectFields(
            [&](ITBTagProcessor* collector) {
                fRuns->ProcessFrames(ref, collector);
                InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
                if (!frame || !frame->GetTextContentUID().IsValid()) return;
                InterfacePtr<IMultiColumnTextFrame> columns(ref.GetDataBase(), frame->GetTextContentUID(),
                                                            IID_IMULTICOLUMNTEXTFRAME);
                InterfacePtr<ITextModel> story(
                    columns ? InterfacePtr<ITextModel>(columns->GetTextModelRef(), IID_ITEXTMODEL)
                            : InterfacePtr<ITextModel>());
                if (story && story->TotalLength() > 1)
                    TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 1, collector,
                                                       TBTextUtils::eAllButTablesInsideFields);
            },
            met);
        for (size_t i = 0; i < met.fFieldNames.size(); ++i) {
            fProjectNames.push_back(met.fProjectNames[i]);
            fKeys.push_back(met.fRecordKeys[i]);
            fFieldNames.push_back(met.fFieldNames[i]);
            fItems.push_back(met.fFrames[i]);
        }
        return kTrue;
    }

    const Utils<ITBDocumentRuns> fRuns;
    K2Vector<PMString> fProjectNames;
    K2Vector<PMString> fKeys;
    K2Vector<PMString> fFieldNames;
    K2Vector<UID> fItems;
};

// The spread the item lies on, or the null reference.
UIDRef SpreadOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY);
    while (at) {
        if (InterfacePtr<ISpread>(at, IID_ISPREAD)) return ::GetUIDRef(at);
        at = InterfacePtr<IHierarchy>(at->QueryParent());
    }
    return UIDRef::gNull;
}

bool SelectionMatch(const TBItemManipulatorX& selection, const PMString& project, const PMString& key)
{
    for (size_t i = 0; i < selection.fKeys.size(); ++i)
        if (selection.fProjectNames[i] == project && selection.fKeys[i] == key) return true;
    return false;
}

void AppendOnce(K2Vector<UID>& list, UID uid)
{
    if (uid.IsValid() && std::find(list.begin(), list.end(), uid) == list.end()) list.push_back(uid);
}

}  // namespace

void TBTagUtils::ResolveToChildOfSpread(UIDRef& item, bool16)
{
    // No item of the stand-in names an owner to follow; both callers pass false.
    for (;;) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
        if (!parent || InterfacePtr<ISpreadLayer>(parent, IID_ISPREADLAYER) || InterfacePtr<ISpread>(parent, IID_ISPREAD))
            return;
        item = ::GetUIDRef(parent);
    }
}

bool16 TBTagUtils::SelectRelated(const UIDList& items)
{
    if (items.IsEmpty()) return kTrue;
    IDataBase* db = items.GetDataBase();
    const UIDRef spread = SpreadOf(items.GetRef(0));
    if (spread == UIDRef::gNull) return kTrue;
    UIDList topLevel(db);
    for (int32 i = 0; i < items.Length(); ++i) {
        UIDRef item = items.GetRef(i);
        ResolveToChildOfSpread(item, kFalse);
        topLevel.Append(item.GetUID());
    }
    TBItemManipulatorX selected;
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(topLevel, selected);
    TBItemManipulatorX everything;
    InterfacePtr<IHierarchy> spreadItems(spread, IID_IHIERARCHY);
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(spreadItems, everything);

    K2Vector<UID> candidates;
    for (int32 i = static_cast<int32>(everything.fKeys.size()) - 1; i >= 0; --i)
        if (SelectionMatch(selected, everything.fProjectNames[i], everything.fKeys[i]))
            AppendOnce(candidates, everything.fItems[i]);
    K2Vector<UID> related;
    for (UID candidate : candidates) {
        UIDRef item(db, candidate);
        ResolveToChildOfSpread(item, kFalse);
        AppendOnce(related, item.GetUID());
    }
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> front(selections ? selections->QueryActiveSelection() : nullptr);
    if (!front || front->GetDataBase() != db || related.empty()) return kTrue;
    UIDList list(db);
    for (UID uid : related) list.Append(uid);
    selections->SelectItems(list);
    return kTrue;
}
