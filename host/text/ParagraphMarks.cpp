#include "ParagraphMarks.h"

#include <algorithm>

void ParagraphMarks::Assign(std::vector<int32> marks)
{
    fMarks = std::move(marks);
    fShiftFrom = 0;
    fShift = 0;
}

size_t ParagraphMarks::LowerBound(int32 position) const
{
    size_t low = 0;
    size_t high = fMarks.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if ((*this)[middle] < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void ParagraphMarks::Replaced(int32 at, int32 removed, int32 inserted, const std::vector<int32>& added)
{
    const size_t first = LowerBound(at);
    const size_t end = LowerBound(at + removed);
    if (first == end && added.empty()) {
        Shift(end, inserted - removed);
        return;
    }
    // Marks come or go: the vector changes shape, which costs its length anyway.
    Settle();
    for (size_t i = end; i < fMarks.size(); ++i) fMarks[i] += inserted - removed;
    const auto from = fMarks.erase(fMarks.begin() + static_cast<std::ptrdiff_t>(first),
                                   fMarks.begin() + static_cast<std::ptrdiff_t>(end));
    fMarks.insert(from, added.begin(), added.end());
}

void ParagraphMarks::Append(int32 mark)
{
    Settle();
    fMarks.push_back(mark);
}

void ParagraphMarks::Removed(const RemovedRanges& ranges)
{
    if (ranges.Empty()) return;
    Settle();
    const std::vector<RemovedRanges::Range>& list = ranges.Ranges();
    size_t kept = LowerBound(list.front().fAt);
    size_t range = 0;
    int32 before = 0;
    for (size_t i = kept; i < fMarks.size(); ++i) {
        const int32 mark = fMarks[i];
        while (range < list.size() && list[range].fAt + list[range].fCount <= mark) before += list[range++].fCount;
        if (range < list.size() && mark >= list[range].fAt) continue;
        fMarks[kept++] = mark - before;
    }
    fMarks.resize(kept);
}

void ParagraphMarks::Shift(size_t index, int32 shift)
{
    if (shift == 0) return;
    if (fShift == 0) {
        fShiftFrom = index;
        fShift = shift;
        return;
    }
    if (index < fShiftFrom) {
        // The marks between the two edits move by this one only; those after, by both.
        for (size_t i = index; i < fShiftFrom; ++i) fMarks[i] += shift;
    } else {
        for (size_t i = fShiftFrom; i < index && i < fMarks.size(); ++i) fMarks[i] += fShift;
        fShiftFrom = index;
    }
    fShift += shift;
}

void ParagraphMarks::Settle()
{
    for (size_t i = fShiftFrom; i < fMarks.size() && fShift != 0; ++i) fMarks[i] += fShift;
    fShiftFrom = 0;
    fShift = 0;
}
