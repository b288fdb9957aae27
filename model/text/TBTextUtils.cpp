/*
 * Finds the fields in a story, visits them through an ITBTagProcessor and repairs their markers. A
 * field is a start and an end marker, each a zero-width character whose character attributes carry
 * ITBTagBoundsAttrData. Document walks collect the stories, hand over rule sets first, then walk
 * each story through ProcessTextModel and ProcessTextModelRange, which recurse into anchored
 * frames, tables and owned threads. The searches share the strand functions in the unnamed
 * namespaces; positions are inclusive and a returned marker carries one reference for the caller.
 * Clean-up runs from the end of the text with the command hooks suspended.
 */
#include "TBStoryRuns.h"
#include "TBTextUtils.h"

#include "ITBTextCommandHooks.h"

#include "base/RangeData.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTabularFieldIDs.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagProcessor.h"
#include "TBID.h"
#include "ITBTextMarkers.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/ITextOnPathData.h"
#include "layout/IDocument.h"
#include "layout/IFormField.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IDeletedTextData.h"
#include "text/IOwnedItem.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/IStoryList.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;
constexpr textchar kZeroWidthSpace = 0x200B;

// The character alone proves nothing: a field marker also needs marker data of a specified type on
// the run it stands in. The searches check the character first because that is the cheaper test.
bool IsFieldMarkerCharacter(textchar c)
{
    return c == kZeroWidthNoBreakSpace || c == kZeroWidthSpace;
}

}  // namespace

bool16 TBTextUtils::StoryContainsTags(const UIDRef& story)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    // A story of length 1 holds only its terminator. The limit of TotalLength() - 2 below keeps
    // the terminator out: with a length of 2, only position 0 is read.
    if (!model || model->TotalLength() < 2) return kFalse;
    // Every marker character counts, not only the first: a stray zero-width character
    // before the first field is no field, but neither does it hide the fields after it.
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    const bool16 hit = WalkFindMarker(nullptr, model, 0, model->TotalLength() - 2, eForwards, at, count, found, kTrue);
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    return hit && marker && marker->IsMarkerTypeSpecified() ? kTrue : kFalse;
}

// Stops at the first story that holds a marker, so the full cost arises only for documents without
// fields. Only the user accessible stories are asked.
bool16 TBTextUtils::DocumentContainsTags(IDocument* document)
{
    if (!document) return kFalse;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return kFalse;
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        if (StoryContainsTags(stories->GetNthUserAccessibleStoryUID(i))) return kTrue;
    }
    return kFalse;
}

namespace {

// Accepts a null processor because the plain queries, such as StoryContainsTags, search without
// one.
void Log(ITBTagProcessor* processor, const char* message)
{
    if (processor) processor->LogMessage(message);
}

// Story weight, the unit of a whole-document walk's progress.
int32 StoryWeight(ITextModel* story)
{
    return story->TotalLength() / 100 + 1;
}

}  // namespace

// Hands one reference to the caller, who has to release it; the callers here put it in an
// InterfacePtr.
IAttributeStrand* QueryCharStrand(ITextModel* story)
{
    return static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND));
}

namespace {

// The strand's own marker object of the run at `position` (one reference), for reading.
ITBTagBoundsAttrData* PeekRunMarker(IAttributeStrand* strand, int32 position, int32& runCount, int32* runStart)
{
    // One look-up of the run gives its extent and its attributes: walks ask this of every run.
    int32 start = -1;
    const AttributeBossList* overrides = strand->PeekLocalOverrides(position, &runCount, &start);
    if (runStart) *runStart = start;
    if (!overrides) return nullptr;
    return static_cast<ITBTagBoundsAttrData*>(overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
}

// A copy of `marker` when `copy` is set, else `marker` itself; takes over the reference.
ITBTagBoundsAttrData* Handed(ITBTagBoundsAttrData* marker, bool copy)
{
    if (!marker || !copy) return marker;
    // Takes the incoming reference, so the original is released when the copy is returned.
    InterfacePtr<ITBTagBoundsAttrData> held(marker);
    return CopyMarker(held.get());
}

}  // namespace

// The returned marker is the caller's own and may be changed without effect on the text. To change
// the text, the marker has to be applied to it again.
ITBTagBoundsAttrData* QueryRunMarker(IAttributeStrand* strand, int32 position, int32& runCount, int32* runStart)
{
    // Walks step through every run: only a run's marker is copied, and only when it has one.
    return Handed(PeekRunMarker(strand, position, runCount, runStart), true);
}

// The string and the record and field IDs sit on other interfaces of the same boss and are copied
// one by one after Clone. Returns null for a null marker or when no new object can be created.
ITBTagBoundsAttrData* CopyMarker(const ITBTagBoundsAttrData* marker)
{
    if (!marker) return nullptr;
    auto* copy = static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    if (!copy) return nullptr;
    copy->Clone(marker);
    InterfacePtr<const ITextAttrString> data(marker, IID_ITEXTATTRSTRING);
    InterfacePtr<ITextAttrString> copiedData(copy, IID_ITEXTATTRSTRING);
    if (data && copiedData) copiedData->Set(data->Get());
    InterfacePtr<const ITBTabularFieldIDs> ids(marker, IID_ITBTABULARFIELDIDS);
    InterfacePtr<ITBTabularFieldIDs> copiedIDs(copy, IID_ITBTABULARFIELDIDS);
    // A marker without IDs must stay without them, so Set is not called with empty values.
    if (ids && copiedIDs && ids->HasIDs()) copiedIDs->Set(ids->GetRecordID(), ids->GetFieldID());
    return copy;
}

bool TBTextUtils::IsRuleSetStory(ITextModel* story)
{
    InterfacePtr<ITBRuleSetFacade> rules(story, IID_ITBRULESETFACADE);
    return rules && !rules->GetAppliedRuleSet().empty();
}

namespace {

// The stories of the story list from the last down, each once, and their summed weights.
// A story without its text cannot be walked, but the stories before it can: it is left
// out and collecting goes on.
std::vector<UIDRef> CollectStories(IStoryList* stories, int32& total)
{
    std::vector<UIDRef> collected;
    std::set<std::pair<IDataBase*, uint32>> seen;
    total = 0;
    for (int32 i = stories->GetUserAccessibleStoryCount() - 1; i >= 0; --i) {
        const UIDRef ref = stories->GetNthUserAccessibleStoryUID(i);
        InterfacePtr<ITextModel> story(ref, IID_ITEXTMODEL);
        // The set holds database and UID together, since a UID identifies an object only within
        // its database. The insert fails for a story that was already taken.
        if (!story || !seen.insert({ref.GetDataBase(), ref.GetUID().Get()}).second) continue;
        collected.push_back(ref);
        total += StoryWeight(story);
    }
    return collected;
}

// Every outermost rule-set story of the document goes to the rule-set callback, before
// any field of the document is visited.
void ProcessRuleSetStories(IStoryList* stories, ITBTagProcessor* processor)
{
    std::vector<UIDRef> collected;
    int32 total = 0;
    for (int32 i = stories->GetUserAccessibleStoryCount() - 1; i >= 0; --i) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
        if (!story || !processor->RequiresRuleSetProcessing()) continue;
        InterfacePtr<ITextModel> outermost(TBTextUtils::QueryTopmostRuleSetStory(story));
        if (!outermost || !TBTextUtils::IsRuleSetStory(outermost)) continue;
        const UIDRef ref = outermost->GetUIDRef();
        if (std::find(collected.begin(), collected.end(), ref) != collected.end()) continue;
        collected.push_back(ref);
        total += StoryWeight(outermost);
    }
    processor->ProgressCallback(0, total);
    int32 done = 0;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        // Fetched again by reference, because an earlier callback may have deleted the story.
        InterfacePtr<ITextModel> story(*it, IID_ITEXTMODEL);
        if (!story) continue;
        // The weight is measured anew, so the sum can differ from `total` when callbacks have
        // changed the length of the text.
        done += StoryWeight(story);
        processor->ProcessRuleSetStory(story, nullptr);
        processor->ProgressCallback(done, total);
    }
}

