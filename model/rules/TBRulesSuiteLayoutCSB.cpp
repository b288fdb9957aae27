/*
 * Carries out the rules operations on selected layout frames, reading the selection afresh from
 * the layout target in each call. Two paths lead from there: frames with ITBRulePersistData may
 * hold a placed rule themselves, while text frames lead through ForEachTextFrame to a story and
 * the rule set applied to it. The tests only read names and locks; the actions hand the changes to
 * the rules manager, the facades or commands. Updating and putting back go on after a failed item
 * and collect results through Note, whereas applying a rule or a rule set stops at the first
 * failure.
 */
#include "TBRulesSuiteLayoutCSB.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "TBRuleSetFacade.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ILayoutTarget.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

enum class Walk { kGoOn, kStop };

// The selected text frames in selection order with their stories, the stories' rule-set
// facades and the text each frame shows; frames that are no text frames are passed over.
// A frame without graphic-frame data, a text frame without story and a story without
// rule-set facade end the walk, as `visit` answering kStop does.
template <class Visit>
void ForEachTextFrame(const UIDList& frames, Visit&& visit)
{
    for (int32 i = 0; i < frames.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> data(frames.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!data) return;
        if (!data->IsTextFrame()) continue;
        InterfacePtr<IMultiColumnTextFrame> columns(frames.GetDataBase(), data->GetTextContentUID(),
                                                    IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        // This one check covers the whole chain: without columns the story is opened on a null
        // reference and has no facade either. Below it, story and columns can be used without
        // further tests.
        if (!facade) return;
        // The end is exclusive: a frame starting at 10 with a span of 5 shows 10 to 15, and a span
        // of 0 gives an empty range.
        const RangeData shown(columns->GetTextStart(), columns->GetTextStart() + columns->GetTextSpan());
        if (visit(story.get(), facade.get(), shown) == Walk::kStop) return;
    }
}

// The rules manager of the document holding the list's items.
ITBFormattingRulesMgr* QueryRulesMgr(const UIDList& items)
{
    IDataBase* db = items.GetDataBase();
    // An empty selection gives no manager. Some callers answer that with a failure, others take it
    // as nothing to do.
    if (!db || items.IsEmpty()) return nullptr;
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    // The reference passes to the caller, who has to hold it in an InterfacePtr so that it is
    // released.
    return rules.forget();
}

// Empty both for an item without rule data and for a frame that could hold a rule but has none.
WideString RuleNameOf(const UIDRef& item)
{
    InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
    return data ? data->GetRuleName() : WideString();
}

// An item without rule data counts as unlocked, so callers also have to check that it has a rule
// name.
bool16 IsLocked(const UIDRef& item)
{
    InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
    return data && data->IsLocked() ? kTrue : kFalse;
}

// The owned item holding the item in text, when the item is anchored.
IOwnedItem* QueryAnchor(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return nullptr;
    InterfacePtr<IOwnedItem> anchor(item.GetDataBase(), hierarchy->GetParentUID(), IID_IOWNEDITEM);
    return anchor.forget();
}

bool16 IsAnchoredItem(const UIDRef& item)
{
    return InterfacePtr<IOwnedItem>(QueryAnchor(item)) ? kTrue : kFalse;
}

// Climbs from the item to its anchor, the story around it and that story's facade. A step that
// finds nothing leaves the next pointer null, so an item that is not anchored ends in kFalse.
bool16 IsAnchoredInRuleSet(const UIDRef& item)
{
    InterfacePtr<IOwnedItem> anchor(QueryAnchor(item));
    InterfacePtr<ITextModel> story(anchor ? anchor->QueryTextModel() : nullptr);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    return facade && !facade->GetAppliedRuleSet().empty() ? kTrue : kFalse;
}

// A failure met on the way; the first one is answered once every item was tried.
void Note(ErrorCode result, ErrorCode& first)
{
    if (result == kSuccess) return;
    // Each item's commands start clean; the walk answers the failure itself.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // Later failures do not replace the first, and a success does not clear it: success, failure
    // A, failure B leaves A.
    if (first == kSuccess) first = result;
}

// Each unlocked placed rule of the list placed again; a failure's text is shown and the
// next one tried. A cancel ends the walk.
ErrorCode UpdatePlacedRules(ITBFormattingRulesMgr* rules, const UIDList& ruleFrames)
{
    ErrorCode first = kSuccess;
    for (int32 i = 0; i < ruleFrames.Length(); ++i) {
        const UIDRef frame = ruleFrames.GetRef(i);
        InterfacePtr<ITBRulePersistData> data(frame, IID_ITBRULEPERSISTDATA);
        // A frame without a rule and a locked one are passed over without counting as failures.
        if (!data || data->GetRuleName().empty() || data->IsLocked()) continue;
        if (!InterfacePtr<ITBRuleFacade>(frame, IID_ITBRULEFACADE)) continue;
        UIDList items(frame.GetDataBase());
        PMString error;
        const ErrorCode result = rules->UpdatePlacedRule(frame, items, error, nullptr, kTrue, kTrue);
        TBRuleSetFacade::ShowPopulateMessage(result, error);
        Note(result, first);
        if (result == kCancel) break;
    }
    return first;
}

// Touching text of one story, re-applied in one call.
struct TextRun {
    UIDRef fStory;
    int32 fStart = 0;
    // Exclusive, so two runs touch when the end of one equals the start of the next.
    int32 fEnd = 0;
};

// The run's rule set applied again from its start to the end of the record that holds its
// last character.
ErrorCode ReapplyRun(const TextRun& run)
{
    InterfacePtr<ITextModel> story(run.fStory, IID_ITEXTMODEL);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    if (!facade) return kFailure;
    // A run of frames showing nothing holds no last character: the one at its start stands in.
    int32 position = std::max(run.fStart, run.fEnd - 1);
    // One character to begin with, which ExtendSelection widens to the record around it. A run
    // from 10 to 25 asks at 24; if the record comes back as position 20 and length 12, the range
    // ends at 32. Without the marker facade it ends at 25.
    int32 length = 1;
    if (Utils<ITBRecordMarkerFacade> markers; markers) markers->ExtendSelection(story, position, length);
    // Only the end comes from the record. The start stays the run's own, even when the record
    // begins before it.
    RangeData range(run.fStart, position + length);
    return facade->ForceReapplyRuleSet(nullptr, &range, nullptr);
}

}  // namespace

