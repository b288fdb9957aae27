#pragma once
// The measured units of a long text kept from one composition to the next: a gap buffer, so
// that replacing a few units costs the distance from the last change, not the text's length
// (a story edited from its end to its start, or at its end, moves nothing but the gap).

#include "compose/LineComposer.h"

#include <cstddef>
#include <vector>

class UnitBuffer {
public:
    UnitBuffer() = default;
    explicit UnitBuffer(std::vector<LineComposer::Unit> units);

    size_t size() const { return fUnits.size() - (fGapEnd - fGapStart); }
    const LineComposer::Unit& operator[](size_t index) const
    {
        return fUnits[index < fGapStart ? index : index + (fGapEnd - fGapStart)];
    }

    // The units [at, at + removed) give way to `inserted`.
    void Replace(size_t at, size_t removed, std::vector<LineComposer::Unit> inserted);

private:
    void MoveGap(size_t to);

    std::vector<LineComposer::Unit> fUnits;  // the units before the gap, the gap, the units after it
    size_t fGapStart = 0;
    size_t fGapEnd = 0;
};
