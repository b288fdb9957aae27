/*
 * Carries out the update operations on a text selection or caret. GetSelectionRange turns the
 * selection into an inclusive range covering whole tags, and that range feeds both the tag
 * processors and TextRangeToSplineList, which finds the items showing the text. CanUpdate uses
 * those items to decide whether the command applies. Update runs _Update inside the summary
 * helper; _Update offers the selection to the rule sets first and falls back to
 * _StandardTextUpdate, which walks the fields. Pagination, image download and related field
 * updates follow their walk, because they work on what it collected.
 */
#include "TBTextUpdateSuiteCSB.h"

#include "ITBFormattingRulesUtils.h"
#include "ITBRuleFacade.h"
#include "ITBRuleSetFacade.h"
#include "ITBUpdateRuleSets.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "TBUpdateRelatedFieldsTagProcessor.h"
#include "TBUpdateSummary.h"

#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ITextTarget.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

constexpr int32 kRangeWalk = TBTextUtils::eAllButTablesInsideFields;

bool16 HasRuleSet(ITextModel* story)
{
    InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
    return ruleSet && !ruleSet->GetAppliedRuleSet().empty() ? kTrue : kFalse;
}

bool16 HasAppliedRule(const UIDRef& item)
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    return facade && facade->HasAppliedRule() ? kTrue : kFalse;
}

}  // namespace

ITextModel* TBTextUpdateSuiteCSB::QueryTextModel() const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    return target ? target->QueryTextModel() : nullptr;
}

// The target's range ends one past the last selected character, while first and last both belong
// to the result. Selecting 10 to 15 gives 10 and 14 before tags are considered. The outputs are
// left alone when kFalse is returned.
bool16 TBTextUpdateSuiteCSB::GetSelectionRange(int32& first, int32& last) const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(target ? target->QueryTextModel() : nullptr);
    if (!story) return kFalse;
    const RangeData range = target->GetRange();
    if (range.Length() > 0) {
        last = std::max(range.End() - 1, 0);
        // last moves to the end of its tag before the comparison below. A single selected
        // character that opens a tag therefore already gives a longer range, and the character
        // before it is not added.
        TBTextUtils::MovePositionToEndOfTag(story, last);
        first = range.Start();
        // One selected character takes the one before it too.
        if (first == last) --first;
        // Needed for a single character at the start of the story: 0 to 1 gives first 0, then -1,
        // and is brought back to 0.
        first = std::max(first, 0);
        TBTextUtils::MovePositionToStartOfTag(story, first);
        return kTrue;
    }
    // A caret takes the character on either side, so a tag ending or starting there is reached. A
    // caret at 12 gives 11 and 12; at 0 both ends are 0.
    last = range.End();
    TBTextUtils::MovePositionToEndOfTag(story, last);
    first = std::max(range.Start() - 1, 0);
    TBTextUtils::MovePositionToStartOfTag(story, first);
    return kTrue;
}

ErrorCode TBTextUpdateSuiteCSB::CallTagProcessorForSelection(ITBTagProcessor* processor) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    int32 first = 0, last = 0;
    if (!story || !GetSelectionRange(first, last)) return kFailure;
    TBTextUtils::ProcessTextModelRange(story, first, last, processor, kRangeWalk);
    return kSuccess;
}

// Works in two passes: the first finds the run of frames touching the range, the second turns each
// frame into the item that stands for it. A null story or one without frames gives an empty list.
UIDList TBTextUpdateSuiteCSB::TextRangeToSplineList(ITextModel* story, int32 first, int32 last)
{
    UIDList items(story ? story->GetUIDRef().GetDataBase() : nullptr);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames) return items;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // The frames whose text holds a position of [first, last].
    int32 from = -1, to = -1;
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> frame(db, frames->GetNthFrameUID(i), IID_IMULTICOLUMNTEXTFRAME);
        if (!frame) continue;
        const int32 start = frame->GetTextStart();
        const int32 end = start + frame->GetTextSpan();
        // The range includes last but the frame excludes end, hence the different comparisons. For
        // the range 95 to 120, a frame with positions 0 to 99 and one with 100 to 179 both match;
        // a frame starting at 121 does not.
        if (start <= last && first < end) {
            if (from < 0) from = i;
            to = i;
        }
    }
    if (to < 0) return items;
    Utils<ITBFormattingRulesUtils> rules;
    for (int32 i = from; i <= to; ++i) {
        InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(i), IID_IHIERARCHY);
        // A frame that cannot be resolved ends the list here; the items found before it are still
        // returned.
        if (!column) break;
        InterfacePtr<IHierarchy> spline(column->QueryParent());
        UIDRef holder = rules ? rules->FindRuleSpline(column) : UIDRef::gNull;
        // Outside any rule the frame itself stands for its text.
        if (holder == UIDRef::gNull && spline) holder = ::GetUIDRef(spline);
        if (holder == UIDRef::gNull) break;
        // Several columns can lead to the same holder, and callers should meet it once.
        if (items.Location(holder.GetUID()) < 0) items.Append(holder.GetUID());
    }
    return items;
}

// One item without an applied rule is enough for kFalse. An empty list passes the loop and gives
// kTrue, so a caller that needs a visible selection has to test for that itself, as CanUpdate
// does.
bool16 TBTextUpdateSuiteCSB::HasOnlyRulesSelected() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    int32 first = 0, last = 0;
    if (!story || !GetSelectionRange(first, last)) return kFalse;
    const UIDList items = TextRangeToSplineList(story, first, last);
    for (int32 i = 0; i < items.Length(); ++i)
        if (!HasAppliedRule(items.GetRef(i))) return kFalse;
    return kTrue;
}

