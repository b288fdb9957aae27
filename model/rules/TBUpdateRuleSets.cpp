#include "TBUpdateRuleSets.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesUtils.h"
#include "ITBRuleSetFacade.h"
#include "TBID.h"
#include "TBUpdateDocumentStats.h"

#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "base/RangeData.h"
#include "text/TextRange.h"

#include <vector>

namespace {

// The story the text frame shows; UIDRef::gNull for any other item.
UIDRef StoryOfFrame(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) return UIDRef::gNull;
    InterfacePtr<IMultiColumnTextFrame> columns(item.GetDataBase(), frame->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    return columns && columns->GetTextModelUID().IsValid() ? UIDRef(item.GetDataBase(), columns->GetTextModelUID())
                                                           : UIDRef::gNull;
}

}  // namespace

namespace {

// 0 when the story's rule set may be applied again; kTBNoRuleSetErr when it names none;
// kFailure, with the name recorded as missing, when the document does not hold it.
ErrorCode PreFlight(ITextModel* story, const WideString& name, TBUpdateDocumentStats* stats)
{
    if (name.empty()) return kTBNoRuleSetErr;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<ITBFormattingRuleSetMgr> sets(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESETMGR);
    if (!sets) return kFailure;
    if (!sets->SetExists(name)) {
        if (stats) stats->AddMissingRuleSet(name);
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

ErrorCode TBUpdateRuleSets::UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* handled,
                                                      TBUpdateDocumentStats* stats)
{
    if (handled) *handled = kFalse;
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    const WideString name = facade ? facade->GetAppliedRuleSet() : WideString();
    if (const ErrorCode ready = PreFlight(story, name, stats); ready != kSuccess) return ready;
    const RangeData range(start, start + length);
    bool16 changed = kFalse;
    const ErrorCode result = facade->ReApplyRuleSet(&changed, &range, stats);
    if (handled) *handled = changed;
    // A set the story keeps but that was not applied again is no success to report quietly.
    if (result != kSuccess && stats) stats->AddRuleSetNotReapplied(name);
    return result;
}

namespace {

// Re-applies the whole story's rule set, counting it when handled; the first failure's code
// stays in `result`.
void UpdateWholeStoryRuleSet(ITextModel* story, TBUpdateDocumentStats* stats, ErrorCode& result)
{
    bool16 handled = kFalse;
    const ErrorCode status =
        TBUpdateRuleSets::UpdateRuleSetForTextRange(story, 0, story ? story->TotalLength() : 0, &handled, stats);
    if (status == kTBNoRuleSetErr) return;
    if (status != kSuccess) {
        if (result == kSuccess) result = status;
        return;
    }
    if (handled && stats) stats->RuleSetUpdated();
}

}  // namespace

ErrorCode TBUpdateRuleSets::UpdateRuleSetForSplines(const UIDList& items, TBUpdateDocumentStats* stats)
{
    ErrorCode result = kSuccess;
    std::vector<UIDRef> done;
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef story = StoryOfFrame(items.GetRef(i));
        if (story == UIDRef::gNull || std::find(done.begin(), done.end(), story) != done.end()) continue;
        done.push_back(story);
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        UpdateWholeStoryRuleSet(model, stats, result);
    }
    return result;
}

ErrorCode TBUpdateRuleSets::UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return kSuccess;
    ErrorCode result = kSuccess;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(i), IID_ITEXTMODEL);
        if (story) UpdateWholeStoryRuleSet(story, stats, result);
    }
    return result;
}

bool16 TBUpdateRuleSets::IsImpliedRuleSelection(const UIDRef& item, InDesign::TextRange& range)
{
    Utils<ITBFormattingRulesUtils> rules;
    if (!rules) return kFalse;
    int32 start = 0, length = 0;
    InterfacePtr<ITextModel> story(rules->QueryRuleTextRange(item, start, length));
    if (!story) return kFalse;
    range = InDesign::TextRange(story, start, length);
    return kTrue;
}
