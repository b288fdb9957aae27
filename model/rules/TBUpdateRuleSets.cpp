/*
 * Finds the stories to work on, lets the pre-flight turn away those whose rule set or data source
 * is not available, and has each remaining story's facade re-apply its set. Frame lists and whole
 * documents go through a shared whole-story step that sorts the outcome into the statistics, while
 * a text range calls the facade directly and hands its result back. Internal faults travel as
 * TBError, which the three updating functions turn into kFailure; the pre-flight lets it through
 * to its caller. A separate test recognises a frame that fills a record by itself.
 */
#include "TBUpdateRuleSets.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRuleSetFacade.h"
#include "TBDSVBlackBox.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"
#include "TBRunMessages.h"
#include "TBUpdateDocumentStats.h"

#include "base/RangeData.h"
#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr textchar kReturn = 0x000D;

// The story the text frame shows; UIDRef::gNull for any other item.
UIDRef StoryOfFrame(const UIDRef& item)
{
    // The way from frame to story has two steps, the frame's text content and then the text model
    // that content names; an invalid UID at either step ends it with gNull.
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) return UIDRef::gNull;
    InterfacePtr<IMultiColumnTextFrame> columns(item.GetDataBase(), frame->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    return columns && columns->GetTextModelUID().IsValid() ? UIDRef(item.GetDataBase(), columns->GetTextModelUID())
                                                           : UIDRef::gNull;
}

// Throws instead of returning null, so callers can use the manager unchecked, or call this just to
// make sure there is one.
InterfacePtr<ITBFormattingRuleSetMgr> QueryRuleSetsOf(IDataBase* db)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESETMGR);
    if (!sets) throw TBError(__FILE__, __LINE__);
    return sets;
}

// Re-applies the whole story; a failure (shown by the facade) is recorded by the set's name.
void ReApplyWholeStory(ITBRuleSetFacade* facade, TBUpdateDocumentStats* stats)
{
    bool16 changed = kFalse;
    // What the story's re-apply has to say (the products no rule takes any more) goes into the
    // run's summary beside its count, not into an alert of its own.
    std::optional<TBRunMessages> notes;
    // Made before the re-apply and emptied after it; without statistics there is nowhere to put
    // the entries, so none is made.
    if (stats) notes.emplace();
    // The story's own counts stay out of the run's summary; only the cards it took out reach it,
    // so that the fields that went with them are not named as still placed, and the cards it
    // placed again, whose changes in the document went.
    TBUpdateDocumentStats story;
    const ErrorCode result = facade->ReApplyRuleSet(&changed, nullptr, stats ? &story : nullptr);
    // The result goes no further than the statistics: without them a failed re-apply leaves no
    // trace for the caller, which carries on with the next story either way.
    if (!stats) return;
    // Handed over before the result is looked at, so a re-apply that failed still reports the
    // cards it took out or placed again.
    for (const PMString& key : story.GetCardsTakenOut()) stats->CardTakenOut(key);
    for (const auto& [dataSource, keys] : story.GetCardsPlacedAgain())
        for (const PMString& key : keys) stats->CardPlacedAgain(dataSource, key);
    stats->AddNotesOf(story);
    stats->AddNotes(notes->TakeEntries());
    // Failure comes before change: a story that was altered and then failed is listed as not
    // re-applied and is not counted as updated.
    if (result != kSuccess)
        stats->AddRuleSetNotReapplied(facade->GetAppliedRuleSet());
    else if (changed)
        stats->RuleSetUpdated();
}

}  // namespace

ErrorCode TBUpdateRuleSets::UpdateStoryPreFlight(ITextModel* story, TBUpdateDocumentStats* stats)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    // A null story is an internal fault here, not a story without a rule set, so a direct caller
    // must be ready for TBError.
    if (!db) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBFormattingRuleSetMgr> sets = QueryRuleSetsOf(db);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    const WideString name = facade ? facade->GetAppliedRuleSet() : WideString();
    // A story without the facade gets the same answer as one naming no set. Nothing is recorded,
    // since there is nothing to re-apply.
    if (name.empty()) return kTBNoRuleSetErr;
    if (!sets->SetExists(name)) {
        if (stats) stats->AddMissingRuleSet(name);
        return kFailure;
    }
    WideString source;
    // A story that names no data source, or whose source cannot be read, counts as ready: there is
    // no project to open.
    if (TBDSVBlackBox::GetDataSourceName(story->GetUIDRef(), source) != kSuccess || source.empty()) return kSuccess;
    TBProjectRecordHelper project;
    // Opened only to see whether it can be; the helper is gone when the function returns.
    if (project.Initialise(PMString(source))) return kSuccess;
    if (stats) stats->AddToMissingProjects(source);
    return kFailure;
}