// Every story of the document in story order, each walked by `walk`, after the rule-set
// pass when `ruleSets` is set and the processor asks for it.
void ProcessDocumentStories(const UIDRef& document, ITBTagProcessor* processor, bool ruleSets,
                            const std::function<void(ITextModel*)>& walk)
{
    Log(processor, "ProcessAllDocumentStories");
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!doc || !stories) return;
    PMString counted("Number Of Stories = ");
    counted.AppendNumber(stories->GetUserAccessibleStoryCount());
    processor->LogMessage(counted);

    // This pass reports its own progress from 0 to its own total; the field walk below starts
    // again from 0.
    if (ruleSets && processor->RequiresRuleSetProcessing()) ProcessRuleSetStories(stories, processor);

    // Collected from the last story down, walked in story order.
    int32 total = 0;
    const std::vector<UIDRef> collected = CollectStories(stories, total);
    processor->ProgressCallback(0, total);
    int32 done = 0;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        InterfacePtr<ITextModel> story(*it, IID_ITEXTMODEL);
        if (story) {
            done += StoryWeight(story);
            walk(story);
        }
        // Reported for a story that has gone as well, with the sum unchanged.
        processor->ProgressCallback(done, total);
    }
}

}  // namespace

// Walks by the story pointer and not by the reference, because the rule sets were handed over in
// the first pass and the overload for references would do it again.
void TBTextUtils::ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor)
{
    ProcessDocumentStories(document, processor, true, [processor](ITextModel* story) {
        ProcessTextModel(story, processor, eFrames | eTables | eFormattingRules);
    });
}

// The caller's `walk` replaces ProcessTextModel altogether, so the callbacks before and after a
// story happen only if `walk` makes them.
void TBTextUtils::ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor,
                                            const std::function<void(ITextModel*)>& walk)
{
    ProcessDocumentStories(document, processor, true, walk);
}

// Tables are still walked, as eTables is set; what is left out is the rule-set pass and the
// formatting rules of frames.
void TBTextUtils::ProcessAllDocumentStories_NoRulesAndTables(const UIDRef& document, ITBTagProcessor* processor)
{
    ProcessDocumentStories(document, processor, false, [processor](ITextModel* story) {
        ProcessTextModel(story, processor, eFrames | eTables);
    });
}

