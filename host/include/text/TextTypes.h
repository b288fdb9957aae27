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

}  // namespace Text