// Without a layout target the list is empty, which the callers treat like an empty selection.
UIDList TBRulesSuiteLayoutCSB::GetSelectedItems() const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    return target ? target->GetItemList() : UIDList();
}

UIDList TBRulesSuiteLayoutCSB::GetSelectedItems(PMIID iid) const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    return target ? target->GetItemListWithInterface(iid) : UIDList();
}

// The interface only says that a frame can hold a rule. Whether it does is decided by the rule
// name, which the users of this list check themselves.
UIDList TBRulesSuiteLayoutCSB::GetSelectedRuleFrames() const
{
    return GetSelectedItems(IID_ITBRULEPERSISTDATA);
}

// Predicates.

bool16 TBRulesSuiteLayoutCSB::HasOneSelectedTextFrame() const
{
    // One or more, not exactly one: the first text frame answers. ForEachTextFrame is not used,
    // because a text frame counts here even when its story has no rule-set facade.
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    for (int32 i = 0; i < frames.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> data(frames.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!data) return kFalse;
        if (data->IsTextFrame()) return kTrue;
    }
    return kFalse;
}

bool16 TBRulesSuiteLayoutCSB::SelectionHasRuleSetApplied() const
{
    bool16 applied = kFalse;
    ForEachTextFrame(GetSelectedItems(IID_IGRAPHICFRAMEDATA), [&](ITextModel*, ITBRuleSetFacade* facade, RangeData) {
        // The walk stops at the first rule set found, so a later story without one cannot turn the
        // answer back to kFalse.
        applied = facade->GetAppliedRuleSet().empty() ? kFalse : kTrue;
        return applied ? Walk::kStop : Walk::kGoOn;
    });
    return applied;
}

// The first frame alone decides, whatever else is selected.
bool16 TBRulesSuiteLayoutCSB::HasOneSelectedFrame() const
{
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    if (frames.IsEmpty()) return kFalse;
    return InterfacePtr<ITBRulePersistData>(frames.GetRef(0), IID_ITBRULEPERSISTDATA) ? kTrue : kFalse;
}

// The flag leaves out only frames anchored in a story that has a rule set applied; a rule frame
// anchored in plain text still counts.
bool16 TBRulesSuiteLayoutCSB::SelectionHasRuleApplied(bool16 skipAnchoredInRuleSet) const
{
    const UIDList frames = GetSelectedRuleFrames();
    for (int32 i = 0; i < frames.Length(); ++i) {
        if (skipAnchoredInRuleSet && IsAnchoredInRuleSet(frames.GetRef(i))) continue;
        if (!RuleNameOf(frames.GetRef(i)).empty()) return kTrue;
    }
    return kFalse;
}

