/*
 * Collects the formatting rules an update concerns and re-applies them in a separate, later phase.
 * During the walk, ProcessTag and ProcessAdornedFrame filter by project and field, then look for a
 * rule placed in text and, failing that, for a stand-alone rule frame; the find goes to
 * StoreTextRange or StoreRuleSpline. No rule update is asked for until UpdateRules runs, so it
 * belongs after the walk. The formatting-rule services are asked through small wrappers that
 * answer "none" or kFailure when a service is absent.
 */
#include "TBFindRulesToUpdateTagProcessor.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBFormattingRulesUtils.h"
#include "ITBPageItemData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUpdateRuleSets.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

UID StoryUID(const InDesign::TextRange& range)
{
    // A range without a model counts as kInvalidUID, so SortCompareProc can still order it;
    // UpdateRuleTextRange passes over it later.
    return range.GetModel() ? range.GetModel()->GetUIDRef().GetUID() : kInvalidUID;
}

}  // namespace

// The statistics pointer is only kept here and first handed on when rules are updated, so the
// object must still exist when UpdateRules is called, not just during the walk.
TBFindRulesToUpdateTagProcessor::TBFindRulesToUpdateTagProcessor(ITBProductGroupWrapper* wrapper,
                                                                 TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(wrapper), fStats(stats)
{
}

TBFindRulesToUpdateTagProcessor::TBFindRulesToUpdateTagProcessor(const PMString& projectName,
                                                                 const PMString& fieldName,
                                                                 TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(projectName, fieldName), fStats(stats)
{
}

TBFindRulesToUpdateTagProcessor::TBFindRulesToUpdateTagProcessor(const K2Vector<PMString>& projectNames,
                                                                 TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(projectNames), fStats(stats)
{
}

TBFindRulesToUpdateTagProcessor::~TBFindRulesToUpdateTagProcessor() = default;

bool16 TBFindRulesToUpdateTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                   ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker) return kTrue;
    if (!startMarker->IsFieldMarker()) {
        LogTag(startMarker, "Not a field marker");
        return kTrue;
    }
    if (FilteringByProject() && !IsUpdateProject(startMarker->GetProjectName())) {
        LogTag(startMarker, "Not for this project");
        return kTrue;
    }
    if (IsFilteredUpdate() && !IsUpdateField(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                             startMarker->GetFieldName())) {
        LogTag(startMarker, "Field is not in the list of fields to be updated");
        return kTrue;
    }
    ProcessTagInRuleSet(story, start, length);
    return kTrue;
}

void TBFindRulesToUpdateTagProcessor::ProcessTagInRuleSet(ITextModel* story, int32 start, int32 length)
{
    if (!story) return;
    // start and length go in as the marker's range and come back as the rule's, so what is stored
    // below is the range of the whole rule. Two markers in one rule therefore give the same range,
    // and StoreTextRange drops the second.
    InterfacePtr<ITextModel> ruleStory(QueryRuleTextRange(story, start, length));
    if (ruleStory) {
        StoreTextRange(ruleStory, start, length);
        return;
    }
    // No rule placed in text holds the marker, so the story as a whole may belong to a stand-alone
    // rule; that lookup needs no position.
    const UIDRef rule = GetRuleForTextRange(story);
    if (rule != UIDRef::gNull) StoreRuleSpline(rule);
}

bool16 TBFindRulesToUpdateTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

bool16 TBFindRulesToUpdateTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    // Only frames tagged as a field count here; specifier frames and untagged ones are passed
    // over.
    if (!data || data->GetType() != ITBPageItemData::kFieldFrame) return kTrue;
    if (FilteringByProject() && !IsUpdateProject(data->GetProjectName())) {
        LogTag(data, "Not for this project");
        return kTrue;
    }
    if (IsFilteredUpdate() &&
        !IsUpdateField(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName())) {
        LogTag(data, "Field is not in the list of fields to be updated");
        return kTrue;
    }
    int32 start = 0;
    int32 length = 0;
    // The frame alone is the question; the query fills in start and length. Only when no rule
    // placed in text holds the frame is a rule frame sought through its hierarchy.
    InterfacePtr<ITextModel> ruleStory(QueryRuleTextRange(frame, start, length));
    if (ruleStory) {
        StoreTextRange(ruleStory, start, length);
        return kTrue;
    }
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    const UIDRef rule = hierarchy ? FindRuleSpline(hierarchy) : UIDRef::gNull;
    if (rule != UIDRef::gNull) StoreRuleSpline(rule);
    return kTrue;
}