void TBTextUtils::ProcessFrame_NoRulesAndTables(const UIDRef& frame, ITBTagProcessor* processor)
{
    InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
    if (!processor || !frameData || !frameData->GetTextContentUID().IsValid()) return;
    InterfacePtr<IMultiColumnTextFrame> columns(frame.GetDataBase(), frameData->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    // The story's own reference, so that its rule set is handed over first.
    if (columns) ProcessTextModel(columns->GetTextModelRef(), processor, eFrames | eTables);
}

// Climbs from the story's first frame to the nearest owned item, moves on to the text that item is
// anchored in, and repeats. With story A anchored in B and B anchored in C, the answer is C if C
// has a rule set, else null, even if A or B has one. A story without frames gives null. The result
// carries a reference for the caller.
ITextModel* TBTextUtils::QueryTopmostRuleSetStory(ITextModel* story)
{
    if (!story) return nullptr;
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    const UIDRef storyRef = story->GetUIDRef();
    InterfacePtr<IHierarchy> frame(storyRef.GetDataBase(), frames->GetNthFrameUID(0), IID_IHIERARCHY);
    if (!frame) return nullptr;
    // Only the outermost story decides: an inner story's own rule set is not consulted.
    for (InterfacePtr<IHierarchy> up(frame->QueryParent()); up; up = InterfacePtr<IHierarchy>(up->QueryParent())) {
        InterfacePtr<IOwnedItem> owned(up, IID_IOWNEDITEM);
        if (!owned) continue;
        InterfacePtr<ITextModel> owner(owned->QueryTextModel());
        return owner ? QueryTopmostRuleSetStory(owner) : nullptr;
    }
    if (!IsRuleSetStory(story)) return nullptr;
    // The caller releases the result, while `story` itself was only lent to this method.
    story->AddRef();
    return story;
}

namespace {

// Characters read one by one before the run they stand in is looked up, so that the short
// texts between and inside fields cost a read per character and a long run without a marker
// little more than the one look-up it took before: a look-up costs about as much as reading
// this many characters.
constexpr int32 kCharactersBeforeRunSkip = 16;

// The marker nearest `start` towards `limit` (both included; `start` alone when `limit` lies
// behind it) whose marker character stands in its run: the position of that character.
// Only marker characters and runs passed over long stretches are looked up in the strand.
bool16 FindMarkerCharacter(ITBTagProcessor* processor, const ITextModel* story, IAttributeStrand* strand,
                           int32 start, int32 limit, TBTextUtils::eWalkDirection direction, int32& position,
                           int32& runCount, ITBTagBoundsAttrData*& data, bool copy)
{
    const bool forwards = direction == TBTextUtils::eForwards;
    const int32 step = forwards ? 1 : -1;
    // Clamping keeps GetChar inside the story. Forwards from 10 with limit 4, `last` becomes 10
    // and `end` 11, so only position 10 is read.
    const int32 last = std::clamp(forwards ? std::max(limit, start) : std::min(limit, start), 0,
                                  story->TotalLength() - 1);
    // Past `last` by one step: where the scan ends.
    const int32 end = last + step;
    for (int32 p = start; p != end;) {
        bool markerCharacter = false;
        for (int32 read = 0; read < kCharactersBeforeRunSkip && p != end; ++read, p += step) {
            markerCharacter = IsFieldMarkerCharacter(story->GetChar(p));
            if (markerCharacter) break;
        }
        // `end` can lie one step outside the story, so it must not be looked up in the strand.
        if (p == end) break;
        int32 count = 0;
        int32 runStart = -1;
        InterfacePtr<ITBTagBoundsAttrData> marker(PeekRunMarker(strand, p, count, &runStart));
        // A count of 0 would leave `p` where it is and the loop would not end.
        if (count == 0) break;
        const bool specified = marker && marker->GetType() != ITBTagBoundsAttrData::eUnspecified;
        if (marker) Log(processor, "WalkFindMarker: pData != nil");
        if (specified && markerCharacter) {
            position = p;
            runCount = count;
            data = Handed(marker.forget(), copy);
            return kTrue;
        }
        // A run without marker data holds no marker: it is passed over whole. One with
        // data may hold its character anywhere, so it is read on from the unit not read yet.
        if (specified) continue;
        p = forwards ? p + count : runStart - 1;
        // Skipping a run can jump beyond `end`, which the loop condition, a test for inequality,
        // would not notice.
        if (forwards ? p > last : p < last) break;
    }
    Log(processor, "WalkFindMarker: return kFalse");
    return kFalse;
}

// With `zeroWidthOnly` a hit is a marker character. Without it a hit is any position whose run
// carries a specified marker, even on an ordinary character: `start` itself, the first character
// of a later run when going forwards, or the last one of an earlier run when going backwards.
// `data` is null unless something is found.
bool16 FindMarkerInStrand(ITBTagProcessor* processor, ITextModel* story, IAttributeStrand* strand, int32 start,
                          int32 limit, TBTextUtils::eWalkDirection direction, int32& position, int32& runCount,
                          ITBTagBoundsAttrData*& data, bool16 zeroWidthOnly, bool copy)
{
    data = nullptr;
    if (start < 0 || start > story->TotalLength() - 1) {
        Log(processor, "WalkFindMarker: pStartPos < 0 || pStartPos > pTextModel->TotalLength() - 1");
        return kFalse;
    }
    if (!strand) {
        Log(processor, "WalkFindMarker: attribStrand == nil");
        Log(processor, "WalkFindMarker: return kFalse");
        return kFalse;
    }
    if (zeroWidthOnly)
        return FindMarkerCharacter(processor, story, strand, start, limit, direction, position, runCount, data, copy);
    int32 p = start;
    for (;;) {
        int32 count = 0;
        int32 runStart = -1;
        InterfacePtr<ITBTagBoundsAttrData> marker(PeekRunMarker(strand, p, count, &runStart));
        if (marker) Log(processor, "WalkFindMarker: pData != nil");
        if (marker && marker->GetType() != ITBTagBoundsAttrData::eUnspecified) {
            position = p;
            runCount = count;
            data = Handed(marker.forget(), copy);
            return kTrue;
        }
        p = direction == TBTextUtils::eForwards ? p + count : runStart - 1;
        if (count == 0) {
            Log(processor, "WalkFindMarker: count is 0");
            break;
        }
        // The limit is tested after a step, so `start` is looked at even when it already lies
        // beyond the limit.
        if (direction == TBTextUtils::eForwards ? p > limit : p < limit) break;
    }
    Log(processor, "WalkFindMarker: return kFalse");
    return kFalse;
}

// Looks at the marker characters one after another and lets each candidate decide whether it is
// the other end of `marker`. Markers of other fields in between are passed over, so nested fields
// do not end the search.
bool16 FindOppositeEndMarkerInStrand(ITBTagProcessor* processor, ITextModel* story, IAttributeStrand* strand,
                                     int32 start, int32 limit, ITBTagBoundsAttrData* marker,
                                     TBTextUtils::eWalkDirection direction, int32& position,
                                     ITBTagBoundsAttrData*& partner, bool copy)
{
    Log(processor, "WalkFindOppositeEndMarker");
    partner = nullptr;
    int32 p = start;
    for (;;) {
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        // The candidates are asked for without a copy, since most are only compared; the partner
        // alone is copied, and only if `copy` is set.
        if (!FindMarkerInStrand(processor, story, strand, p, limit, direction, p, count, found, kTrue, false)) {
            Log(processor, "WalkFindOppositeEndMarker  WalkFindMarker == kFalse");
            break;
        }
        InterfacePtr<ITBTagBoundsAttrData> candidate(found);
        if (!candidate) {
            Log(processor, "WalkFindOppositeEndMarker  WalkFindMarker returned TRUE but no data!");
            break;
        }
        if (candidate->IsOppositeEndMarker(marker)) {
            Log(processor, "WalkFindOppositeEndMarker  data->IsOppositeEndMarker(pMarkerData) == kTrue");
            position = p;
            partner = Handed(candidate.forget(), copy);
            return kTrue;
        }
        // Forwards the rest of the marker's run is skipped; backwards the search goes on directly
        // before the marker character.
        p = direction == TBTextUtils::eForwards ? p + count : p - 1;
        if (direction == TBTextUtils::eForwards ? p > limit : p < limit) break;
    }
    Log(processor, "WalkFindOppositeEndMarker  returning kFalse");
    return kFalse;
}

}  // namespace

// The range is the primary thread only. Threads that belong to tables, footnotes and the like are
// reached through their owned items in ProcessOwnedItemsInRange.
void TBTextUtils::ProcessTextModel(ITextModel* story, ITBTagProcessor* processor, int32 flags)
{
    const UIDRef ref = story->GetUIDRef();
    processor->PreProcessStory(ref);
    ProcessTextModelRange(story, 0, story->GetPrimaryStoryThreadSpan() - 1, processor, flags);
    processor->PostProcessStory(ref);
}

void TBTextUtils::ProcessTextModel(const UIDRef& storyRef, ITBTagProcessor* processor, int32 flags)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return;
    // The story's rule set is handed over with a null range, which stands for the whole story.
    // ProcessTextModelRange passes a RangeData instead.
    if (IsRuleSetStory(story) && processor->RequiresRuleSetProcessing()) processor->ProcessRuleSetStory(story, nullptr);
    // The rule set went over whole: not once more per range.
    if (processor->ShouldProcessIndividualTags(story)) ProcessTextModel(story, processor, flags & ~eRuleSets);
}

