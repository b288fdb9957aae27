/*
 * Remembers where each story's field markers stand, so that lookups need not walk the text again.
 * Find and Placements go through Current, which walks a story on first use and afterwards reuses
 * its entry if Check confirms the ranges touched since. Between lookups the static listeners find
 * the index by database and pass changes on: Edited moves positions or marks the story stale, and
 * AttributesChanged queues a range to be checked. The positions are right only if every edit is
 * reported, in order, with its place in the text as it stood before that edit.
 */
#include "TBPlacementIndex.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "database/ObjectPresenceListeners.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/StoryEditListeners.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace {

constexpr textchar kMarkerChar = 0xFEFF;
// More ranges waiting to be looked at than this, and walking the story again is cheaper.
constexpr size_t kMostPending = 1024;

std::u16string Units(const PMString& text)
{
    return text.Units();
}

// Every pair a walk hands over, as it hands them over (last first).
class PlacementCollector : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData*, bool16) override
    {
        TBPlacementIndex::Placement placement;
        placement.fStart = start;
        placement.fLength = length;
        // A pair without a start marker is still recorded, with empty names, so that it takes part
        // in the checks in Walk.
        if (startMarker) {
            placement.fType = startMarker->GetType();
            placement.fProject = Units(startMarker->GetProjectName());
            placement.fKey = Units(startMarker->GetUniqueIdentifier());
            placement.fField = Units(startMarker->GetFieldName());
        }
        fFound.push_back(std::move(placement));
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    std::vector<TBPlacementIndex::Placement> fFound;
};

// The marker whose character stands at `position`; null for any other character.
InterfacePtr<ITBTagBoundsAttrData> MarkerAt(ITextModel* story, int32 position)
{
    // The character alone is not enough: it must also carry bounds data of a specified type.
    // Testing the character first spares the data lookup for ordinary text.
    if (story->GetChar(position) != kMarkerChar) return InterfacePtr<ITBTagBoundsAttrData>();
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, position));
    if (marker && marker->GetType() == ITBTagBoundsAttrData::eUnspecified) return InterfacePtr<ITBTagBoundsAttrData>();
    return marker;
}

// The type is passed separately because an end marker has the names of its start marker but a type
// one higher.
bool SameMarker(ITBTagBoundsAttrData* marker, const TBPlacementIndex::Placement& placement, int16 type)
{
    return marker && marker->GetType() == type && Units(marker->GetProjectName()) == placement.fProject &&
           Units(marker->GetUniqueIdentifier()) == placement.fKey && Units(marker->GetFieldName()) == placement.fField;
}

// The last position of the story's main text a walk looks at.
int32 MainTextEnd(ITextModel* story)
{
    // When the main text is the whole story, its last character is left out as well: a span of 50
    // in a story of 50 ends at 48, in a story of 80 at 49. The result can be -1, so callers test
    // it.
    int32 end = story->GetPrimaryStoryThreadSpan() - 1;
    if (end + 1 == story->TotalLength()) --end;
    return end;
}

}  // namespace

std::map<IDataBase*, TBPlacementIndex*>& TBPlacementIndex::Indexes()
{
    static std::map<IDataBase*, TBPlacementIndex*> indexes;
    return indexes;
}

TBPlacementIndex* TBPlacementIndex::ForDataBase(IDataBase* db)
{
    if (!db) return nullptr;
    auto found = Indexes().find(db);
    if (found != Indexes().end()) return found->second;
    // The constructor enters the new index in Indexes(), and the destructor takes it out again.
    auto* index = new TBPlacementIndex(db);
    // The database owns it from here on and deletes it when it closes.
    DBUtils::AttachInvalHandler(db, index, kTBPlacementIndexInvalHandlerID);
    return index;
}

// The host hears of the listeners only while an index lives: the plug-in may be unloaded
// once its documents have closed.
TBPlacementIndex::TBPlacementIndex(IDataBase* db) : fDataBase(db)
{
    // Tested before this index is entered, so only the first one adds the listeners; the
    // destructor erases itself before its test, so only the last one removes them.
    if (Indexes().empty()) {
        StoryEditListeners::Add(&OnEdit);
        StoryEditListeners::AddAttributeListener(&OnAttributes);
        ObjectPresenceListeners::Add(&OnPresence);
    }
    Indexes()[db] = this;
}

