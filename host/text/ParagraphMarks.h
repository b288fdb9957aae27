#pragma once
// Where a story's paragraph marks stand, in ascending order. The marks are kept with a gap
// at the last edit (GapBuffer.h), and those after it hold their places less a move pending
// for all of them: an edit moves the gap to its place and adds to the move, so edits walking
// through a long story (a table's rows going one by one) cost the marks between them, not
// the marks after them.

#include "base/BaseTypes.h"

#include "GapBuffer.h"
#include "RemovedRanges.h"

#include <cstddef>
#include <vector>

class ParagraphMarks {
public:
    void Assign(std::vector<int32> marks);
    size_t Size() const { return fMarks.Size(); }
    int32 operator[](size_t index) const { return fMarks[index] + (index >= fMarks.GapAt() ? fShift : 0); }
    // The index of the first mark at or after `position` (Size() when there is none).
    size_t LowerBound(int32 position) const;

    // The text's [at, at + removed) gave way to `inserted` characters, with marks at the
    // positions `added` (ascending, inside the inserted characters).
    void Replaced(int32 at, int32 removed, int32 inserted, const std::vector<int32>& added);
    void Append(int32 mark);
    // The ranges went from the text at once.
    void Removed(const RemovedRanges& ranges);

private:
    // Moves the gap before mark `index`, the marks it passes taking on or giving up the move.
    void MoveGap(size_t index);

    GapBuffer<int32> fMarks;
    int32 fShift = 0;  // the move of every mark after the gap
};
