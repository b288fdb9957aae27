#pragma once
// A list of 64-bit words written once and from then on only read, which can be moved out of the
// process's memory into a temporary file of its own and read from there, a page as it is
// looked at, through a read-only mapping: what a load of a whole project keeps only for a later
// synchronisation or save (its rows' digests and hashes, tens of MB for a million records) then
// lies in the system's file cache, which may write it out and drop it, rather than in the
// process at the end of the load, where its memory peaks. The file has no name (it goes with
// the last mapping) and is read by no other process.
//
// Where no such file can be written the words stay in memory: a spill only ever moves them. So
// do lists below kLeastBytesSpilled, which cost less held than a file and a mapping of their own.

#include "TBLargeBlockAllocator.h"
#include "base/BaseTypes.h"

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

class TBSpillableWords {
public:
    static constexpr size_t kLeastBytesSpilled = size_t{256} << 10;

    // Words in large blocks of their own (TBLargeBlockAllocator.h): a list of a million, made
    // afresh by every save, faulted in a huge page at a time rather than 4 KB.
    using LargeWords = std::vector<uint64, TBLargeBlockAllocator<uint64>>;

    TBSpillableWords() = default;
    explicit TBSpillableWords(std::vector<uint64> words);
    explicit TBSpillableWords(LargeWords words);
    TBSpillableWords(TBSpillableWords&& other) noexcept;
    TBSpillableWords& operator=(TBSpillableWords&& other) noexcept;
    TBSpillableWords(const TBSpillableWords&) = delete;
    TBSpillableWords& operator=(const TBSpillableWords&) = delete;
    ~TBSpillableWords();

    // The `count` words from `words`, written straight to a file of their own; empty where none
    // was written, the caller keeping its words.
    static TBSpillableWords SpilledCopyOf(const uint64* words, size_t count);

    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    const uint64* data() const { return fData; }
    uint64 operator[](size_t at) const { return fData[at]; }

    // The words moved to a file of their own, unless they are there already; false where they
    // stay in memory.
    bool Spill();
    bool Spilled() const { return fMapped != nullptr; }

    class Filling;

private:
    void Unmap();

    std::vector<uint64> fWords;  // while in memory
    LargeWords fLargeWords;      // the same, for a list made in large blocks
    const uint64* fData = nullptr;
    size_t fCount = 0;
    void* fMapped = nullptr;
    size_t fMappedBytes = 0;
};

// A list of `count` words filled a run at a time, runs apart on any threads, each run written
// to the list's file once finished: the whole list never lies in the process's memory, where a
// list built whole and then spilled was held in full at the moment a save's memory peaked.
// Where no file can be written (or the list is small) the words are kept in memory as they come.
class TBSpillableWords::Filling {
public:
    explicit Filling(size_t count);
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

    // Words `at` to `at + count` are `words`.
    void Put(size_t at, const uint64* words, size_t count);
    // The list, every word put; in a file where each went to one.
    TBSpillableWords Done();

private:
    int fFd = -1;
    size_t fCount = 0;
    std::mutex fMutex;
    // Every word while there is no file; once a write failed, the words put since.
    std::vector<uint64> fWords;
    std::vector<std::pair<size_t, size_t>> fKept;
};