// Does nothing for an item that has no text on a path, so VisitFrames can call it for every frame.
void TBTextUtils::ProcessTextOnAPath(const UIDRef& item, ITBTagProcessor* processor)
{
    InterfacePtr<ITextOnPathData> onPath(item, IID_ITEXTONPATHDATA);
    const UID frameUID = onPath ? onPath->GetTOPFrameUID() : kInvalidUID;
    if (!processor || !frameUID.IsValid()) return;
    InterfacePtr<IMultiColumnTextFrame> frame(item.GetDataBase(), frameUID, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(frame ? frame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    if (story) ProcessTextModel(story, processor, eAllButTablesInsideFields);
}

// `start` and `end` are both included. The order is rule set, owned items, fields from the last to
// the first, then the story's own item data. Going backwards means that a callback which changes
// the length of its field leaves the positions still to be visited valid.
void TBTextUtils::ProcessTextModelRange(ITextModel* story, int32 start, int32 end, ITBTagProcessor* processor,
                                        int32 flags)
{
    if ((flags & eRuleSets) && IsRuleSetStory(story) && processor->RequiresRuleSetProcessing()) {
        // RangeData ends behind the last character, `end` stands on it, hence the 1.
        RangeData range(start, end + 1);
        processor->ProcessRuleSetStory(story, &range);
    }
    if (!processor->ShouldProcessIndividualTags(story)) return;
    processor->LogMessage("ProcessTextModelRange");
    // The story's last character is its terminator and is kept out of the walk: with a length of
    // 10, an `end` of 9 becomes 8. An empty story then has `end` at -1 and is left before the
    // range callbacks.
    if (end + 1 == story->TotalLength()) {
        processor->LogMessage("ProcessTextModelRange - pEndPos == pTextModel->TotalLength() - 1 - setting back");
        --end;
    }
    if (end < start) {
        processor->LogMessage("ProcessTextModelRange - pEndPos < pStartPos");
        return;
    }
    const UIDRef ref = story->GetUIDRef();
    const int32 length = end - start + 1;
    processor->PreProcessStoryRange(ref, start, length);
    // Runs before the fields are searched, so the search below sees the text as the callbacks for
    // the owned items have left it.
    ProcessOwnedItemsInRange(story, start, length, processor, flags);

    // The walk reads the strand's own markers; a processor that may change the markers it
    // is handed gets copies, so that nothing it does reaches the document outside a command.
    const bool copy = processor->MayChangeMarkers() != kFalse;
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    int32 at = -1;
    int32 runCount = 0;
    ITBTagBoundsAttrData* found = nullptr;
    bool16 more = FindMarkerInStrand(processor, story, strand, end, start, eBackwards, at, runCount, found, kTrue, false);
    // A search that begins before `start` still looks at its first position, so a hit may lie
    // outside the range; the second condition keeps it from being visited.
    while (more && at >= start) {
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        int32 next = at - 1;
        int32 partnerAt = -1;
        ITBTagBoundsAttrData* partner = nullptr;
        // Going backwards, a field is normally met at its end marker. A start marker comes up here
        // when its end was not paired on the way, and it is then looked for only up to `end`.
        if (marker->IsStartMarker()) {
            processor->LogMessage("Found IsStartMarker");
            Log(processor, "WalkForwardsFindEndMarker");
            if (FindOppositeEndMarkerInStrand(processor, story, strand, at + 1, end, marker, eForwards, partnerAt,
                                              partner, copy)) {
                InterfacePtr<ITBTagBoundsAttrData> endMarker(partner);
                // The met marker is handed over only after the search, which still needs it; a
                // marker without a partner costs no copy.
                InterfacePtr<ITBTagBoundsAttrData> startMarker(Handed(marker.forget(), copy));
                processor->ProcessTag(story, at, partnerAt - at + 1, startMarker, endMarker, kFalse);
            }
        } else if (marker->IsEndMarker()) {
            processor->LogMessage("Found IsEndMarker");
            Log(processor, "WalkBackwardsFindStartMarker");
            if (FindOppositeEndMarkerInStrand(processor, story, strand, at - 1, start, marker, eBackwards, partnerAt,
                                              partner, copy)) {
                InterfacePtr<ITBTagBoundsAttrData> startMarker(partner);
                InterfacePtr<ITBTagBoundsAttrData> endMarker(Handed(marker.forget(), copy));
                // With `at` equal to `start` the search still looks at `start` - 1, so the partner
                // may stand just before the range. The last argument is then kFalse, and it is
                // kTrue when the whole field lies inside.
                processor->ProcessTag(story, partnerAt, at - partnerAt + 1, startMarker, endMarker,
                                      partnerAt >= start ? kTrue : kFalse);
                // Continues before the field's start marker, so fields nested in it get no
                // callback of their own from this walk.
                next = partnerAt - 1;
            }
        }
        found = nullptr;
        more = FindMarkerInStrand(processor, story, strand, next, start, eBackwards, at, runCount, found, kTrue, false);
    }
    // Releases a hit before `start` that ended the loop without being taken over by an
    // InterfacePtr.
    if (found) found->Release();

    InterfacePtr<ITBPageItemData> storyData(story, IID_ITBPAGEITEMDATA);
    // The length is read again here because callbacks may have changed the text. The closing
    // callback below gets the same start and length as the opening one.
    if (storyData) processor->ProcessAdornedStory(story, story->TotalLength() - 1, storyData);
    processor->PostProcessStoryRange(ref, start, length);
}

namespace {

// The graphic frames at or below an anchored item, in the order the hierarchy lists them.
std::vector<UIDRef> GraphicFramesOf(const UIDRef& item, IHierarchy* hierarchy)
{
    UIDList found(item.GetDataBase());
    hierarchy->GetDescendents(&found, IID_IGRAPHICFRAMEDATA, kTrue);
    std::vector<UIDRef> frames;
    for (int32 i = 0; i < found.Length(); ++i) frames.push_back(found.GetRef(i));
    return frames;
}

// The steps run over all frames in turn: formatting rules, text on paths, the frames themselves,
// then their text. The list is taken by value because a frame for which the formatting rule
// answers kTrue is struck from it and gets none of the later steps.
void VisitFrames(std::vector<UIDRef> frames, ITBTagProcessor* processor, int32 flags)
{
    if (flags & TBTextUtils::eFormattingRules) {
        // Counting down keeps erasing harmless: if index 1 of three is removed, the former index 2
        // has been asked already and index 0 does not move.
        for (size_t i = frames.size(); i-- > 0;)
            if (processor->ProcessFormattingRule(frames[i]) == kTrue) frames.erase(frames.begin() + static_cast<long>(i));
    }
    if (flags & (TBTextUtils::eFrames | TBTextUtils::eFrameText)) {
        for (const UIDRef& frame : frames) TBTextUtils::ProcessTextOnAPath(frame, processor);
    }
    if (flags & TBTextUtils::eFrames) {
        for (const UIDRef& frame : frames) {
            InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
            // Type 0 means the frame's data marks it as nothing special, and it is treated like a
            // frame without data.
            if (data && data->GetType() != 0) processor->ProcessAdornedFrame(frame, data);
            else processor->ProcessUnadornedFrame(frame);
            if (InterfacePtr<IFormField> field(frame, IID_IFORMFIELD); field) processor->ProcessFormField(frame, field);
        }
    }
    if (flags & TBTextUtils::eFrameText) {
        for (const UIDRef& frame : frames) {
            InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
            if (!frameData) {
                processor->LogMessage("ProcessOwnedItemsInRange: gfxFrameData is nil");
                continue;
            }
            if (frameData->GetTextContentUID() == kInvalidUID) {
                processor->LogMessage("ProcessOwnedItemsInRange: textContent == kInvalidUID");
                continue;
            }
            // The host answers the text set along a path as the frame's content too; that
            // text had its walk with the path.
            if (InterfacePtr<ITextOnPathData> onPath(frame, IID_ITEXTONPATHDATA);
                onPath && onPath->GetTOPFrameUID() == frameData->GetTextContentUID())
                continue;
            InterfacePtr<IMultiColumnTextFrame> columns(frame.GetDataBase(), frameData->GetTextContentUID(),
                                                        IID_IMULTICOLUMNTEXTFRAME);
            if (!columns) continue;
            InterfacePtr<ITextModel> story(columns->GetTextModelRef(), IID_ITEXTMODEL);
            if (!story) {
                processor->LogMessage("ProcessOwnedItemsInRange: textModel is nil!");
                continue;
            }
            // Text in anchored frames is walked with this fixed set of flags and not with the
            // caller's, so it may be searched more widely than the text around it.
            TBTextUtils::ProcessTextModel(story, processor, TBTextUtils::eAllButTablesInsideFields);
        }
    }
}

}  // namespace

// Returns kFalse only when the story has no owned item strand. Items that cannot be visited are
// logged or passed over, and the walk goes on with the next one.
bool16 TBTextUtils::ProcessOwnedItemsInRange(ITextModel* story, int32 start, int32 length, ITBTagProcessor* processor,
                                             int32 flags)
{
    processor->LogMessage("ProcessOwnedItemsInRange");
    // Keeps eNone from visiting owned threads, which the loop below walks without asking the
    // flags.
    if (flags == eNone) {
        processor->LogMessage("ProcessOwnedItemsInRange: pProcess == eNone");
        return kTrue;
    }
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!strand) {
        processor->LogMessage("ProcessOwnedItemsInRange: ownedItemStrand == nil");
        processor->LogMessage("ProcessOwnedItemsInRange: returning kFalse");
        return kFalse;
    }
    OwnedItemDataList items;
    strand->CollectOwnedItems(start, length, &items);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // Items are fetched again one by one: a callback may have deleted one visited later.
    for (const OwnedItemData& owned : items) {
        const UIDRef item(db, owned.fUID);
        // An owned item with a thread of its own (hidden text, a footnote) is walked as a
        // story of its own would be; a thread tracked changes keep as deleted text is not.
        const bool isTable =
            InterfacePtr<ITableFrame>(item, IID_ITABLEFRAME) || InterfacePtr<ITableModel>(item, IID_ITABLEMODEL);
        if (int32 threadStart = -1; !isTable && story->GetOwnedThreadSpan(owned.fUID, 0, &threadStart) > 0) {
            InterfacePtr<IDeletedTextData> deleted(item, IID_IDELETEDTEXTDATA);
            if (deleted && deleted->HoldsDeletedText()) {
                processor->LogMessage("ProcessOwnedItemsInRange: deletedTextData != nil!");
                continue;
            }
            // The thread's text without its terminator.
            const int32 span = story->GetOwnedThreadSpan(owned.fUID, 0);
            // With a thread start of 100 and a span of 12 the range is 100 to 110, and the
            // terminator stands at 111. A span of 1 gives an end before the start, and the range
            // walk returns without visiting anything in it.
            ProcessTextModelRange(story, threadStart, threadStart + span - 2, processor, eAllButTablesInsideFields);
            continue;
        }
        if (flags & eTables) {
            // An anchored table stands in the text as its table frame.
            InterfacePtr<ITableModel> table(item, IID_ITABLEMODEL);
            if (InterfacePtr<ITableFrame> frame(item, IID_ITABLEFRAME); !table && frame)
                table = InterfacePtr<ITableModel>(frame->QueryModel());
            if (table) {
                // Unless the flags ask for it, a table anchored within a field is passed over,
                // because it belongs to that field's content.
                if (!(flags & eTablesInsideFields) && IsPositionInsideOfTag(story, owned.fAt)) {
                    processor->LogMessage(
                        "ProcessOwnedItemsInRange: IsPositionInsideOfTag(pTextModel, walk->fAt) == kTrue");
                    continue;
                }
                ProcessTableModelInRange(story, table, processor, flags);
                continue;
            }
        }
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) {
            processor->LogMessage("ProcessOwnedItemsInRange: hier == nil");
            continue;
        }
        VisitFrames(GraphicFramesOf(item, hierarchy), processor, flags);
    }
    processor->LogMessage("ProcessOwnedItemsInRange: returning kTrue");
    return kTrue;
}