TBPlacementIndex::~TBPlacementIndex()
{
    Indexes().erase(fDataBase);
    if (!Indexes().empty()) return;
    StoryEditListeners::Remove(&OnEdit);
    StoryEditListeners::RemoveAttributeListener(&OnAttributes);
    ObjectPresenceListeners::Remove(&OnPresence);
}

uint32 TBPlacementIndex::GetID() const
{
    return kTBPlacementIndexInvalHandlerID;
}

bool TBPlacementIndex::Walk(ITextModel* story, std::vector<Placement>& placements)
{
    placements.clear();
    if (!story) return false;
    const int32 end = MainTextEnd(story);
    PlacementCollector collector;
    if (end >= 0) TBTextUtils::ProcessTextModelRange(story, 0, end, &collector, TBTextUtils::eNone);
    // The collector receives pairs last first; reversing them gives the ascending starts that
    // FirstFrom's binary search needs.
    placements.assign(collector.fFound.rbegin(), collector.fFound.rend());
    // Plain pairs only: one after the other, and no marker character outside them.
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        // A pair needs two characters for its markers, and must start after the one before it
        // ends. A pair at 3 with length 10 ends before 13, so a next start of 13 passes and 8 is
        // nested.
        if (p.fLength < 2 || (i > 0 && placements[i - 1].fStart + placements[i - 1].fLength > p.fStart)) return false;
    }
    size_t markers = 0;
    if (end >= 0) {
        const WideString text = story->GetText(0, end + 1);
        const std::u16string& units = text.Units();
        for (size_t at = units.find(kMarkerChar); at != std::u16string::npos; at = units.find(kMarkerChar, at + 1))
            if (MarkerAt(story, static_cast<int32>(at))) ++markers;
    }
    // Catches markers the walk did not pair: three pairs account for six markers, and a seventh
    // makes the story unfit. A story without markers passes with no placements.
    return markers == 2 * placements.size();
}

int32 TBPlacementIndex::Story::StartOf(size_t i) const
{
    int32 start = fEntries[i].fStart;
    // Sums the shifts of entries 0 to i. `n & (~n + 1)` is the lowest set bit of n, so for i = 5
    // the loop reads nodes 6 and 4 and stops at 0.
    for (size_t n = i + 1; n > 0; n -= n & (~n + 1)) start += fShifts[n];
    return start;
}

void TBPlacementIndex::Story::Shift(size_t from, int32 delta)
{
    if (delta == 0) return;
    // Moves entry `from` and all later ones by touching a few nodes: with 8 entries and from = 2
    // these are 3, 4 and 8. StartOf(5) then meets the delta once, in node 4, and StartOf(1) not at
    // all. A `from` equal to the entry count changes nothing.
    for (size_t n = from + 1; n < fShifts.size(); n += n & (~n + 1)) fShifts[n] += delta;
}

// Gives the entry count when no entry starts that late, so callers test the result before using it
// as an index.
size_t TBPlacementIndex::Story::FirstFrom(int32 position) const
{
    size_t low = 0;
    size_t high = fEntries.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (StartOf(middle) < position) low = middle + 1;
        else high = middle;
    }
    return low;
}

