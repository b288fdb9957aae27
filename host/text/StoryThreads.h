#pragma once
// The threads of a story in text order, the primary one first, and what finds them without
// walking them all: the start of each thread, known up to the first thread whose span
// changed since, and a map from (owner, key) to the thread, made again after threads come in
// the middle. A table of thousands of cells is edited and looked up cell by cell, front to
// back: each look-up then extends what is known by a thread or two. Threads going (a table's
// rows deleted) leave the map as it is: each thread keeps the place it had when the map was
// made, and where it stands now is that place less the places gone before it.

#include "GapBuffer.h"
#include "OwnedThreadPlaces.h"

#include "base/UID.h"

#include <cstdint>
#include <vector>

class StoryThreads {
public:
    struct Thread {
        int32 fSpan = 1;
        UID fOwner;
        int32 fKey = 0;
    };

    // The primary thread alone, holding its terminator.
    StoryThreads() { fThreads.Assign(std::vector<Thread>(1)); }

    size_t Size() const { return fThreads.Size(); }
    const Thread& operator[](size_t index) const { return fThreads[index]; }
    const Thread& Front() const { return fThreads[0]; }
    std::vector<Thread> All() const { return fThreads.ToVector(); }

    // Index of the thread holding `at` with its start, or -1 (start -1) outside the threads.
    int32 Find(int32 at, int32* threadStart) const;
    // Index of the owned thread (owner, key) with its start, or -1; the primary thread has no owner.
    int32 FindOwned(UID owner, int32 key, int32* threadStart) const;

    void AddToSpan(size_t index, int32 delta);
    void Replace(size_t index, const Thread& thread);
    void Insert(size_t index, const Thread& thread);
    void Erase(size_t index);
    // The threads at `indexes` (ascending) go, in one pass over the threads.
    void EraseMany(const std::vector<size_t>& indexes);
    // `threads` come back at `indexes` (ascending, where each stands once all are back), in
    // one pass.
    void InsertMany(const std::vector<size_t>& indexes, const std::vector<Thread>& threads);
    void Assign(std::vector<Thread> threads);
    void Swap(std::vector<Thread>& threads);

private:
    static uint64_t OwnedKey(UID owner, int32 key)
    {
        return (static_cast<uint64_t>(owner.Get()) << 32) | static_cast<uint32_t>(key);
    }
    static constexpr size_t kNone = OwnedThreadPlaces::kNone;
    // The start of thread `index`, extending the known starts up to it.
    int32 StartOf(size_t index) const;
    size_t LookUpOwned(UID owner, int32 key) const;
    size_t ScanOwned(UID owner, int32 key) const;
    // Makes the map of owned threads from the threads as they stand.
    void RemakeOwned() const;
    void ForgetStartsFrom(size_t index);
    void ForgetOwned() const;
    void ForgetAll();

    // Places: a thread's place is its index when the map was made, or for one added at the
    // end since, the next place. Places gone are counted in a Fenwick tree.
    size_t GonePlacesBefore(size_t place) const;
    // The place of the thread now at `index` (one that has not gone).
    size_t PlaceOf(size_t index) const;
    void PlaceGone(size_t place);
    void ResetPlaces(size_t places) const;

    // Kept with a gap where the last thread came or went: a table's rows deleted last first
    // move only the threads between one row and the next.
    GapBuffer<Thread> fThreads;
    // fStarts[i] is the start of thread i for every i < fStarts.size().
    mutable std::vector<int32> fStarts;
    // (owner, key) to the thread's place.
    mutable OwnedThreadPlaces fOwned;
    mutable bool fOwnedKnown = false;
    mutable std::vector<int32> fGoneTree;  // 1-based, over fPlaceCapacity places
    mutable size_t fPlaceCapacity = 0;
    mutable size_t fPlaces = 0;  // places handed out
    // Threads walked by look-ups since the map went stale.
    mutable size_t fScannedSinceStale = 0;
};