// The processor can refuse the table in ProcessTable, and then no cell is visited; that counts as
// success. Graphic cells are reported only if their frame has data of a tagged type, text cells
// are walked as ranges of the story.
bool16 TBTextUtils::ProcessTableModelInRange(ITextModel* story, ITableModel* table, ITBTagProcessor* processor,
                                             int32 flags)
{
    if (!processor->ProcessTable(table)) return kTrue;
    for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
        if (CellContentUtils::IsGraphicCell(table, cell)) {
            const UIDRef frame = CellContentUtils::GetPageItem(table, cell);
            InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
            if (data && data->GetType() != ITBPageItemData::kUntagged) processor->ProcessAdornedFrame(frame, data);
            continue;
        }
        int32 start = 0;
        int32 length = 0;
        // The extent is fetched for each cell in turn, since the callbacks for an earlier cell may
        // have moved the later ones. A start of 40 and a length of 6 give the range 40 to 45.
        if (GetTableCellStartLength(cell, table, start, length))
            ProcessTextModelRange(story, start, start + length - 1, processor, flags);
    }
    return kTrue;
}

// Hands out a copy, so the caller may change or keep it. Internal tests that only look at the
// marker call FindMarker without a copy.
bool16 TBTextUtils::WalkFindMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                   eWalkDirection direction, int32& position, int32& runCount,
                                   ITBTagBoundsAttrData*& data, bool16 zeroWidthOnly)
{
    return FindMarker(processor, story, start, limit, direction, position, runCount, data, zeroWidthOnly, true);
}

