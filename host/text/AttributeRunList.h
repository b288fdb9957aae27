#pragma once
// The runs of an attribute strand in text order, kept in blocks of a bounded number of
// runs. Splitting, inserting and removing runs shifts the runs of one block and the list of
// blocks, never the whole strand; the runs are found by index or by text position through
// the blocks' first indexes and starts, which are brought up to date lazily and only as far
// as a look-up reaches, so edits walking a long story cost what they touch.

#include "text/AttributeBossList.h"

#include "base/BaseTypes.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class AttributeRunList {
public:
    struct Run {
        int32 fLength = 0;
        AttributeBossList fAttributes;
    };

    size_t Size() const { return fSize; }
    bool Empty() const { return fSize == 0; }
    // The sum of the runs' lengths.
    int32 Length() const { return fLength; }

    const Run& operator[](size_t index) const;
    // A run's attributes change in place; its length only through SetLength, which keeps
    // the positions of the later runs.
    AttributeBossList& Attributes(size_t index);
    void SetLength(size_t index, int32 length);

    // Index of the run holding `position` and that run's start; -1 outside.
    int32 Find(int32 position, int32* runStart = nullptr) const;

    void Insert(size_t at, Run run);
    void Insert(size_t at, std::vector<Run> runs);
    // Removes the runs [first, end).
    void Erase(size_t first, size_t end);
    std::vector<Run> Copy(size_t first, size_t end) const;
    // Removes the runs [first, end) and answers them.
    std::vector<Run> Take(size_t first, size_t end);
    void Assign(std::vector<Run> runs);
    void Clear();

    // Calls `visit` with each run in order; it may change the run's attributes, not its length.
    template <class Visit> void ForEach(Visit visit)
    {
        for (Block& block : fBlocks)
            for (Run& run : block.fRuns) visit(run);
    }

private:
    struct Block {
        std::vector<Run> fRuns;
        int32 fLength = 0;
    };
    // A block grown past kMaxRuns is cut into blocks of about half as many; one shrunk under
    // kMinRuns joins a neighbour that has room. Small enough that shifting a block's runs is
    // cheap, large enough that the list of blocks stays short.
    static constexpr size_t kMaxRuns = 128;
    static constexpr size_t kMinRuns = 32;

    // Calls `visit` with each of the runs [first, end) of `list` in order.
    template <class List, class Visit> static void VisitRange(List& list, size_t first, size_t end, Visit visit)
    {
        end = std::min(end, list.fSize);
        if (first >= end) return;
        auto [block, offset] = list.Locate(first);
        for (size_t left = end - first; left > 0; ++block, offset = 0) {
            auto& runs = list.fBlocks[block].fRuns;
            for (; offset < runs.size() && left > 0; ++offset, --left) visit(runs[offset]);
        }
    }
    // How many of the runs [first, end) the list holds.
    size_t CountIn(size_t first, size_t end) const { return std::min(end, fSize) > first ? std::min(end, fSize) - first : 0; }
    // The block holding run `index` (< Size()) and the run's place in it.
    std::pair<size_t, size_t> Locate(size_t index) const;
    // Brings fFirsts and fStarts up to date up to the block holding run `index`, or the run
    // at text position `position` (both inside the list).
    void ValidateToIndex(size_t index) const;
    void ValidateToPosition(int32 position) const;
    void ValidateNext() const;
    // The blocks from `block` on may have moved (their first index or start changed).
    void Moved(size_t block) const;
    // Cuts an overfull block; joins an underfull one to a neighbour.
    void Split(size_t block);
    void JoinSmall(size_t block);
    static int32 SumLengths(const std::vector<Run>& runs);

    std::vector<Block> fBlocks;  // never an empty one
    size_t fSize = 0;
    int32 fLength = 0;
    // Each block's first run index and text start; right for the first fValid blocks.
    mutable std::vector<size_t> fFirsts;
    mutable std::vector<int32> fStarts;
    mutable size_t fValid = 0;
    // The run the last look-up by position found: the next one is often beside it (the cells
    // of a table read one after the other), and is found from there within its block. Any
    // change of the runs' lengths or places forgets it.
    struct Found {
        size_t fBlock = static_cast<size_t>(-1);
        size_t fOffset = 0;
        int32 fStart = 0;  // the run's
    };
    mutable Found fFound;
    void ForgetFound() const { fFound = Found{}; }
    // Finds `position` from the run last found when it lies in that run's block.
    bool FindNearFound(int32 position, int32* index, int32* runStart) const;
};
