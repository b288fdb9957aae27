#pragma once
// Where a story's paragraph marks stand, in ascending order. An edit moves every mark after
// it; the move is kept pending for all marks from some index on and is carried out only
// over the marks between that index and the next edit's, so edits walking through a long
// story cost the distance between them, not the marks after them.

#include "base/BaseTypes.h"

#include "RemovedRanges.h"

#include <cstddef>
#include <vector>

class ParagraphMarks {
public:
    void Assign(std::vector<int32> marks);
    size_t Size() const { return fMarks.size(); }
    int32 operator[](size_t index) const { return fMarks[index] + (index >= fShiftFrom ? fShift : 0); }
    // The index of the first mark at or after `position` (Size() when there is none).
    size_t LowerBound(int32 position) const;

    // The text's [at, at + removed) gave way to `inserted` characters, with marks at the
    // positions `added` (ascending, inside the inserted characters).
    void Replaced(int32 at, int32 removed, int32 inserted, const std::vector<int32>& added);
    void Append(int32 mark);
    // The ranges went from the text at once; one pass over the marks.
    void Removed(const RemovedRanges& ranges);

private:
    // Every mark from `index` on moves by `shift`.
    void Shift(size_t index, int32 shift);
    // Carries out the pending move.
    void Settle();

    // The marks before fShiftFrom stand where they are; those after it, fShift further.
    std::vector<int32> fMarks;
    size_t fShiftFrom = 0;
    int32 fShift = 0;
};