// With `copy` off, `data` is the strand's own object: read it and release it, but do not write to
// it.
bool16 TBTextUtils::FindMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                               eWalkDirection direction, int32& position, int32& runCount,
                               ITBTagBoundsAttrData*& data, bool16 zeroWidthOnly, bool copy)
{
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    return FindMarkerInStrand(processor, story, strand, start, limit, direction, position, runCount, data,
                              zeroWidthOnly, copy);
}

bool16 TBTextUtils::WalkFindOppositeEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                              ITBTagBoundsAttrData* marker, eWalkDirection direction, int32& position,
                                              ITBTagBoundsAttrData*& partner)
{
    return FindOppositeEndMarker(processor, story, start, limit, marker, direction, position, partner, true);
}

bool16 TBTextUtils::FindOppositeEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                          ITBTagBoundsAttrData* marker, eWalkDirection direction, int32& position,
                                          ITBTagBoundsAttrData*& partner, bool copy)
{
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    return FindOppositeEndMarkerInStrand(processor, story, strand, start, limit, marker, direction, position, partner,
                                         copy);
}

// The caller passes the position after the start marker as `start`, as the search includes its
// first position.
bool16 TBTextUtils::WalkForwardsFindEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                              ITBTagBoundsAttrData* marker, int32& position,
                                              ITBTagBoundsAttrData*& partner)
{
    Log(processor, "WalkForwardsFindEndMarker");
    return WalkFindOppositeEndMarker(processor, story, start, limit, marker, eForwards, position, partner);
}

bool16 TBTextUtils::WalkBackwardsFindStartMarker(ITBTagProcessor* processor, ITextModel* story, int32 start,
                                                 int32 limit, ITBTagBoundsAttrData* marker, int32& position,
                                                 ITBTagBoundsAttrData*& partner)
{
    Log(processor, "WalkBackwardsFindStartMarker");
    return WalkFindOppositeEndMarker(processor, story, start, limit, marker, eBackwards, position, partner);
}

// Looks only at the run's attribute and not at the character, so it also answers for an ordinary
// character that carries marker data.
ITBTagBoundsAttrData* TBTextUtils::QueryBoundsData(ITextModel* story, int32 position)
{
    if (!story) return nullptr;
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    if (!strand) return nullptr;
    int32 count = 0;
    return QueryRunMarker(strand, position, count);
}

bool16 TBTextUtils::IsZeroWidthNoBreakChar(ITextModel* story, int32 position)
{
    return IsFieldMarkerCharacter(story->GetChar(position)) ? kTrue : kFalse;
}

// The position is a place between characters, before the one with that index. With markers at 5
// and 9, the positions 6 to 9 are inside, since text inserted there would land between the
// markers; 5 and 10 are outside. Only the nearest marker at or before the position decides.
bool16 TBTextUtils::IsPositionInsideOfTag(ITextModel* story, int32 position)
{
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!FindMarker(nullptr, story, position, 0, eBackwards, at, count, found, kTrue, false)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (marker->IsStartMarker()) return at < position ? kTrue : kFalse;
    return marker->IsEndMarker() && at == position ? kTrue : kFalse;
}

// Both markers must lie outside the range and belong to one field. With markers at 5 and 9, a
// start of 6 and a length of 3 search from 5 backwards and from 9 forwards, and give kTrue. A
// range at the very start of the story has no room for a marker before it.
bool16 TBTextUtils::IsRangeInsideOfTag(ITextModel* story, int32 start, int32 length)
{
    if (!story || start <= 0) return kFalse;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!FindMarker(nullptr, story, start - 1, 0, eBackwards, at, count, found, kTrue, false)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> opening(found);
    if (!opening->IsStartMarker()) return kFalse;
    found = nullptr;
    if (!FindMarker(nullptr, story, start + length, story->TotalLength() - 1, eForwards, at, count, found, kTrue,
                    false))
        return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> closing(found);
    return closing->IsEndMarker() && opening->IsOppositeEndMarker(closing) ? kTrue : kFalse;
}