// The flag is wider here than in SelectionHasRuleApplied: it leaves out every anchored frame,
// whether or not the story around it has a rule set.
bool16 TBRulesSuiteLayoutCSB::SelectionHasUnlockedRuleApplied(bool16 skipAnchored) const
{
    const UIDList frames = GetSelectedRuleFrames();
    for (int32 i = 0; i < frames.Length(); ++i) {
        const UIDRef frame = frames.GetRef(i);
        if ((skipAnchored && IsAnchoredItem(frame)) || IsLocked(frame)) continue;
        if (!RuleNameOf(frame).empty()) return kTrue;
    }
    return kFalse;
}

bool16 TBRulesSuiteLayoutCSB::SelectionHasLockedRuleApplied(bool16 skipAnchored) const
{
    const UIDList frames = GetSelectedRuleFrames();
    for (int32 i = 0; i < frames.Length(); ++i) {
        const UIDRef frame = frames.GetRef(i);
        if ((skipAnchored && IsAnchoredItem(frame)) || !IsLocked(frame)) continue;
        if (!RuleNameOf(frame).empty()) return kTrue;
    }
    return kFalse;
}

// The frame is written at each match, before the count is known. With two matching frames the
// answer is kFalse and the parameter holds the second, so it may be used only after kTrue.
bool16 TBRulesSuiteLayoutCSB::IsOneFrameSelectedWithRule(UIDRef* frame) const
{
    const UIDList frames = GetSelectedRuleFrames();
    int32 counted = 0;
    for (int32 i = 0; i < frames.Length(); ++i) {
        InterfacePtr<ITBRuleFacade> facade(frames.GetRef(i), IID_ITBRULEFACADE);
        if (!facade || facade->GetAppliedRule().empty()) continue;
        ++counted;
        if (frame) *frame = frames.GetRef(i);
    }
    return counted == 1 ? kTrue : kFalse;
}

// Tests.

bool16 TBRulesSuiteLayoutCSB::CanCreateNewRuleFromSelection() const
{
    return GetSelectedItems().IsEmpty() ? kFalse : kTrue;
}

bool16 TBRulesSuiteLayoutCSB::CanPlaceDataUsingRules() const
{
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    // Counts graphic frames of every kind: a text frame selected together with a picture frame is
    // already too many.
    if (frames.Length() != 1) return kFalse;
    bool16 can = kFalse;
    ForEachTextFrame(frames, [&](ITextModel*, ITBRuleSetFacade* facade, RangeData) {
        can = facade->GetAppliedRuleSet().empty() ? kFalse : kTrue;
        return Walk::kStop;
    });
    return can;
}

bool16 TBRulesSuiteLayoutCSB::CanApplyRuleSet() const
{
    return HasOneSelectedTextFrame();
}

bool16 TBRulesSuiteLayoutCSB::CanApplyRule() const
{
    return HasOneSelectedFrame();
}

bool16 TBRulesSuiteLayoutCSB::CanDetachRuleSet() const
{
    return SelectionHasRuleSetApplied();
}

// One rule frame outside text with a rule set is enough for a yes.
bool16 TBRulesSuiteLayoutCSB::CanDetachRule() const
{
    return SelectionHasRuleApplied(kTrue);
}

bool16 TBRulesSuiteLayoutCSB::CanGetSelectedRuleSets() const
{
    return SelectionHasRuleSetApplied();
}

bool16 TBRulesSuiteLayoutCSB::CanGetSelectedRules() const
{
    return SelectionHasRuleApplied(kFalse);
}

bool16 TBRulesSuiteLayoutCSB::CanInspectRule() const
{
    return IsOneFrameSelectedWithRule(nullptr);
}

bool16 TBRulesSuiteLayoutCSB::CanPutRulesBack() const
{
    return SelectionHasRuleApplied(kTrue);
}

bool16 TBRulesSuiteLayoutCSB::CanUpdateSelectedRules() const
{
    // The two halves match those of UpdateSelectedRules: unlocked placed rules first, then rule
    // sets of the selected text. Either one is enough.
    return SelectionHasUnlockedRuleApplied(kTrue) || SelectionHasRuleSetApplied() ? kTrue : kFalse;
}