// The mirror of HasOnlyRulesSelected, with the same answer for an empty list. For a mixed
// selection both return kFalse.
bool16 TBTextUpdateSuiteCSB::HasOnlyNonRulesSelected() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    int32 first = 0, last = 0;
    if (!story || !GetSelectionRange(first, last)) return kFalse;
    const UIDList items = TextRangeToSplineList(story, first, last);
    for (int32 i = 0; i < items.Length(); ++i)
        if (HasAppliedRule(items.GetRef(i))) return kFalse;
    return kTrue;
}

bool16 TBTextUpdateSuiteCSB::CanUpdate() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) return kFalse;
    // A rule set settles the answer for the whole story, so the frames need not agree in that
    // case.
    if (HasRuleSet(story)) return kTrue;
    // A selection spanning rule frames and plain frames, or shown by no frame, cannot be.
    // Menus ask this on every display: the selection's frames are looked up once.
    int32 first = 0, last = 0;
    if (!GetSelectionRange(first, last)) return kFalse;
    const UIDList items = TextRangeToSplineList(story, first, last);
    if (items.Length() == 0) return kFalse;
    // The first item sets the expected state and the others must match it. Rule, rule passes and
    // so does plain, plain; rule, plain is refused.
    const bool16 ruled = HasAppliedRule(items.GetRef(0));
    for (int32 i = 1; i < items.Length(); ++i)
        if (HasAppliedRule(items.GetRef(i)) != ruled) return kFalse;
    return kTrue;
}

ErrorCode TBTextUpdateSuiteCSB::Update(const K2Vector<PMString>& fieldNames,
                                       eApplyPaginationRulesPrefs paginationRules,
                                       eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const
{
    return TBUpdateSummary::Run(showSummary, [&](TBUpdateDocumentStats* stats) {
        return _Update(fieldNames, paginationRules, formattingRules, stats);
    });
}

// Field names matter only on the standard path; an update handled by a rule set does not use them.
ErrorCode TBTextUpdateSuiteCSB::_Update(const K2Vector<PMString>& fieldNames,
                                        eApplyPaginationRulesPrefs paginationRules,
                                        eApplyFormattingRulesPrefs formattingRules, TBUpdateDocumentStats* stats) const
{
    if (formattingRules != kDontApplyFormattingRules) {
        InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
        InterfacePtr<ITextModel> story(target ? target->QueryTextModel() : nullptr);
        if (!story) return kFailure;
        Utils<ITBUpdateRuleSets> ruleSets;
        if (!ruleSets) return kFailure;
        // The rule sets get the selection as the target reports it, not the widened range used for
        // walking fields. A caret arrives with length 0.
        const RangeData range = target->GetRange();
        bool16 handled = kFalse;
        const ErrorCode result =
            ruleSets->UpdateRuleSetForTextRange(story, range.Start(), range.Length(), &handled, stats);
        // Two outcomes lead on to the field update: no rule set, or success without anything
        // handled. Success with handled set returns kSuccess at once, and any other error is
        // returned before fields are changed.
        const bool16 standard = result == kTBNoRuleSetErr || (result == kSuccess && !handled);
        if (!standard) return result;
    }
    return _StandardTextUpdate(fieldNames, paginationRules, stats);
}

ErrorCode TBTextUpdateSuiteCSB::_StandardTextUpdate(const K2Vector<PMString>& fieldNames,
                                                    eApplyPaginationRulesPrefs paginationRules,
                                                    TBUpdateDocumentStats* stats) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    int32 first = 0, last = 0;
    if (!story || !story->GetUIDRef().GetDataBase() || !GetSelectionRange(first, last)) return kFailure;
    // The story must offer the rule set facade, but it need not have a rule set applied.
    if (!InterfacePtr<ITBRuleSetFacade>(story, IID_ITBRULESETFACADE)) return kFailure;
    TBUpdateDocumentTagProcessor processor(fieldNames, stats);
    processor.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    processor.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    TBTextUtils::ProcessTextModelRange(story, first, last, &processor, kRangeWalk);
    // Runs after the complete range has been walked, so the pagination rules see the updated text.
    if (processor.GetWantToApplyPaginationRules() || processor.GetForceApplyPaginationRules())
        processor.ApplyPaginationRules();
    return kSuccess;
}

ErrorCode TBTextUpdateSuiteCSB::UpdatePanel(K2Vector<PMString>& fieldNames) const
{
    TBUpdateListFromDocumentTagProcessor processor(fieldNames);
    return CallTagProcessorForSelection(&processor);
}

// A single processor sees the whole selection, so the key and the fields that depend on it have to
// lie in the same range. Nothing is updated when there is no story to walk.
ErrorCode TBTextUpdateSuiteCSB::DoVessamarkPriceUpdate() const
{
    TBUpdateRelatedFieldsTagProcessor related;
    if (const ErrorCode result = CallTagProcessorForSelection(&related); result != kSuccess) return result;
    related.UpdateFields();
    return kSuccess;
}

ErrorCode TBTextUpdateSuiteCSB::DownloadImages(int16 flag) const
{
    TBPreUpdateTagProcessor collector;
    // Downloading begins only after the walk has succeeded; without a story its error is returned
    // and nothing is fetched.
    if (const ErrorCode result = CallTagProcessorForSelection(&collector); result != kSuccess) return result;
    collector.DownloadImages(flag);
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBTextUpdateSuiteCSB, kTBTextUpdateSuiteCSBImpl)