bool16 TBFindRulesToUpdateTagProcessor::RequiresRuleSetProcessing()
{
    return kFalse;
}

bool16 TBFindRulesToUpdateTagProcessor::ProcessRuleSetStory(ITextModel*, RangeData*)
{
    return kFalse;
}

bool16 TBFindRulesToUpdateTagProcessor::ShouldProcessIndividualTags(ITextModel*)
{
    // Rules in stories are found marker by marker in ProcessTag, so the individual tags have to be
    // visited.
    return kTrue;
}

void TBFindRulesToUpdateTagProcessor::StoreTextRange(ITextModel* story, int32 start, int32 length)
{
    const UID storyUID = story ? story->GetUIDRef().GetUID() : kInvalidUID;
    const int32 end = start + length;
    std::map<int32, size_t>& stored = fRangesByStory[storyUID.Get()];
    // The walk meets a story's rules mostly in order: the last one is looked at first.
    auto after = !stored.empty() && stored.rbegin()->first <= start ? stored.end() : stored.upper_bound(start);
    // The entry before `after` is the only kept range that can hold the new one. With 10 to 30 and
    // 50 to 60 kept, 15 to 25 finds 10 to 30 and returns, as 25 <= 30; an equal range returns too.
    // 20 to 40 is stored beside 10 to 30, since ranges that merely overlap are both kept.
    if (after != stored.begin() && end <= fStoredRanges[std::prev(after)->second].End()) return;
    // Has to come before the insertion: with 10 to 30 kept and 10 to 40 arriving, the key 10 would
    // still be taken and emplace_hint would leave the old entry. The call may erase the entry
    // `after` points to, so that iterator must not be used below; `stored` stays valid, as no
    // story is added.
    RemoveRangesInsideOfThisOne(story, start, length);
    // The index is the size before the push below, so the map entry, the range and its flag must
    // be added together. end() is only a hint; a range starting earlier still lands in its place.
    stored.emplace_hint(stored.end(), start, fStoredRanges.size());
    fStoredRanges.push_back(InDesign::TextRange(story, start, length));
    fRemoved.push_back(false);
    fRuleTextRangesStale = true;
}

void TBFindRulesToUpdateTagProcessor::RemoveRangesInsideOfThisOne(ITextModel* story, int32 start, int32 length)
{
    const UID storyUID = story ? story->GetUIDRef().GetUID() : kInvalidUID;
    const auto found = fRangesByStory.find(storyUID.Get());
    if (found == fRangesByStory.end() || found->second.empty()) return;
    std::map<int32, size_t>& stored = found->second;
    if (stored.rbegin()->first < start) return;
    const int32 end = start + length;
    // These ranges start at or after `start`, so only their ends decide, and the first one
    // reaching past `end` stops the loop. With 10 to 30 and 50 to 60 kept, 5 to 40 takes out the
    // first and stops at the second. The slot in fStoredRanges remains, so the indices of other
    // entries still hold.
    for (auto range = stored.lower_bound(start); range != stored.end() && fStoredRanges[range->second].End() <= end;) {
        fRemoved[range->second] = true;
        fRuleTextRangesStale = true;
        range = stored.erase(range);
    }
}

// The reference is to a cache that is refilled on the first call after a change, so a caller that
// stores more ranges meanwhile has to ask again.
const K2Vector<InDesign::TextRange>& TBFindRulesToUpdateTagProcessor::GetRuleTextRanges() const
{
    if (!fRuleTextRangesStale) return fRuleTextRanges;
    fRuleTextRanges.clear();
    for (size_t i = 0; i < fStoredRanges.size(); ++i)
        if (!fRemoved[i]) fRuleTextRanges.push_back(fStoredRanges[i]);
    fRuleTextRangesStale = false;
    return fRuleTextRanges;
}

void TBFindRulesToUpdateTagProcessor::StoreRuleSpline(const UIDRef& frame)
{
    if (!frame.GetDataBase()) return;
    // The first frame stored fixes the database of the list; later frames from another one are
    // ignored.
    if (!fRuleFrames.GetDataBase()) {
        fRuleFrames = UIDList(frame);
        fRuleFrameUIDs.insert(frame.GetUID().Get());
        return;
    }
    // The database is compared before the insertion, so a foreign frame's UID never enters the
    // set, where it would block the same number from the right database.
    if (fRuleFrames.GetDataBase() != frame.GetDataBase() || !fRuleFrameUIDs.insert(frame.GetUID().Get()).second) return;
    fRuleFrames.Append(frame.GetUID());
}

