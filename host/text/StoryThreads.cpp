#include "StoryThreads.h"

#include <algorithm>
#include <utility>

int32 StoryThreads::Find(int32 at, int32* threadStart) const
{
    if (threadStart) *threadStart = -1;
    if (at < 0) return -1;
    // Spans are at least 1, so the known starts ascend strictly.
    if (!fStarts.empty()) {
        const size_t last = fStarts.size() - 1;
        if (at < fStarts[last] + fThreads[last].fSpan) {
            const auto next = std::upper_bound(fStarts.begin(), fStarts.end(), at);
            const auto index = static_cast<size_t>(next - fStarts.begin()) - 1;
            if (threadStart) *threadStart = fStarts[index];
            return static_cast<int32>(index);
        }
    }
    while (fStarts.size() < fThreads.Size()) {
        const size_t index = fStarts.size();
        const int32 start = index == 0 ? 0 : fStarts[index - 1] + fThreads[index - 1].fSpan;
        fStarts.push_back(start);
        if (at < start + fThreads[index].fSpan) {
            if (threadStart) *threadStart = start;
            return static_cast<int32>(index);
        }
    }
    return -1;
}

int32 StoryThreads::FindOwned(UID owner, int32 key, int32* threadStart) const
{
    const size_t index = fOwnedKnown ? LookUpOwned(owner, key) : ScanOwned(owner, key);
    if (index == kNone) {
        if (threadStart) *threadStart = -1;
        return -1;
    }
    if (threadStart) *threadStart = StartOf(index);
    return static_cast<int32>(index);
}

size_t StoryThreads::LookUpOwned(UID owner, int32 key) const
{
    const size_t place = fOwned.Find(OwnedKey(owner, key));
    if (place == kNone) return kNone;
    const size_t index = place - GonePlacesBefore(place);
    if (index < fThreads.Size() && fThreads[index].fOwner == owner && fThreads[index].fKey == key) return index;
    // Not where it could be: the map is made again by the walks.
    ForgetOwned();
    return ScanOwned(owner, key);
}

size_t StoryThreads::ScanOwned(UID owner, int32 key) const
{
    // The map is made again only once the walks since it went stale have cost as much as
    // making it: removing a table's cells one by one from the front costs no remaking each.
    if (fScannedSinceStale >= fThreads.Size()) {
        RemakeOwned();
        return LookUpOwned(owner, key);
    }
    for (size_t i = 1; i < fThreads.Size(); ++i) {
        if (fThreads[i].fOwner == owner && fThreads[i].fKey == key) {
            fScannedSinceStale += i;
            return i;
        }
    }
    fScannedSinceStale += fThreads.Size();
    return kNone;
}

void StoryThreads::RemakeOwned() const
{
    fOwned.Clear();
    fOwned.Reserve(fThreads.Size());
    // The first thread of an (owner, key) is the one found, as the walk finds it.
    for (size_t i = 1; i < fThreads.Size(); ++i) fOwned.TryEmplace(OwnedKey(fThreads[i].fOwner, fThreads[i].fKey), i);
    fOwnedKnown = true;
    ResetPlaces(fThreads.Size());
}

void StoryThreads::ResetPlaces(size_t places) const
{
    fPlaces = places;
    fPlaceCapacity = places + places / 2 + 64;
    fGoneTree.assign(fPlaceCapacity + 1, 0);
}

size_t StoryThreads::GonePlacesBefore(size_t place) const
{
    int32 gone = 0;
    for (size_t i = std::min(place, fPlaceCapacity); i > 0; i -= i & (~i + 1)) gone += fGoneTree[i];
    return static_cast<size_t>(gone);
}

size_t StoryThreads::PlaceOf(size_t index) const
{
    // The smallest count of places holding index + 1 that have not gone.
    size_t place = 0;
    size_t left = index + 1;
    size_t step = 1;
    while (step * 2 <= fPlaceCapacity) step *= 2;
    for (; step > 0; step /= 2) {
        const size_t next = place + step;
        if (next > fPlaceCapacity) continue;
        const size_t kept = step - static_cast<size_t>(fGoneTree[next]);
        if (kept < left) {
            place = next;
            left -= kept;
        }
    }
    return place;
}

