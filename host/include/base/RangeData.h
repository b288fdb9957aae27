#pragma once
// A range of text positions [start, end): the caret when start == end.

#include "base/BaseTypes.h"

#include <algorithm>

class RangeData {
public:
    constexpr RangeData() = default;
    // The ends may come in either order; the range keeps them sorted.
    constexpr RangeData(int32 start, int32 end) : fStart(std::min(start, end)), fEnd(std::max(start, end)) {}

    constexpr int32 Start() const { return fStart; }
    constexpr int32 End() const { return fEnd; }
    constexpr int32 Length() const { return fEnd - fStart; }
    constexpr bool IsEmpty() const { return fStart == fEnd; }
    constexpr bool Contains(int32 at) const { return at >= fStart && at < fEnd; }
    constexpr bool operator==(const RangeData&) const = default;

private:
    int32 fStart = 0;
    int32 fEnd = 0;
};
