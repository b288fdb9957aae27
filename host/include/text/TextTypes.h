#pragma once
// Small value types of the text interfaces.

#include "base/BaseTypes.h"
#include "base/RangeData.h"
#include "base/UID.h"

namespace Text {

// A range of one story: [start, end) with the story it belongs to.
class StoryRange {
public:
    StoryRange() = default;
    StoryRange(int32 start, int32 end) : fRange(start, end) {}
    int32 GetStart() const { return fRange.Start(); }
    int32 GetEnd() const { return fRange.End(); }
    int32 Length() const { return fRange.Length(); }
    RangeData GetRange() const { return fRange; }

private:
    RangeData fRange;
};

// Where the text after a break character starts (kInsertBreakCharCmdBoss).
enum StartBreakLocation : int32 {
    kInNextColumn = 0,
    kInNextFrame = 1,
    kInNextPage = 2,
    kInNextOddPage = 3,
    kInNextEvenPage = 4,
};

// Where a text frame's lines sit in each of its columns when they do not fill it.
enum VerticalJustification : int32 {
    kVJTop = 0,
    kVJCenter = 1,
    kVJBottom = 2,
    // The lines of a column spread evenly from its top to its bottom.
    kVJJustify = 3,
};

}  // namespace Text