ErrorCode TBUpdateRuleSets::UpdateRuleSetForTextRange(ITextModel* story, int32 start, int32 length, bool16* changed,
                                                      TBUpdateDocumentStats* stats)
{
    try {
        IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
        QueryRuleSetsOf(db);
        if (const ErrorCode ready = UpdateStoryPreFlight(story, stats); ready != kSuccess) return ready;
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        if (!facade) throw TBError(__FILE__, __LINE__);
        // RangeData takes an end, not a length: start 10 and length 5 give 10 to 15.
        RangeData range(start, start + length);
        bool16 flag = kFalse;
        const ErrorCode result = facade->ReApplyRuleSet(&flag, &range, stats);
        // Written before the result is examined, so it also tells of text that changed in a
        // re-apply that failed.
        if (changed) *changed = flag;
        // A set that was not placed again is no success to report quietly.
        if (result != kSuccess && stats) stats->AddRuleSetNotReapplied(facade->GetAppliedRuleSet());
        return result;
    } catch (const TBError&) {
        return kFailure;
    }
}

ErrorCode TBUpdateRuleSets::UpdateRuleSetForSplines(const UIDList& frames, TBUpdateDocumentStats* stats)
{
    try {
        // All stories are gathered before the first re-apply, so the frames are not looked up
        // again once text has begun to change. Threaded frames show the same story, hence the
        // search that keeps each UID once, in the order first met.
        std::vector<UID> stories;
        for (int32 i = 0; i < frames.Length(); ++i) {
            const UIDRef story = StoryOfFrame(frames.GetRef(i));
            if (story == UIDRef::gNull) continue;
            if (std::find(stories.begin(), stories.end(), story.GetUID()) == stories.end())
                stories.push_back(story.GetUID());
        }
        for (const UID uid : stories) {
            InterfacePtr<ITextModel> story(frames.GetDataBase(), uid, IID_ITEXTMODEL);
            // A story that cannot be reached ends the whole call with kFailure, while
            // UpdateAllRuleSets passes over it. Stories already re-applied are not put back here.
            if (!story) throw TBError(__FILE__, __LINE__);
            // A story turned away does not spoil the answer, which stays kSuccess; the reason is
            // found in the statistics alone.
            if (UpdateStoryPreFlight(story, stats) != kSuccess) continue;
            InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
            if (!facade) throw TBError(__FILE__, __LINE__);
            ReApplyWholeStory(facade, stats);
        }
        return kSuccess;
    } catch (const TBError&) {
        return kFailure;
    }
}

ErrorCode TBUpdateRuleSets::UpdateAllRuleSets(const UIDRef& document, TBUpdateDocumentStats* stats)
{
    try {
        IDataBase* db = document.GetDataBase();
        // Called only for its throw: a document without the manager answers kFailure even when it
        // has no stories.
        QueryRuleSetsOf(db);
        InterfacePtr<IStoryList> list(document, IID_ISTORYLIST);
        if (!list) throw TBError(__FILE__, __LINE__);
        std::set<UID> processed;
        // Every story once; a rule may bring stories of its own, found by the next pass.
        for (;;) {
            // The UIDs are copied out first because a re-apply may change the list being indexed.
            // With stories A and B, where B's rules make C, the first pass handles A and B, the
            // second C, and the third finds nothing and stops.
            std::vector<UID> pending;
            for (int32 i = 0; i < list->GetAllTextModelCount(); ++i) {
                const UID uid = list->GetNthTextModelUID(i).GetUID();
                if (processed.count(uid) == 0) pending.push_back(uid);
            }
            if (pending.empty()) break;
            for (const UID uid : pending) {
                // Marked before any of the skips below; a story turned away would otherwise be
                // pending in every pass and the loop would not end.
                processed.insert(uid);
                InterfacePtr<ITextModel> story(db, uid, IID_ITEXTMODEL);
                if (!story || UpdateStoryPreFlight(story, stats) != kSuccess) continue;
                InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
                if (facade) ReApplyWholeStory(facade, stats);
            }
        }
        return kSuccess;
    } catch (const TBError&) {
        return kFailure;
    }
}

// Starts from the frame's place in the text, widens it to the enclosing record markers and accepts
// only if the widened range has room for nothing but the frame, the markers and one return.
// `range` is written only on success.
bool16 TBUpdateRuleSets::IsImpliedRuleSelection(const UIDRef& frame, InDesign::TextRange& range)
{
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(item ? item->QueryParent() : nullptr);
    InterfacePtr<IOwnedItem> anchor(parent, IID_IOWNEDITEM);
    if (!anchor) return kFalse;
    InterfacePtr<ITextModel> story(anchor->QueryTextModel());
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    Utils<ITBRecordMarkerFacade> markers;
    if (!story || !facade || !markers || facade->GetAppliedRuleSet().empty()) return kFalse;
    const int32 index = anchor->GetTextIndex();
    const int32 span = anchor->GetSpan();
    // At index 0 there is no character before the frame that could be the opening marker.
    if (index <= 0) return kFalse;
    int32 start = index;
    int32 length = span;
    if (markers->AdjustRangeToEnclosingRecordMarkers(story, start, length) != kSuccess) return kFalse;
    // The opening marker takes one character and must stand directly before the frame.
    if (index != start + 1) return kFalse;
    // For a frame at 8 with span 1, the range from 7 has length 3 with the markers alone. Length 4
    // means one more character, and the one at 7 + 4 - 2 = 9, just before the closing marker, must
    // be the return.
    if (length == span + 3) {
        if (story->GetText(start + length - 2, 1) != WideString(std::u16string(1, kReturn))) return kFalse;
    } else if (length != span + 2) {
        return kFalse;
    }
    range = InDesign::TextRange(story, start, length);
    return kTrue;
}