bool16 TBTextUtils::RangeContainsTags(ITextModel* story, const RangeData& range)
{
    if (!story || range.IsEmpty()) return kFalse;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    // The range's end is exclusive and the search limit inclusive: a range from 4 to 8 reads the
    // characters 4 to 7. A single marker is enough, whether or not its partner is in the range.
    const bool16 hit = WalkFindMarker(nullptr, story, range.Start(), range.End() - 1, eForwards, at, count, found, kTrue);
    InterfacePtr<ITBTagBoundsAttrData> release(found);
    return hit;
}

// Moves a position behind the field it stands in, and repeats while the new place is inside a
// field again. With markers at 5 and 9, position 7 becomes 10. Each round moves forwards, so the
// loop ends; a start marker without an end leaves the position where it is.
int32 TBTextUtils::PositionOutsideFields(ITextModel* story, int32 position)
{
    if (!story) return position;
    while (IsPositionInsideOfTag(story, position)) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        if (!WalkFindMarker(nullptr, story, position, 0, eBackwards, at, count, found, kTrue)) break;
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        // IsPositionInsideOfTag was true, so an end marker found here stands at the position
        // itself, and one step is enough.
        if (marker->IsEndMarker()) {
            position = at + 1;
            continue;
        }
        int32 endAt = -1;
        ITBTagBoundsAttrData* partner = nullptr;
        if (!WalkForwardsFindEndMarker(nullptr, story, at + 1, story->TotalLength() - 2, marker, endAt, partner)) break;
        InterfacePtr<ITBTagBoundsAttrData> held(partner);
        position = endAt + 1;
    }
    return position;
}

// With markers at 5 and 9, start 7 and length 6 become start 5 and length 8, as the end marker at
// 9 brings in its partner. A range that lies between two markers without holding either is not
// widened. Returns kTrue only if `start` or `length` was changed.
bool16 TBTextUtils::WidenToWholeFields(ITextModel* story, int32& start, int32& length)
{
    if (!story || length <= 0) return kFalse;
    const int32 storyLast = story->TotalLength() - 2;
    int32 first = start;
    int32 last = start + length - 1;
    // A partner taken in may bring markers of its own whose partners lie further out.
    for (bool widened = true; widened;) {
        widened = false;
        // `last` may grow during this loop, and the new part is then read in the same pass. Growth
        // at the front needs another pass, which `widened` asks for.
        for (int32 i = first; i <= last;) {
            int32 at = -1;
            int32 count = 0;
            ITBTagBoundsAttrData* found = nullptr;
            if (!WalkFindMarker(nullptr, story, i, last, eForwards, at, count, found, kTrue)) break;
            InterfacePtr<ITBTagBoundsAttrData> marker(found);
            if (at > last) break;
            int32 partnerAt = -1;
            ITBTagBoundsAttrData* partner = nullptr;
            if (marker->IsStartMarker())
                WalkForwardsFindEndMarker(nullptr, story, at + 1, storyLast, marker, partnerAt, partner);
            else if (marker->IsEndMarker())
                WalkBackwardsFindStartMarker(nullptr, story, at - 1, 0, marker, partnerAt, partner);
            InterfacePtr<ITBTagBoundsAttrData> held(partner);
            // Only a partner outside the present range widens it; one already inside needs
            // nothing.
            if (partner && partnerAt > last) {
                last = partnerAt;
                widened = true;
            } else if (partner && partnerAt < first) {
                first = partnerAt;
                widened = true;
            }
            i = at + 1;
        }
    }
    if (first == start && last == start + length - 1) return kFalse;
    start = first;
    length = last - first + 1;
    return kTrue;
}

// Goes through the runs from the start of the story and compares the start markers with the one
// given. `start` and `end` are set to the two marker positions only on success. If several fields
// carry equal data, the first one with an end marker is taken.
bool16 TBTextUtils::FindMarker(ITextModel* story, int32& start, int32& end, ITBTagBoundsAttrData* marker)
{
    if (!story || !marker) return kFalse;
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    if (!strand) return kFalse;
    const int32 last = story->TotalLength() - 1;
    for (int32 p = 0; p < last;) {
        int32 count = 0;
        int32 runStart = -1;
        InterfacePtr<ITBTagBoundsAttrData> data(QueryRunMarker(strand, p, count, &runStart));
        // A run without length would keep `p` in place for ever.
        if (count <= 0) return kFalse;
        // The strand hands out copies of its runs' attributes, so the marker a caller holds
        // is never the run's own object: the first start marker with equal data is its field.
        if (data && data->IsStartMarker() && (data.get() == marker || data->Compare(marker))) {
            int32 partnerAt = -1;
            ITBTagBoundsAttrData* partner = nullptr;
            if (WalkForwardsFindEndMarker(nullptr, story, p + 1, last, data, partnerAt, partner)) {
                InterfacePtr<ITBTagBoundsAttrData> release(partner);
                start = p;
                end = partnerAt;
                return kTrue;
            }
        }
        p += count;
    }
    return kFalse;
}

// Cleans thread by thread, so that a marker is paired only within its own thread and never across,
// say, two cells. With threads at 0 to 49 and 50 to 60, `p` goes from 60 to 49 to -1; deletions in
// the later thread do not move the earlier one.
bool16 TBTextUtils::CleanUpTags(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return kFalse;
    int32 p = story->TotalLength() - 1;
    while (p >= 0) {
        int32 start = -1;
        const int32 span = story->GetStoryThreadSpan(p, &start);
        if (span <= 0) break;
        CleanUpTags(storyRef, start, span);
        p = start - 1;
    }
    return kTrue;
}

