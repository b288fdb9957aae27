/*
 * Carries text edits into the sorted marks: a binary search finds the marks touched, the gap moves
 * to their end, and the change happens there. Marks behind the gap are stored less fShift, so
 * Replaced and Removed move the gap before they change fShift.
 */
#include "ParagraphMarks.h"

#include <algorithm>

void ParagraphMarks::Assign(std::vector<int32> marks)
{
    fMarks.Assign(std::move(marks));
    fShift = 0;
}

size_t ParagraphMarks::LowerBound(int32 position) const
{
    size_t low = 0;
    size_t high = fMarks.Size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if ((*this)[middle] < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void ParagraphMarks::MoveGap(size_t index)
{
    const int32 shift = fShift;
    // A mark passing behind the gap gives up the shift and one coming forward takes it on, so
    // operator[] reads the same place before and after.
    fMarks.MoveGap(index, [shift](int32& mark, bool toBack) { mark += toBack ? -shift : shift; });
}

void ParagraphMarks::Replaced(int32 at, int32 removed, int32 inserted, const std::vector<int32>& added)
{
    const size_t first = LowerBound(at);
    const size_t end = LowerBound(at + removed);
    // The marks from `end` on move; those in [first, end) go, and the added ones come there.
    MoveGap(end);
    // With marks 4, 11 and 20, replacing 3 characters at 10 by 5 drops 11, and 20 then reads as 22
    // without being written.
    fShift += inserted - removed;
    fMarks.EraseBeforeGap(end - first);
    for (int32 mark : added) fMarks.InsertAtGap(mark);
}

void ParagraphMarks::Append(int32 mark)
{
    MoveGap(fMarks.Size());
    fMarks.InsertAtGap(mark);
}

void ParagraphMarks::Removed(const RemovedRanges& ranges)
{
    // The last range first: the places of those before it still hold.
    const std::vector<RemovedRanges::Range>& list = ranges.Ranges();
    for (auto range = list.rbegin(); range != list.rend(); ++range) {
        const size_t first = LowerBound(range->fAt);
        const size_t end = LowerBound(range->fAt + range->fCount);
        MoveGap(end);
        fShift -= range->fCount;
        fMarks.EraseBeforeGap(end - first);
    }
}