bool16 TBRulesSuiteLayoutCSB::CanGetOneBlackBoxData() const
{
    return IsOneFrameSelectedWithRule(nullptr);
}

bool16 TBRulesSuiteLayoutCSB::CanQuerySelectedRecordSetsPersistData() const
{
    // Fits the query below, which has no data to give for a layout selection.
    return kFalse;
}

bool16 TBRulesSuiteLayoutCSB::CanLockRules() const
{
    // Anchored frames count as well, since LockRulesInSelection does not leave them out.
    return SelectionHasUnlockedRuleApplied(kFalse);
}

bool16 TBRulesSuiteLayoutCSB::CanUnlockRules() const
{
    return SelectionHasLockedRuleApplied(kFalse);
}

bool16 TBRulesSuiteLayoutCSB::CanMarkForUpdate() const
{
    return CanGetSelectedRules();
}

// Actions and queries.

ErrorCode TBRulesSuiteLayoutCSB::CreateNewRuleFromSelection() const
{
    const UIDList items = GetSelectedItems();
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(items));
    if (!rules) return kFailure;
    const WideString name = rules->GetNewUniqueRuleName(nullptr);
    PMString error;
    // The rule is queried only to learn whether it was made; the pointer releases it on return.
    // The error text is not shown or passed on.
    InterfacePtr<ITBRuleData> rule(rules->QueryNewRuleFromPageItems(name, items, error));
    return rule ? kSuccess : kFailure;
}

ErrorCode TBRulesSuiteLayoutCSB::PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper* wrapper) const
{
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (frames.IsEmpty() || !dsv) return kFailure;
    // Stays a failure when the walk never reaches a story, for instance because the frame is not a
    // text frame.
    ErrorCode result = kFailure;
    // Only the first selected frame is used. A main text of 120 characters gives the position 119,
    // and the lower bound keeps a span of 0 from giving -1.
    ForEachTextFrame(UIDList(frames.GetRef(0)), [&](ITextModel* story, ITBRuleSetFacade* facade, RangeData) {
        // An insertion point before the story's final paragraph mark.
        const int32 at = std::max(0, story->GetPrimaryStoryThreadSpan() - 1);
        PMString error;
        result = facade->Populate(dsv, wrapper, RangeData(at, at), error);
        TBRuleSetFacade::ShowPopulateMessage(result, error);
        return Walk::kStop;
    });
    return result;
}

ErrorCode TBRulesSuiteLayoutCSB::ApplyRuleSet(const WideString& ruleSet) const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    if (!target) return kFailure;
    ErrorCode result = kSuccess;
    // Threaded frames share a story, so each story is remembered and gets the rule set once,
    // however many of its frames are selected. The UID is enough to compare, as all items of the
    // list come from one database.
    std::vector<UID> handled;
    ForEachTextFrame(target->GetItemListWithInterface(IID_IGRAPHICFRAMEDATA),
                     [&](ITextModel* story, ITBRuleSetFacade* facade, RangeData) {
                         const UID uid = story->GetUIDRef().GetUID();
                         if (std::find(handled.begin(), handled.end(), uid) != handled.end()) return Walk::kGoOn;
                         handled.push_back(uid);
                         result = facade->ProcessSetAppliedRuleSetCmd(ruleSet);
                         // The first failure ends the walk; this method does not take back what
                         // earlier stories were given.
                         return result == kSuccess ? Walk::kGoOn : Walk::kStop;
                     });
    return result;
}

ErrorCode TBRulesSuiteLayoutCSB::DetachRuleSet() const
{
    // An empty name is what the tests above read as no rule set, so detaching is applying that
    // name.
    return ApplyRuleSet(WideString());
}

ErrorCode TBRulesSuiteLayoutCSB::ApplyRule(const WideString& ruleName) const
{
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(frames));
    // Looked up once before the loop: an unknown rule name fails before any frame is changed.
    InterfacePtr<ITBRuleData> rule(rules ? rules->QueryRuleByName(PMString(ruleName), nullptr, nullptr) : nullptr);
    if (!rule) return kFailure;
    for (int32 i = 0; i < frames.Length(); ++i) {
        if (!InterfacePtr<ITBRulePersistData>(frames.GetRef(i), IID_ITBRULEPERSISTDATA)) continue;
        InterfacePtr<ITBRuleFacade> facade(frames.GetRef(i), IID_ITBRULEFACADE);
        if (!facade) return kSuccess;
        // Frames before a failing one already have the rule, and those after it are not tried.
        if (const ErrorCode result = facade->ProcessSetRuleDataCmd(rule); result != kSuccess) return result;
    }
    return kSuccess;
}