// Leaves complete outer fields with their two marker characters, and removes orphans, markers
// between a pair, and marker data that has spread to ordinary characters. Zero-width characters
// without marker data are not touched.
bool16 TBTextUtils::CleanUpTags(const UIDRef& storyRef, int32 start, int32 length)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return kFalse;
    if (length == -1) length = story->TotalLength();
    // Repairs are no edits of placed fields: the hooks neither count nor re-examine them.
    TBTextCommandHooksSuspension hooksOff(TBTextCommandHooksSuspension::kBoth);
    // Nothing is changed unless the hooks are really off.
    if (!hooksOff.Suspended()) return kFalse;
    // From the end: every change lies at or after the positions still to be visited.
    int32 p = start + length - 1;
    while (p >= start) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        // Searches with zeroWidthOnly off, because ordinary characters carrying marker data have
        // to be found too.
        if (!WalkFindMarker(nullptr, story, p, start, eBackwards, at, count, found, kFalse)) break;
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        p = at - 1;
        if (!IsZeroWidthNoBreakChar(story, at)) {
            // Only the ordinary characters before `at` in its run: the run may begin with the
            // marker character whose attribute spread onto them, and that one stays.
            InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
            int32 first = at;
            // Example: a run from 10 to 14 with its marker character at 10 is met at 14. `first`
            // goes back to 11, four characters are cleared, and the next round starts at 10 with
            // the real marker. The bound `start` keeps the clearing inside the range.
            const int32 runStart = std::max(start, strand ? strand->GetRunStart(at) : at);
            while (first > runStart && !IsZeroWidthNoBreakChar(story, first - 1)) --first;
            Utils<ITBTextMarkers>()->ClearAttribute(story, first, at - first + 1);
            p = first - 1;
            continue;
        }
        if (marker->IsEndMarker()) {
            int32 partnerAt = -1;
            ITBTagBoundsAttrData* partner = nullptr;
            if (WalkFindOppositeEndMarker(nullptr, story, at, start, marker, eBackwards, partnerAt, partner)) {
                InterfacePtr<ITBTagBoundsAttrData> held(partner);
                // The pair stays and everything marked between it goes. With markers at 5 and 9
                // the range is 6 to 8, and the walk resumes at 4, as `p` is set before the start
                // marker.
                if (!DeleteMarkersInRange(story, partnerAt + 1, at - 1)) return kFalse;
                p = partnerAt - 1;
                continue;
            }
        }
        // A start marker met here has no end marker after it; an end marker without its
        // start marker is an orphan too.
        if (!KernSafeDeleteMarkerChar(storyRef, at)) return kFalse;
    }
    return kTrue;
}

// Both bounds are included, and an empty range, as between two adjacent markers, succeeds without
// a change. Marker characters are removed; on ordinary characters only the attribute is cleared,
// since they are the user's text.
bool16 TBTextUtils::DeleteMarkersInRange(ITextModel* story, int32 first, int32 last)
{
    const UIDRef storyRef = story->GetUIDRef();
    TBTextCommandHooksSuspension hooksOff(TBTextCommandHooksSuspension::kBoth);
    if (!hooksOff.Suspended()) return kFalse;
    int32 p = last;
    while (p >= first) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        if (!WalkFindMarker(nullptr, story, p, first, eBackwards, at, count, found, kFalse)) break;
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        if (at < first) break;
        if (IsZeroWidthNoBreakChar(story, at)) {
            if (!KernSafeDeleteMarkerChar(storyRef, at)) return kFalse;
        } else {
            Utils<ITBTextMarkers>()->ClearAttribute(story, at, 1);
        }
        // Moves on even when the character was kept for its kerning, so the same position is not
        // met twice.
        p = at - 1;
    }
    return kTrue;
}

// Where a pair kern sits on the marker character or on the next one, deleting would disturb the
// kerned pair. Then only the marker data is cleared and the zero-width character stays as plain
// text, no longer a field marker.
bool16 TBTextUtils::KernSafeDeleteMarkerChar(const UIDRef& storyRef, int32 position)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return kFalse;
    if (HasKerning(story, position) || HasKerning(story, position + 1))
        return Utils<ITBTextMarkers>()->ClearAttribute(story, position, 1);
    return DeleteMarkerChar(storyRef, position);
}

bool16 TBTextUtils::DeleteMarkerChar(const UIDRef& storyRef, int32 position)
{
    // The delete-field-marker command suspends the text command hooks: a marker character
    // going is a repair, neither a field leaving nor an edit to widen.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDeleteFieldMarkerCmd(storyRef, position, 1) : nullptr);
    if (!command) return kFalse;
    if (commands->ProcessCommand(command) == kSuccess) return kTrue;
    // The failure is reported through the result alone. A global error code left set would make
    // the commands that follow fail as well.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

// Positions outside the story count as not kerned, so a caller may ask for the position after the
// last character.
bool16 TBTextUtils::HasKerning(ITextModel* story, int32 position)
{
    if (!story || position < 0 || position >= story->TotalLength()) return kFalse;
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    if (!strand) return kFalse;
    InterfacePtr<ITextAttrRealNumber> kern(static_cast<ITextAttrRealNumber*>(
        strand->QueryAttributeByClass(position, 1, kTextAttrPairKernBoss, IID_ITEXTATTRREALNUMBER)));
    // The attribute can be present with the value for no kerning, so its presence alone is not
    // enough.
    return kern && kern->Get() != PMReal(kNoPairKern) ? kTrue : kFalse;
}

// The text of the cells lies in the story that holds the table, as threads of that story's model.
// The caller gets one reference.
ITextModel* TBTextUtils::QueryTextModelForTableModel(ITableModel* table)
{
    if (!table) return nullptr;
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    return container ? container->QueryTextModel() : nullptr;
}

// Finds the cell's thread through its grid ID, not its address. `start` and `length` are written
// only when kTrue is returned, so a caller's values survive a failure.
bool16 TBTextUtils::GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start, int32& length)
{
    InterfacePtr<ITextModel> story(QueryTextModelForTableModel(table));
    if (!story) return kFalse;
    const GridID id = table->GetGridID(cell);
    if (id == kInvalidGridID) return kFalse;
    int32 threadStart = -1;
    // The cell threads are registered under the table model's UID, with the grid ID telling the
    // cells apart.
    const int32 span = story->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(), id, &threadStart);
    if (span <= 0) return kFalse;
    const int32 total = story->TotalLength();
    // Rejects an extent that does not fit the story before a caller uses it as text positions.
    if (threadStart < 0 || threadStart >= total || span > total) return kFalse;
    start = threadStart;
    length = span;
    return kTrue;
}