void StoryThreads::PlaceGone(size_t place)
{
    for (size_t i = place + 1; i <= fPlaceCapacity; i += i & (~i + 1)) ++fGoneTree[i];
}

int32 StoryThreads::StartOf(size_t index) const
{
    while (fStarts.size() <= index) {
        const size_t next = fStarts.size();
        fStarts.push_back(next == 0 ? 0 : fStarts[next - 1] + fThreads[next - 1].fSpan);
    }
    return fStarts[index];
}

void StoryThreads::ForgetStartsFrom(size_t index)
{
    if (fStarts.size() > index) fStarts.resize(index);
}

void StoryThreads::ForgetOwned() const
{
    fOwned.Clear();
    fOwnedKnown = false;
    fScannedSinceStale = 0;
}

void StoryThreads::ForgetAll()
{
    fStarts.clear();
    ForgetOwned();
}

void StoryThreads::AddToSpan(size_t index, int32 delta)
{
    fThreads[index].fSpan += delta;
    ForgetStartsFrom(index + 1);
}

void StoryThreads::Replace(size_t index, const Thread& thread)
{
    Thread& old = fThreads[index];
    if (old.fOwner != thread.fOwner || old.fKey != thread.fKey) ForgetOwned();
    old = thread;
    ForgetStartsFrom(index + 1);
}

void StoryThreads::Insert(size_t index, const Thread& thread)
{
    const bool appended = index == fThreads.Size();
    fThreads.MoveGap(index);
    fThreads.InsertAtGap(thread);
    ForgetStartsFrom(index);
    // Threads are added at the end; one put back in the middle moves those after it.
    if (!fOwnedKnown) return;
    if (!appended || index == 0 || fPlaces >= fPlaceCapacity) {
        ForgetOwned();
        return;
    }
    fOwned.TryEmplace(OwnedKey(thread.fOwner, thread.fKey), fPlaces++);
}

void StoryThreads::Erase(size_t index)
{
    const Thread erased = fThreads[index];
    if (fOwnedKnown) PlaceGone(PlaceOf(index));
    fThreads.MoveGap(index + 1);
    fThreads.EraseBeforeGap(1);
    ForgetStartsFrom(index);
    // An owner and key name one thread only (AddOwnedThread refuses a second).
    if (fOwnedKnown) fOwned.Erase(OwnedKey(erased.fOwner, erased.fKey));
}

void StoryThreads::EraseMany(const std::vector<size_t>& indexes)
{
    if (indexes.empty()) return;
    // Last first: the places of those before stay where they are found, and the gap walks
    // back from one to the next.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        if (fOwnedKnown) {
            fOwned.Erase(OwnedKey(fThreads[*index].fOwner, fThreads[*index].fKey));
            PlaceGone(PlaceOf(*index));
        }
        fThreads.MoveGap(*index + 1);
        fThreads.EraseBeforeGap(1);
    }
    ForgetStartsFrom(indexes.front());
}

void StoryThreads::InsertMany(const std::vector<size_t>& indexes, const std::vector<Thread>& threads)
{
    if (indexes.empty()) return;
    // In ascending order each comes where it stands once all are back: those after it are
    // not back yet.
    for (size_t n = 0; n < indexes.size(); ++n) {
        fThreads.MoveGap(std::min(indexes[n], fThreads.Size()));
        fThreads.InsertAtGap(threads[n]);
    }
    ForgetStartsFrom(indexes.front());
    ForgetOwned();
}

void StoryThreads::Assign(std::vector<Thread> threads)
{
    fThreads.Assign(std::move(threads));
    ForgetAll();
}

void StoryThreads::Swap(std::vector<Thread>& threads)
{
    std::vector<Thread> mine = fThreads.ToVector();
    fThreads.Assign(std::move(threads));
    threads = std::move(mine);
    ForgetAll();
}