void TBFindRulesToUpdateTagProcessor::UpdateRules()
{
    if (!fRuleFrames.IsEmpty()) UpdateStandaloneRules();
    if (!GetRuleTextRanges().empty()) UpdateRulesInRuleSets();
}

void TBFindRulesToUpdateTagProcessor::UpdateStandaloneRules()
{
    for (int32 i = 0; i < fRuleFrames.Length(); ++i) {
        // A list of one frame gives each rule its own error text and lets the loop go on after a
        // failure.
        UIDList one(fRuleFrames.GetRef(i));
        PMString error;
        if (UpdatePageItemIfNecessary(one, error, fStats) != kSuccess && !error.IsEmpty()) LogMessage(error);
    }
}

void TBFindRulesToUpdateTagProcessor::UpdateRulesInRuleSets()
{
    // Sorts a copy, so the cached list keeps the order of storing. Walked backwards, 50 to 60 is
    // updated before 10 to 30 of the same story, which is still in place if the later range grows.
    K2Vector<InDesign::TextRange> sorted = GetRuleTextRanges();
    std::stable_sort(sorted.begin(), sorted.end(), SortCompareProc);
    for (auto range = sorted.rbegin(); range != sorted.rend(); ++range) UpdateRuleTextRange(*range);
}

void TBFindRulesToUpdateTagProcessor::UpdateRuleTextRange(const InDesign::TextRange& range)
{
    ITextModel* story = range.GetModel();
    // The update is part of the condition: a missing story or a success ends here, and only a
    // failure goes on to the log message.
    if (!story || UpdateRuleSetForTextRange(story, range.Start(), range.Length(), fStats) == kSuccess) return;
    InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
    PMString message("The rule set \"", PMString::kDontTranslateDuringCall);
    message.Append(PMString(ruleSet ? ruleSet->GetAppliedRuleSet() : WideString()));
    message.Append("\" was not applied again to the text from ");
    message.AppendNumber(range.Start());
    message.Append(" to ");
    message.AppendNumber(range.End());
    LogMessage(message);
}

bool TBFindRulesToUpdateTagProcessor::SortCompareProc(const InDesign::TextRange& a, const InDesign::TextRange& b)
{
    const UID storyA = StoryUID(a);
    const UID storyB = StoryUID(b);
    if (storyA != storyB) return storyA.Get() < storyB.Get();
    return a.Start() < b.Start();
}

ITextModel* TBFindRulesToUpdateTagProcessor::QueryRuleTextRange(ITextModel* story, int32& start, int32& length)
{
    Utils<ITBFormattingRulesUtils> rules;
    return rules ? rules->QueryRuleTextRange(story, start, length) : nullptr;
}

ITextModel* TBFindRulesToUpdateTagProcessor::QueryRuleTextRange(const UIDRef& frame, int32& start, int32& length)
{
    Utils<ITBFormattingRulesUtils> rules;
    return rules ? rules->QueryRuleTextRange(frame, start, length) : nullptr;
}

UIDRef TBFindRulesToUpdateTagProcessor::GetRuleForTextRange(ITextModel* story)
{
    Utils<ITBFormattingRulesUtils> rules;
    return rules ? rules->GetRuleForTextRange(story) : UIDRef::gNull;
}

UIDRef TBFindRulesToUpdateTagProcessor::FindRuleSpline(IHierarchy* item)
{
    Utils<ITBFormattingRulesUtils> rules;
    return rules ? rules->FindRuleSpline(item) : UIDRef::gNull;
}

ErrorCode TBFindRulesToUpdateTagProcessor::UpdatePageItemIfNecessary(UIDList& ruleFrames, PMString& error,
                                                                     TBUpdateDocumentStats* stats)
{
    IDataBase* db = ruleFrames.GetDataBase();
    // The manager is an interface of the database's root item, not of the rule frames themselves.
    InterfacePtr<ITBFormattingRulesMgr> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    bool16 updated = kFalse;
    return manager->UpdatePageItemIfNecesary(ruleFrames, updated, error, stats);
}

ErrorCode TBFindRulesToUpdateTagProcessor::UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length,
                                                                     TBUpdateDocumentStats* stats)
{
    Utils<ITBUpdateRuleSets> ruleSets;
    // kFailure for an absent service makes UpdateRuleTextRange log the range rather than pass over
    // it silently.
    return ruleSets ? ruleSets->UpdateRuleSetForTextRange(story, start, length, nullptr, stats) : kFailure;
}
