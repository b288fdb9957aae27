/*
 * Sends one tag processor through the selected page items to update their fields, write values
 * back to a list or collect images. The entry points build a processor and give it to
 * ProcessStories for the story text and to ProcessItem for the frames and text on a path; what it
 * gathered is then acted on at the end, as with DownloadImages or ApplyPaginationRules. Update
 * goes through TBUpdateSummary::Run into _Update, which deals with rule sets and rule frames
 * before _RegularFieldUpdate walks the fields. The steps query the layout target anew instead of
 * sharing a list, so the selection has to stay the same during a run.
 */
#include "TBPIUpdateSuiteCSB.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "ITBUpdateRuleSets.h"
#include "TBFrameProcessorManager.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBScriptLabelPositionUpdate.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "TBUpdateRelatedFieldsTagProcessor.h"
#include "TBUpdateSummary.h"

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ILayoutTarget.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <vector>

namespace {

// Shared by every story walk here, so that image collection, field updates and related-field
// updates reach the same tags.
constexpr int32 kWholeStoryWalk = TBTextUtils::eAllButTablesInsideFields;

}  // namespace

// The pointer returned carries a reference that the caller has to release, which is why callers
// put it straight into an InterfacePtr. It is null when this object has no layout target.
ILayoutTarget* TBPIUpdateSuiteCSB::QueryLayoutTarget() const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    return target.forget();
}

// Without a layout target the list is empty and has no database, so a caller must test the
// database before using it.
UIDList TBPIUpdateSuiteCSB::SelectedItems() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    return target ? target->GetItemList() : UIDList();
}

bool16 TBPIUpdateSuiteCSB::CanUpdate() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    return target && !target->GetItemList().IsEmpty() ? kTrue : kFalse;
}

// With a group G holding frames A and B selected next to an item C, the list becomes G, A, B, C.
UIDList TBPIUpdateSuiteCSB::GetCompleteUIDList() const
{
    const UIDList selected = SelectedItems();
    UIDList list(selected.GetDataBase());
    for (int32 i = 0; i < selected.Length(); ++i) GetCompleteUIDList(selected.GetRef(i), list);
    return list;
}

void TBPIUpdateSuiteCSB::GetCompleteUIDList(const UIDRef& item, UIDList& list)
{
    // Only the UID is stored, so the list must belong to the item's database. The item goes in
    // before its hierarchy is looked up: one without a hierarchy is still listed.
    list.Append(item.GetUID());
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i)
        GetCompleteUIDList(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), list);
}

bool16 TBPIUpdateSuiteCSB::IsRuleFrame(const UIDRef& item)
{
    // Having the rule data interface is not enough; a frame counts only once a rule name is stored
    // in it.
    InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
    return data && !data->GetRuleName().empty() ? kTrue : kFalse;
}

// Goes from the spline to its multi-column frame and from there to the text model, all in the
// item's own database. A frame with no text content, such as one holding an image, stops at the
// first step.
UIDRef TBPIUpdateSuiteCSB::StoryFromSpline(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) return UIDRef::gNull;
    InterfacePtr<IMultiColumnTextFrame> columns(item.GetDataBase(), frame->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    if (!columns || !columns->GetTextModelUID().IsValid()) return UIDRef::gNull;
    return UIDRef(item.GetDataBase(), columns->GetTextModelUID());
}

ErrorCode TBPIUpdateSuiteCSB::ProcessStories(ITBTagProcessor* processor) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;
    const UIDList selected = target->GetItemList();
    for (int32 i = 0; i < selected.Length(); ++i) {
        UIDList stories(selected.GetDataBase());
        if (!TBTextUtils::GetStoriesForBox(selected.GetRef(i), stories)) continue;
        // A story shown by two selected frames is walked for each of them.
        for (int32 s = 0; s < stories.Length(); ++s)
            TBTextUtils::ProcessTextModel(stories.GetRef(s), processor, kWholeStoryWalk);
    }
    return kSuccess;
}

