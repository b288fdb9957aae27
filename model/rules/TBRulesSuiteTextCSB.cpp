/*
 * Answers the rules-suite calls for a text selection by resolving the boss's text target to a
 * story, and where needed a range, afresh on each call. Work on the applied rule set then goes to
 * the story's rule-set facade, the list of placed rules comes from the document's rules manager,
 * and record boundaries come from the record marker facade. The action methods check the
 * interfaces they need themselves, so they don't depend on the matching Can method having been
 * called first. Operations on placed rule frames are refused without looking at the selection.
 */
#include "TBRulesSuiteTextCSB.h"

#include "ITBAppliedRuleSet.h"
#include "ITBDSV.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleSetFacade.h"
#include "TBRuleSetFacade.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ITextTarget.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <algorithm>

// The caller owns the returned reference, which is why the callers here put it straight into an
// InterfacePtr. `range` is written only when a story was found; otherwise it keeps the value the
// caller gave it.
ITextModel* TBRulesSuiteTextCSB::QueryStory(RangeData* range) const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    InterfacePtr<ITextModel> story(target ? target->QueryTextModel() : nullptr);
    if (story && range) *range = target->GetRange();
    return story.forget();
}

bool16 TBRulesSuiteTextCSB::HaveTextModelTarget() const
{
    return InterfacePtr<ITextModel>(QueryStory()) ? kTrue : kFalse;
}

// Asks the facade for the applied set, whereas AppliedRuleSetName reads the story's data
// interface. An empty name counts as no rule set, and so does a story without the facade.
bool16 TBRulesSuiteTextCSB::HasRuleSetApplied() const
{
    InterfacePtr<ITextModel> story(QueryStory());
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    return facade && !facade->GetAppliedRuleSet().empty() ? kTrue : kFalse;
}

WideString TBRulesSuiteTextCSB::AppliedRuleSetName() const
{
    InterfacePtr<ITextModel> story(QueryStory());
    InterfacePtr<ITBAppliedRuleSet> applied(story, IID_ITBAPPLIEDRULESET);
    return applied ? applied->GetRuleSetName() : WideString();
}

// What text does not offer.

bool16 TBRulesSuiteTextCSB::CanCreateNewRuleFromSelection() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::CreateNewRuleFromSelection() const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanApplyRule() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::ApplyRule(const WideString&) const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanDetachRule() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::DetachRule() const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanInspectRule() const
{
    return kFalse;
}

bool16 TBRulesSuiteTextCSB::CanPutRulesBack() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::PutRulesBack() const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanLockRules() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::LockRules() const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanUnlockRules() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::UnlockRules() const
{
    return kFailure;
}

bool16 TBRulesSuiteTextCSB::CanMarkForUpdate() const
{
    return kFalse;
}

ErrorCode TBRulesSuiteTextCSB::MarkForUpdate() const
{
    return kFailure;
}

// Rule sets.

bool16 TBRulesSuiteTextCSB::CanPlaceDataUsingRules() const
{
    return HaveTextModelTarget();
}

// The data source view comes from the `view` argument and not from the selection, so both the
// story's facade and that view must be present before anything is populated.
ErrorCode TBRulesSuiteTextCSB::PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper* wrapper) const
{
    RangeData range;
    InterfacePtr<ITextModel> story(QueryStory(&range));
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!facade || !dsv) return kFailure;
    PMString error;
    const ErrorCode result = facade->Populate(dsv, wrapper, range, error);
    // Runs after success as well as failure; the helper gets both the result and the error text,
    // and the result goes back to the caller unchanged.
    TBRuleSetFacade::ShowPopulateMessage(result, error);
    return result;
}

bool16 TBRulesSuiteTextCSB::CanApplyRuleSet() const
{
    return HaveTextModelTarget();
}

ErrorCode TBRulesSuiteTextCSB::ApplyRuleSet(const WideString& ruleSet) const
{
    InterfacePtr<ITextModel> story(QueryStory());
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    return facade ? facade->ProcessSetAppliedRuleSetCmd(ruleSet) : kFailure;
}

bool16 TBRulesSuiteTextCSB::CanDetachRuleSet() const
{
    return HasRuleSetApplied();
}

ErrorCode TBRulesSuiteTextCSB::DetachRuleSet() const
{
    // Detaching is applying the empty name, the same value HasRuleSetApplied reads as no rule set.
    return ApplyRuleSet(WideString());
}