ErrorCode TBRulesSuiteLayoutCSB::DetachRule() const
{
    const UIDList frames = GetSelectedRuleFrames();
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(frames));
    if (!rules) return kFailure;
    UIDList placed(frames.GetDataBase());
    // Frames that could hold a rule but have none are left out. If nothing remains, the method
    // fails and the manager is not called.
    for (int32 i = 0; i < frames.Length(); ++i)
        if (!RuleNameOf(frames.GetRef(i)).empty()) placed.Append(frames[i]);
    if (placed.IsEmpty()) return kFailure;
    return rules->ProcessDeleteRulePIData(placed);
}

void TBRulesSuiteLayoutCSB::GetSelectedRuleSets(K2Vector<WideString>& ruleSets) const
{
    ruleSets.clear();
    ForEachTextFrame(GetSelectedItems(IID_IGRAPHICFRAMEDATA), [&](ITextModel*, ITBRuleSetFacade* facade, RangeData) {
        const WideString name = facade->GetAppliedRuleSet();
        // A negative location means the name is not in the list yet, so each name appears once, in
        // the order of the selection.
        if (!name.empty() && ruleSets.Location(name) < 0) ruleSets.push_back(name);
        return Walk::kGoOn;
    });
}

void TBRulesSuiteLayoutCSB::GetSelectedRules(K2Vector<WideString>& rules) const
{
    rules.clear();
    const UIDList frames = GetSelectedRuleFrames();
    for (int32 i = 0; i < frames.Length(); ++i) {
        const WideString name = RuleNameOf(frames.GetRef(i));
        if (!name.empty() && rules.Location(name) < 0) rules.push_back(name);
    }
}

ErrorCode TBRulesSuiteLayoutCSB::GetOneBlackBoxData(UIDRef& object) const
{
    // The object counts only on success; with several matching frames it has been written although
    // this fails.
    return IsOneFrameSelectedWithRule(&object) ? kSuccess : kFailure;
}

ErrorCode TBRulesSuiteLayoutCSB::PutRulesBack() const
{
    const UIDList frames = GetSelectedRuleFrames();
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(frames));
    Utils<ITBCommands> commands;
    // Also the way out for a selection without rule frames: there is nothing to put back, and that
    // is no failure.
    if (!rules) return kSuccess;
    ErrorCode first = kSuccess;
    for (int32 i = 0; i < frames.Length(); ++i) {
        const UIDRef frame = frames.GetRef(i);
        const WideString name = RuleNameOf(frame);
        if (name.empty()) continue;
        // The rule takes the frame's content first; the frame goes only once its content is
        // safe in the rule.
        PMString error;
        InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString(name), &error, nullptr));
        if (rule) {
            // The rule still exists and takes over the frame's content. When the lookup finds
            // none, the branch below makes a new rule of the same name from the frame.
            if (!rules->AssignPageItemsToRule(rule, UIDList(frame), error)) {
                Note(kFailure, first);
                continue;
            }
        } else if (!InterfacePtr<ITBRuleData>(rules->QueryNewRuleFromPageItems(name, UIDList(frame), error))) {
            Note(kFailure, first);
            continue;
        }
        // Reached only when the rule has taken the content; both failing branches above skip the
        // deletion and leave the frame in the layout.
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(frame)) : nullptr);
        // A command that could not be made counts as a failure too. The frame then stays, although
        // its content is already in the rule.
        Note(remove ? commands->ProcessCommand(remove) : kFailure, first);
    }
    return first;
}

ErrorCode TBRulesSuiteLayoutCSB::UpdateSelectedRules() const
{
    ErrorCode first = kSuccess;
    const UIDList ruleFrames = GetSelectedRuleFrames();
    // Without rule frames there may still be text with a rule set, so the first half is skipped
    // and the second one runs.
    if (!ruleFrames.IsEmpty()) {
        InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(ruleFrames));
        if (!rules) return kSuccess;
        first = UpdatePlacedRules(rules, ruleFrames);
        // A cancel returned by the first half ends the whole update, and the rule sets are not
        // touched.
        if (first == kCancel) return first;
    }
    const ErrorCode reapplied = ReapplyRuleSetsOfSelectedText();
    // A failure among the placed rules takes precedence, but the rule sets have been applied again
    // all the same.
    return first != kSuccess ? first : reapplied;
}