// Complements ProcessStories, which covers only story text. A caller that wants everything in an
// item has to run both with the same processor.
void TBPIUpdateSuiteCSB::ProcessItem(const UIDRef& item, ITBTagProcessor* processor)
{
    TBFrameProcessorManager frames(item);
    frames.ProcessFrames(processor);
    TBTextUtils::ProcessTextOnAPath(item, processor);
}

ErrorCode TBPIUpdateSuiteCSB::DownloadImages(int16 flag) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;
    TBPreUpdateTagProcessor collector;
    // Its result needs no test: it fails only without a layout target, and that was ruled out
    // above.
    ProcessStories(&collector);
    const UIDList selected = target->GetItemList();
    for (int32 i = 0; i < selected.Length(); ++i) ProcessItem(selected.GetRef(i), &collector);
    // Comes after both walks, because the collector must have seen the stories and the frames
    // before it fetches anything.
    collector.DownloadImages(flag);
    return kSuccess;
}

ErrorCode TBPIUpdateSuiteCSB::Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                                     eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const
{
    return TBUpdateSummary::Run(showSummary, [&](TBUpdateDocumentStats* stats) {
        return _Update(fieldNames, paginationRules, formattingRules, stats);
    });
}

ErrorCode TBPIUpdateSuiteCSB::_Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                                      eApplyFormattingRulesPrefs formattingRules, TBUpdateDocumentStats* stats) const
{
    // With formatting rules switched off, neither rule sets nor rule frames are looked at, and the
    // run goes straight to the fields.
    if (formattingRules == kDontApplyFormattingRules)
        return _RegularFieldUpdate(fieldNames, paginationRules, kDontApplyFormattingRules, stats);
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;

    Utils<ITBUpdateRuleSets> ruleSets;
    if (!ruleSets) return kFailure;
    const UIDList complete = GetCompleteUIDList();
    bool16 impliedRule = kFalse;
    // Only a lone item without children can be an implied rule selection. A group around a single
    // frame already gives two entries and goes to the spline update instead.
    if (complete.Length() == 1) {
        InDesign::TextRange range;
        if (ruleSets->IsImpliedRuleSelection(complete.GetRef(0), range)) {
            impliedRule = kTrue;
            InterfacePtr<ITextModel> story(range.QueryModel());
            bool16 handled = kFalse;
            const ErrorCode result =
                ruleSets->UpdateRuleSetForTextRange(story, range.Start(), range.Length(), &handled, stats);
            if (result != kSuccess) return result;
            // A handled text range ends the whole run here, without a field update. An implied
            // selection that was not handled goes on to the rule frames, but skips the spline
            // update.
            if (handled) return kSuccess;
        }
    }
    if (!impliedRule) ruleSets->UpdateRuleSetForSplines(complete, stats);

    // Every rule frame in or below the selection is offered once; below one the manager
    // handled, what it placed is its own.
    UIDList working = target->GetItemList();
    IDataBase* db = working.GetDataBase();
    if (db && working.Length() > 0) {
        InterfacePtr<ITBFormattingRulesMgr> manager(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
        if (!manager) return kFailure;
        for (int32 i = 0; i < working.Length(); ++i) {
            const UIDRef item = working.GetRef(i);
            bool16 handled = kFalse;
            if (IsRuleFrame(item)) {
                UIDList one(item);
                PMString error;
                manager->UpdatePageItemIfNecesary(one, handled, error, stats);
            }
            // Stays kFalse for an ordinary item and for a rule frame the manager declined, so the
            // children of both are still visited.
            if (handled) continue;
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            if (!hierarchy) continue;
            for (int32 c = 0; c < hierarchy->GetChildCount(); ++c) working.Append(hierarchy->GetChildUID(c));
        }
    }
    return _RegularFieldUpdate(fieldNames, paginationRules, formattingRules, stats);
}

ErrorCode TBPIUpdateSuiteCSB::_RegularFieldUpdate(const K2Vector<PMString>& fieldNames,
                                                  eApplyPaginationRulesPrefs paginationRules,
                                                  eApplyFormattingRulesPrefs, TBUpdateDocumentStats* stats) const
{
    TBUpdateDocumentTagProcessor processor(fieldNames, stats);
    // At most one of the two flags is set. Any other preference leaves both off, and the
    // pagination step at the end is skipped.
    processor.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    processor.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    // The rule frames were offered to the rules manager before, once each: the field walk
    // leaves them as it finds them, so that none is placed twice in one run.
    processor.SetUpdateRules(kFalse);
    if (const ErrorCode result = ProcessStories(&processor); result != kSuccess) return result;
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;
    const UIDList selected = target->GetItemList();
    for (int32 i = 0; i < selected.Length(); ++i) ProcessItem(selected.GetRef(i), &processor);
    // Pagination comes last, once the processor has been through the stories and the frames.
    if (processor.GetWantToApplyPaginationRules() || processor.GetForceApplyPaginationRules())
        processor.ApplyPaginationRules();
    return kSuccess;
}

ErrorCode TBPIUpdateSuiteCSB::UpdatePanel(K2Vector<PMString>& fieldNames) const
{
    TBUpdateListFromDocumentTagProcessor processor(fieldNames);
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;
    const UIDList selected = target->GetItemList();
    std::vector<UIDRef> ruleSetStories;
    // The other frames are still written back when a rule set cannot be placed again; the
    // answer then says that its story was left as it was.
    ErrorCode ruleSetResult = kSuccess;
    for (int32 i = 0; i < selected.Length(); ++i) {
        const UIDRef item = selected.GetRef(i);
        // An item that shows no text gives UIDRef::gNull here; it then has to come out without a
        // rule set and be processed as a plain item below.
        const UIDRef story = StoryFromSpline(item);
        InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
        if (ruleSet && !ruleSet->GetAppliedRuleSet().empty()) {
            // Its rule set places the story's content: re-applied once, however many of its
            // frames are selected.
            if (std::find(ruleSetStories.begin(), ruleSetStories.end(), story) == ruleSetStories.end()) {
                const ErrorCode result = ruleSet->ReApplyRuleSet(nullptr, nullptr, nullptr);
                // Keeps the first failure, so a later one does not replace it.
                if (result != kSuccess && ruleSetResult == kSuccess) ruleSetResult = result;
                // Recorded after a failure too, so that another selected frame of the same story
                // does not start a second attempt.
                ruleSetStories.push_back(story);
            }
            continue;
        }
        ProcessItem(item, &processor);
        TBScriptLabelPositionUpdate positions;
        positions.ProcessHierarchy(item);
    }
    const ErrorCode written = ProcessStories(&processor);
    // A failed story walk takes precedence over a rule set's failure in the answer.
    return written != kSuccess ? written : ruleSetResult;
}

ErrorCode TBPIUpdateSuiteCSB::DoVessamarkPriceUpdate() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFailure;
    const UIDList selected = target->GetItemList();
    std::vector<UIDRef> handled;
    for (int32 i = 0; i < selected.Length(); ++i) {
        const UIDRef item = selected.GetRef(i);
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        // Items without text are passed over first, so a null story below means a text frame whose
        // story cannot be reached, and that ends the run.
        if (!frame || !frame->GetTextContentUID().IsValid()) continue;
        const UIDRef story = StoryFromSpline(item);
        if (story == UIDRef::gNull) return kFailure;
        // Three selected frames threaded through one story lead to a single walk.
        if (std::find(handled.begin(), handled.end(), story) != handled.end()) continue;
        handled.push_back(story);
        // A new processor for each story keeps the fields found in one from mixing with those of
        // the next. UpdateFields has to follow the walk that fills it.
        TBUpdateRelatedFieldsTagProcessor related;
        TBTextUtils::ProcessTextModel(story, &related, kWholeStoryWalk);
        related.UpdateFields();
    }
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBPIUpdateSuiteCSB, kTBPIUpdateSuiteCSBImpl)