bool16 TBRulesSuiteTextCSB::CanGetSelectedRuleSets() const
{
    return HasRuleSetApplied();
}

void TBRulesSuiteTextCSB::GetSelectedRuleSets(K2Vector<WideString>& ruleSets) const
{
    // Cleared before the lookup, so without a story or its data the caller gets an empty list and
    // no leftovers. At most one name follows, because the set belongs to the whole story.
    ruleSets.clear();
    InterfacePtr<ITextModel> story(QueryStory());
    InterfacePtr<ITBAppliedRuleSet> applied(story, IID_ITBAPPLIEDRULESET);
    if (applied) ruleSets.push_back(applied->GetRuleSetName());
}

// Rules placed in the text.

bool16 TBRulesSuiteTextCSB::CanGetSelectedRules() const
{
    return HaveTextModelTarget();
}

void TBRulesSuiteTextCSB::GetSelectedRules(K2Vector<WideString>& rules) const
{
    RangeData range;
    InterfacePtr<ITextModel> story(QueryStory(&range));
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    // The rules manager is fetched from the root object of the story's database. With no story
    // there is no database and hence no manager, and `rules` stays as the caller passed it.
    InterfacePtr<ITBFormattingRulesMgr> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESMGR);
    if (manager) manager->GetRulesInRange(story, range.Start(), range.Length(), rules);
}

bool16 TBRulesSuiteTextCSB::CanUpdateSelectedRules() const
{
    return CanGetSelectedRules();
}

ErrorCode TBRulesSuiteTextCSB::UpdateSelectedRules() const
{
    RangeData range;
    InterfacePtr<ITextModel> story(QueryStory(&range));
    if (!story) return kFailure;
    // Only the record holding the selection's last character, whatever the selection's start
    // (a caret at the story's start: the first character).
    int32 position = std::max(0, range.End() - 1);
    // A selection from 10 to 15 starts at position 14 with length 1, and a caret at 10 starts at
    // position 9. If the marker facade is unavailable, this single character is the range that
    // gets reapplied.
    int32 length = 1;
    if (Utils<ITBRecordMarkerFacade> markers; markers) markers->ExtendSelection(story, position, length);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    // A story without the facade has nothing to reapply, which counts as success; kFailure is kept
    // for a selection without a story.
    if (!facade) return kSuccess;
    // RangeData takes a start and an end, not a length: position 8 with length 12 becomes 8 to 20.
    RangeData record(position, position + length);
    facade->ForceReapplyRuleSet(nullptr, &record, nullptr);
    return kSuccess;
}

// The rule information dialog and the record around the selection.

bool16 TBRulesSuiteTextCSB::CanGetOneBlackBoxData() const
{
    return HaveTextModelTarget();
}

ErrorCode TBRulesSuiteTextCSB::GetOneBlackBoxData(UIDRef& object) const
{
    InterfacePtr<ITextModel> story(QueryStory());
    if (!story) return kFailure;
    object = story->GetUIDRef();
    return kSuccess;
}

// Looks only at the name, not at the caret's place. A true answer therefore doesn't promise data,
// and callers of QuerySelectedRecordSetsPersistData must still test for null.
bool16 TBRulesSuiteTextCSB::CanQuerySelectedRecordSetsPersistData() const
{
    return AppliedRuleSetName().empty() ? kFalse : kTrue;
}

// `*data` is nulled before any lookup, so each later early return leaves the caller with null. On
// success the caller owns the reference that forget() hands over.
void TBRulesSuiteTextCSB::QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const
{
    if (!data) return;
    *data = nullptr;
    RangeData range;
    InterfacePtr<ITextModel> story(QueryStory(&range));
    Utils<ITBRecordMarkerFacade> markers;
    if (!story || !markers) return;
    int32 position = range.Start();
    int32 length = range.Length();
    // Must come before the marker query, which reads at `position` and needs it to stand on a
    // record's start marker, not somewhere inside the record.
    if (markers->AdjustRangeToPrevStartMarker(story, position, length) != kSuccess) return;
    InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(story, position));
    InterfacePtr<ITBRecordSetsPersistData> sets(marker, IID_ITBRECORDSETSPERSISTDATA);
    *data = sets.forget();
}

REGISTER_IMPLEMENTATION(TBRulesSuiteTextCSB, kTBRulesSuiteTextCSBImpl)
