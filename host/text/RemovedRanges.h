#pragma once
// Several ranges of a story's text going at once, in ascending order and apart from one
// another: where a position that stood before they went stands after, found by binary
// search, so the things kept on the text (anchored items, hyperlinks, XML markers) follow
// every range in one pass over them.

#include "base/BaseTypes.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class RemovedRanges {
public:
    struct Range {
        int32 fAt = 0;
        int32 fCount = 0;
    };

    // `ranges` ascending, apart, each of at least one character.
    explicit RemovedRanges(std::vector<Range> ranges) : fRanges(std::move(ranges))
    {
        fBefore.reserve(fRanges.size());
        int32 removed = 0;
        for (const Range& range : fRanges) {
            fBefore.push_back(removed);
            removed += range.fCount;
        }
    }

    const std::vector<Range>& Ranges() const { return fRanges; }
    bool Empty() const { return fRanges.empty(); }
    int32 First() const { return fRanges.empty() ? 0 : fRanges.front().fAt; }

    // Where `position` stands once the ranges went; one inside a range goes to its start, as
    // a deletion of that range alone takes it.
    int32 Map(int32 position) const
    {
        const size_t index = LastStartingBefore(position);
        if (index == kNone) return position;
        const Range& range = fRanges[index];
        return position - fBefore[index] - std::min(range.fCount, position - range.fAt);
    }

    // Whether `position` lies inside one of the ranges.
    bool Holds(int32 position) const
    {
        const size_t index = LastStartingBefore(position + 1);
        return index != kNone && position < fRanges[index].fAt + fRanges[index].fCount;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The last range starting before `position`, or kNone.
    size_t LastStartingBefore(int32 position) const
    {
        const auto next = std::lower_bound(fRanges.begin(), fRanges.end(), position,
                                           [](const Range& range, int32 at) { return range.fAt < at; });
        return next == fRanges.begin() ? kNone : static_cast<size_t>(next - fRanges.begin()) - 1;
    }

    std::vector<Range> fRanges;
    // fBefore[i]: the characters of the ranges before range i.
    std::vector<int32> fBefore;
};