ErrorCode TBRulesSuiteLayoutCSB::ReapplyRuleSetsOfSelectedText() const
{
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    if (!target) return kSuccess;
    std::vector<TextRun> ranges;
    ForEachTextFrame(target->GetItemListWithInterface(IID_IGRAPHICFRAMEDATA),
                     [&](ITextModel* story, ITBRuleSetFacade* facade, RangeData shown) {
                         // Stories without a rule set are left out here, so each run that reaches
                         // ReapplyRun had one when collected.
                         if (!facade->GetAppliedRuleSet().empty())
                             ranges.push_back({story->GetUIDRef(), shown.Start(), shown.End()});
                         return Walk::kGoOn;
                     });
    // Needed before the joining below, which reads the first element.
    if (ranges.empty()) return kSuccess;
    // Each story's frames together, in text order: one sort, then one pass joining the frames
    // whose text touches.
    std::sort(ranges.begin(), ranges.end(), [](const TextRun& a, const TextRun& b) {
        // The story comes first in the key, so its frames end up next to each other, ordered by
        // where their text starts. Without that, frames selected in reverse order would not be
        // seen as touching.
        return std::tuple(a.fStory.GetUID().Get(), a.fStart, a.fEnd) <
               std::tuple(b.fStory.GetUID().Get(), b.fStart, b.fEnd);
    });
    ErrorCode first = kSuccess;
    // The run still growing. Frames showing 0 to 50, 50 to 90 and 120 to 150 of one story give two
    // calls: 0 to 90, then 120 to 150.
    TextRun open = ranges.front();
    for (size_t i = 1; i < ranges.size(); ++i) {
        const TextRun& next = ranges[i];
        if (next.fStory == open.fStory && next.fStart == open.fEnd) {
            open.fEnd = next.fEnd;
            continue;
        }
        Note(ReapplyRun(open), first);
        if (first == kCancel) return first;
        open = next;
    }
    // The loop applies a run only when the next one does not join it, so the last run is still
    // waiting here.
    Note(ReapplyRun(open), first);
    return first;
}

void TBRulesSuiteLayoutCSB::QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const
{
    // Sets the caller's pointer to null, so that it does not keep an old value; a null argument is
    // accepted.
    if (data) *data = nullptr;
}

ErrorCode TBRulesSuiteLayoutCSB::LockRules() const
{
    return LockRulesInSelection(kTrue);
}

ErrorCode TBRulesSuiteLayoutCSB::UnlockRules() const
{
    return LockRulesInSelection(kFalse);
}

ErrorCode TBRulesSuiteLayoutCSB::LockRulesInSelection(bool16 lock) const
{
    const UIDList frames = GetSelectedRuleFrames();
    // The manager is not used further; without one, as with no rule frame selected, there is
    // nothing to lock.
    if (!InterfacePtr<ITBFormattingRulesMgr>(QueryRulesMgr(frames))) return kSuccess;
    for (int32 i = 0; i < frames.Length(); ++i) {
        const UIDRef frame = frames.GetRef(i);
        InterfacePtr<ITBRulePersistData> current(frame, IID_ITBRULEPERSISTDATA);
        if (!current || current->GetRuleName().empty()) continue;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        if (!data) continue;
        // The command's data starts as a full copy of the frame's, so the lock is the only thing
        // that differs.
        data->Copy(current);
        // A frame already in the wanted state gets no command.
        if (data->IsLocked() == lock) continue;
        lock ? data->Lock() : data->Unlock();
        command->SetItemList(UIDList(frame));
        // A frame that cannot change is left as it is; the others still do.
        if (CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // Success even when single frames could not be changed, so the result does not tell whether
    // all of them were.
    return kSuccess;
}

ErrorCode TBRulesSuiteLayoutCSB::MarkForUpdate() const
{
    const UIDList frames = GetSelectedItems(IID_IGRAPHICFRAMEDATA);
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesMgr(frames));
    if (!rules) return kFailure;
    // Receives every selected graphic frame, with or without a rule, and its outcome does not
    // affect the result.
    rules->ProcessMarkForUpdateCmd(frames);
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBRulesSuiteLayoutCSB, kTBRulesSuiteLayoutCSBImpl)