// An entry that is not stale is used if Check passes; one known to be unindexed answers null
// without another walk. Otherwise the old entry goes and the story is walked afresh. The pointer
// returned is good only until the entry is next dropped.
TBPlacementIndex::Story* TBPlacementIndex::Current(ITextModel* story)
{
    const UID uid = story->GetUIDRef().GetUID();
    auto found = fStories.find(uid);
    if (found != fStories.end() && !found->second.fStale) {
        if (found->second.fUnindexed) return nullptr;
        if (Check(story, found->second)) return &found->second;
    }
    if (found != fStories.end()) {
        fStoryOfStrand.erase(found->second.fStrand);
        fStories.erase(found);
    }
    Story entry;
    // Attribute changes are reported by strand and not by story, so the strand's UID is kept to
    // lead back to the story.
    InterfacePtr<IPMUnknown> strand(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND));
    entry.fStrand = strand ? ::GetUID(strand.get()) : kInvalidUID;
    entry.fUnindexed = !Walk(story, entry.fEntries);
    if (entry.fUnindexed) entry.fEntries.clear();
    entry.fShifts.assign(entry.fEntries.size() + 1, 0);
    for (size_t i = 0; i < entry.fEntries.size(); ++i)
        entry.fByPlace[Place(entry.fEntries[i].fProject, entry.fEntries[i].fKey)].push_back(i);
    fStoryOfStrand[entry.fStrand] = uid;
    Story& held = fStories[uid] = std::move(entry);
    return held.fUnindexed ? nullptr : &held;
}

// Looks at the pending ranges in both directions: each marker found must be a known one in its
// known place, and each known one must still be there. The first finds markers pasted in, the
// second those lost or renamed. False makes Current walk the story again.
bool TBPlacementIndex::Check(ITextModel* story, Story& entry) const
{
    const int32 end = MainTextEnd(story);
    for (const auto& [from, to] : entry.fPending) {
        const int32 first = std::max(from, 0);
        const int32 last = std::min(to, end + 1);
        if (first >= last) continue;
        // A marker character in the range must be one the index knows, with its names.
        for (int32 p = first; p < last; ++p) {
            InterfacePtr<ITBTagBoundsAttrData> marker(MarkerAt(story, p));
            if (!marker) continue;
            const size_t i = entry.FirstFrom(p);
            if (i < entry.fEntries.size() && entry.StartOf(i) == p) {
                if (!SameMarker(marker, entry.fEntries[i], entry.fEntries[i].fType)) return false;
            } else if (i > 0 && entry.StartOf(i - 1) + entry.fEntries[i - 1].fLength - 1 == p) {
                const Placement& placement = entry.fEntries[i - 1];
                if (!SameMarker(marker, placement, static_cast<int16>(placement.fType + 1))) return false;
            } else {
                return false;
            }
        }
        // And the markers the index knows in the range are still there.
        size_t i = entry.FirstFrom(first);
        // The entry before may start ahead of the range and still have its end marker inside it.
        if (i > 0) --i;
        for (; i < entry.fEntries.size() && entry.StartOf(i) < last; ++i) {
            const Placement& placement = entry.fEntries[i];
            const int32 start = entry.StartOf(i);
            const int32 close = start + placement.fLength - 1;
            if (start >= first && !SameMarker(MarkerAt(story, start), placement, placement.fType)) return false;
            if (close >= first && close < last &&
                !SameMarker(MarkerAt(story, close), placement, static_cast<int16>(placement.fType + 1)))
                return false;
        }
    }
    entry.fPending.clear();
    return true;
}

bool TBPlacementIndex::Find(ITextModel* story, const std::set<Place>& places,
                            std::vector<std::pair<int32, int32>>& found)
{
    found.clear();
    Story* entry = story ? Current(story) : nullptr;
    if (!entry) return false;
    std::vector<size_t> indexes;
    for (const Place& place : places) {
        auto at = entry->fByPlace.find(place);
        if (at != entry->fByPlace.end()) indexes.insert(indexes.end(), at->second.begin(), at->second.end());
    }
    // Descending, so that a caller changing the text of one placement does not move those it has
    // yet to visit. There are no duplicates, as each entry is listed under one place only.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    for (const size_t i : indexes) found.emplace_back(entry->StartOf(i), entry->fEntries[i].fLength);
    return true;
}

bool TBPlacementIndex::Placements(ITextModel* story, std::vector<Placement>& placements)
{
    placements.clear();
    Story* entry = story ? Current(story) : nullptr;
    if (!entry) return false;
    for (size_t i = 0; i < entry->fEntries.size(); ++i) {
        placements.push_back(entry->fEntries[i]);
        // The stored start dates from the walk; only StartOf includes the edits since.
        placements.back().fStart = entry->StartOf(i);
    }
    return true;
}

