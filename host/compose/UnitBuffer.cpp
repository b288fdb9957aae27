/*
 * Keeps the units in one vector with an unused gap at the place of the last edit, so that edits
 * close together move few units. Units before fGapStart sit at their own index, and later ones are
 * shifted by the gap's length.
 */
#include "compose/UnitBuffer.h"

#include <algorithm>
#include <iterator>
#include <utility>

UnitBuffer::UnitBuffer(std::vector<LineComposer::Unit> units)
    : fUnits(std::move(units)), fGapStart(fUnits.size()), fGapEnd(fUnits.size())
{
}

void UnitBuffer::Replace(size_t at, size_t removed, std::vector<LineComposer::Unit> inserted)
{
    // Out-of-range requests are cut down: with 10 units, removing 5 at 8 removes 2, and a position
    // past the end appends.
    at = std::min(at, size());
    removed = std::min(removed, size() - at);
    MoveGap(at);
    // The removed units join the gap, which holds no table's rows.
    for (size_t i = fGapEnd; i < fGapEnd + removed; ++i) fUnits[i] = LineComposer::Unit{};
    fGapEnd += removed;
    if (fGapEnd - fGapStart < inserted.size()) {
        const size_t after = fUnits.size() - fGapEnd;
        // Room beyond what is needed makes growing rare: with 100 slots and 10 units to insert,
        // the new gap is 76 and 66 stay free.
        const size_t gap = inserted.size() + fUnits.size() / 2 + 16;
        std::vector<LineComposer::Unit> grown;
        // Reserves the exact final size, so the steps below do not reallocate.
        grown.reserve(fGapStart + gap + after);
        grown.insert(grown.end(), std::make_move_iterator(fUnits.begin()),
                     std::make_move_iterator(fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart)));
        grown.resize(fGapStart + gap);
        grown.insert(grown.end(), std::make_move_iterator(fUnits.begin() + static_cast<std::ptrdiff_t>(fGapEnd)),
                     std::make_move_iterator(fUnits.end()));
        fUnits = std::move(grown);
        // fGapStart still holds, since the units before the gap kept their places.
        fGapEnd = fGapStart + gap;
    }
    // Fills the gap from its front, so the next insertion right after these units needs no move.
    for (LineComposer::Unit& unit : inserted) fUnits[fGapStart++] = std::move(unit);
}

void UnitBuffer::MoveGap(size_t to)
{
    if (to < fGapStart) {
        const size_t count = fGapStart - to;
        std::move_backward(fUnits.begin() + static_cast<std::ptrdiff_t>(to),
                           fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart),
                           fUnits.begin() + static_cast<std::ptrdiff_t>(fGapEnd));
        fGapStart -= count;
        fGapEnd -= count;
    } else if (to > fGapStart) {
        const size_t count = to - fGapStart;
        std::move(fUnits.begin() + static_cast<std::ptrdiff_t>(fGapEnd),
                  fUnits.begin() + static_cast<std::ptrdiff_t>(fGapEnd + count),
                  fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart));
        fGapStart += count;
        fGapEnd += count;
    }
}
