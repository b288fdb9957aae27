#include "TBFrameProcessorManager.h"

#include "TBTextUtils.h"

#include "ITBErrorUtils.h"
#include "ITBPageItemData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTagProcessor.h"

#include "database/IDataBase.h"
#include "layout/IAppearanceList.h"
#include "layout/IDocument.h"
#include "layout/IFormField.h"
#include "layout/IGraphicFrameData.h"
#include "layout/ITextOnPathData.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "user/CAlert.h"

#include <unordered_set>
#include <vector>

namespace {

// Shows another state of a multi-state object for the time being and the state that was
// active again when it goes, also when the walk under it throws. The switch is a look
// behind the scenes: no journal entry, no change to the document.
class TemporaryState {
public:
    TemporaryState(IAppearanceList* states, UID state) : fStates(states), fActive(states->GetActiveStateUID())
    {
        fStates->SetActiveState(state, kTrue);
    }
    ~TemporaryState() { fStates->SetActiveState(fActive, kTrue); }
    TemporaryState(const TemporaryState&) = delete;
    TemporaryState& operator=(const TemporaryState&) = delete;

private:
    IAppearanceList* fStates;
    UID fActive;
};

}  // namespace

TBFrameProcessorManager::TBFrameProcessorManager(const UIDRef& target) : fItems(target.GetDataBase())
{
    InterfacePtr<IDocument> document(target, IID_IDOCUMENT);
    if (document) {
        GetAllFramesForDocument(target, nullptr);
        return;
    }
    WalkHierarchy(target.GetUID(), nullptr);
}

TBFrameProcessorManager::TBFrameProcessorManager(const UIDList& items) : fItems(items) {}

void TBFrameProcessorManager::GetAllFramesForDocument(const UIDRef& document, UIDList* leaveOut)
{
    fItems = UIDList(document.GetDataBase());
    // One set for every spread: an item met under two of them is damage as much as a loop.
    std::unordered_set<uint32> walked;
    bool damaged = false;
    if (InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST); spreads) {
        for (int32 i = 0; i < spreads->GetSpreadCount(); ++i)
            damaged |= Walk(spreads->GetNthSpreadUID(i), leaveOut, walked);
    }
    if (InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST); masters) {
        for (int32 i = 0; i < masters->GetMasterSpreadCount(); ++i)
            damaged |= Walk(masters->GetNthMasterSpreadUID(i), leaveOut, walked);
    }
    if (damaged) ReportDamage();
}

void TBFrameProcessorManager::WalkHierarchy(UID item, UIDList* leaveOut)
{
    std::unordered_set<uint32> walked;
    if (Walk(item, leaveOut, walked)) ReportDamage();
}

// A stored document's tree is whatever its file says: it may go round in a loop or be deeper
// than any stack, so the walk keeps its own stack and passes no item twice.
bool TBFrameProcessorManager::Walk(UID top, UIDList* leaveOut, std::unordered_set<uint32>& walked)
{
    bool damaged = false;
    std::vector<UID> pending{top};
    std::vector<UID> children;
    while (!pending.empty()) {
        const UID item = pending.back();
        pending.pop_back();
        if (leaveOut && leaveOut->Location(item) >= 0) continue;
        if (!walked.insert(item.Get()).second) {
            damaged = true;
            continue;
        }
        fItems.Append(item);
        children.clear();
        AppendChildren(item, children);
        // Taken from the back: the first child is walked next.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return damaged;
}

// Told to the user rather than to the callers: every walk over a document goes through here,
// and each goes on over the items it met once.
void TBFrameProcessorManager::ReportDamage() const
{
    IDataBase* db = fItems.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    const PMString name = document ? document->GetName() : PMString();
    Utils<ITBErrorUtils> errors;
    if (!errors) return;
    PMString message;
    errors->GetErrorString(kTBDocumentItemLoopErr, message, &name);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

void TBFrameProcessorManager::AppendChildren(UID item, std::vector<UID>& children) const
{
    IDataBase* db = fItems.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(db, item, IID_IHIERARCHY);
    if (!hierarchy) return;
    if (InterfacePtr<IAppearanceList> states(db, item, IID_IAPPEARANCELIST); states && states->GetStateCount() > 1) {
        const UID active = states->GetActiveStateUID();
        for (int32 i = 0; i < states->GetStateCount(); ++i) {
            const UID state = states->GetNthStateUID(i);
            if (state == active) continue;
            TemporaryState shown(states, state);
            AppendChildren(hierarchy, children);
        }
    }
    AppendChildren(hierarchy, children);
}

void TBFrameProcessorManager::AppendChildren(IHierarchy* hierarchy, std::vector<UID>& children)
{
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
}

void TBFrameProcessorManager::ProcessFrames(ITBTagProcessor* processor) const
{
    if (!processor) return;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        const UIDRef item = fItems.GetRef(i);
        if (InterfacePtr<ITBRuleFacade> rule(item, IID_ITBRULEFACADE); rule && rule->HasAppliedRule()) {
            // A rule box whose rule data is missing has nothing to hand over; the items after
            // it are still walked.
            InterfacePtr<ITBRulePersistData> ruleData(item, IID_ITBRULEPERSISTDATA);
            if (!ruleData) continue;
            if (processor->ProcessRuleBox(item, ruleData) == 1) continue;
        }
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        if (!data) continue;
        processor->ProcessAllFrame(item);
        if (InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL); label)
            processor->ProcessScriptLabelFrame(item, label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)));
        if (InterfacePtr<IFormField> formField(item, IID_IFORMFIELD); formField)
            processor->ProcessFormField(item, formField);
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        if (!frame) continue;
        if (frame->GetTextContentUID() != kInvalidUID) {
            // A text frame's text is the story walk's; the frame itself is never adorned here.
            // Text set along the item's path is walked with the same processor.
            if (InterfacePtr<ITextOnPathData> onPath(item, IID_ITEXTONPATHDATA);
                onPath && onPath->GetTOPFrameUID() != kInvalidUID)
                TBTextUtils::ProcessTextOnAPath(item, processor);
            else
                processor->ProcessUnadornedFrame(item);
            continue;
        }
        if (data->GetType() != ITBPageItemData::kUntagged)
            processor->ProcessAdornedFrame(item, data);
        else
            processor->ProcessUnadornedFrame(item);
    }
}