void TBPlacementIndex::Edited(const UID& story, int32 at, int32 removed, int32 inserted)
{
    auto found = fStories.find(story);
    if (found == fStories.end() || found->second.fStale) return;
    Story& entry = found->second;
    if (entry.fUnindexed) {
        // The edit may have turned the markers into plain pairs, so the next request tries a walk
        // again.
        entry.fStale = true;
        return;
    }
    const int32 delta = inserted - removed;
    // Carries older ranges over to the text after the edit. Those before it stay, those behind it
    // move, and those it touches grow to cover it: [10, 20) with 3 characters replaced by 5 at 15
    // becomes [10, 22).
    for (auto& [from, to] : entry.fPending) {
        if (to <= at) continue;
        if (from >= at + removed) {
            from += delta;
            to += delta;
            continue;
        }
        from = std::min(from, at);
        to = std::max(to, at + removed) + delta;
    }
    const auto pending = [&] {
        if (inserted > 0) entry.fPending.emplace_back(at, at + inserted);
        if (entry.fPending.size() > kMostPending) entry.fStale = true;
    };
    // Entries still have their positions from before the edit here. For a field at 10 with length
    // 6, the end marker is at 15: text inserted at 15 lengthens the field, text inserted at 10
    // pushes it along, and removing the character at 15 makes the story stale.
    const size_t i = entry.FirstFrom(at);
    if (i > 0) {
        Placement& around = entry.fEntries[i - 1];
        const int32 close = entry.StartOf(i - 1) + around.fLength - 1;
        if (close >= at) {
            // Inside the field's content, its markers untouched: the field stays, longer or
            // shorter. Touching a marker may pair the markers otherwise.
            if (at + removed > close) {
                entry.fStale = true;
                return;
            }
            around.fLength += delta;
            entry.Shift(i, delta);
            pending();
            return;
        }
    }
    if (i < entry.fEntries.size() && entry.StartOf(i) < at + removed) {
        entry.fStale = true;
        return;
    }
    entry.Shift(i, delta);
    pending();
}

void TBPlacementIndex::AttributesChanged(const UID& strand, int32 at, int32 length)
{
    auto story = fStoryOfStrand.find(strand);
    if (story == fStoryOfStrand.end()) return;
    auto found = fStories.find(story->second);
    // A revert empties fStories but not fStoryOfStrand, so a strand can lead to a story no longer
    // held.
    if (found == fStories.end()) return;
    Story& entry = found->second;
    if (length < 0 || entry.fUnindexed || entry.fPending.size() >= kMostPending) {
        entry.fStale = true;
        return;
    }
    // Attributes move no text, so no positions change. The range is only queued, since the change
    // may have nothing to do with markers; Check decides that at the next lookup.
    entry.fPending.emplace_back(at, at + length);
}

void TBPlacementIndex::OnEdit(ITextModel* story, int32 at, int32 removed, int32 inserted)
{
    const UIDRef ref = story ? story->GetUIDRef() : UIDRef();
    auto found = Indexes().find(ref.GetDataBase());
    if (found != Indexes().end()) found->second->Edited(ref.GetUID(), at, removed, inserted);
}

void TBPlacementIndex::OnAttributes(IDataBase* db, UID strand, int32 at, int32 length)
{
    auto found = Indexes().find(db);
    if (found != Indexes().end()) found->second->AttributesChanged(strand, at, length);
}

// Drops the story whether it appeared or went away, so nothing found earlier under this UID is
// used again. The strand link goes first, because its key is read from the story's entry.
void TBPlacementIndex::OnPresence(IDataBase* db, UID uid, bool)
{
    auto found = Indexes().find(db);
    if (found == Indexes().end()) return;
    TBPlacementIndex& index = *found->second;
    auto story = index.fStories.find(uid);
    if (story == index.fStories.end()) return;
    index.fStoryOfStrand.erase(story->second.fStrand);
    index.fStories.erase(story);
}
