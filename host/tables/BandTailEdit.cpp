/*
 * Swaps the tail of each band map with a saved copy, and renumbers bands after an insertion or
 * removal. An edit has to be built before the maps change, because its constructor copies the
 * tails as they stand. Each Revert keeps what it replaces, so a second one brings the change back.
 */
#include "BandTailEdit.h"

#include <utility>

namespace {

BandTailEdit::Values TakeTail(BandTailEdit::Values& values, int32 from)
{
    BandTailEdit::Values tail;
    // The iterator steps on before extract, which invalidates iterators to the extracted node.
    for (auto band = values.lower_bound(from); band != values.end();) tail.insert(tail.end(), values.extract(band++));
    return tail;
}

}  // namespace

BandTailEdit::BandTailEdit(Access access, IPMUnknown* implementation, int32 from) : fAccess(access), fFrom(from)
{
    for (const Values* values : fAccess(implementation)) fTails.emplace_back(values->lower_bound(from), values->end());
}

void BandTailEdit::Revert(IPMUnknown* implementation)
{
    const std::vector<Values*> all = fAccess(implementation);
    for (size_t i = 0; i < all.size() && i < fTails.size(); ++i) {
        Values now = TakeTail(*all[i], fFrom);
        // The current tail is already out, as merge would leave behind any band whose key is still
        // present.
        all[i]->merge(fTails[i]);
        fTails[i] = std::move(now);
    }
}

void BandValues::MoveFrom(BandTailEdit::Values& values, int32 at, int32 delta)
{
    // With the whole tail out, shifted keys cannot meet unshifted ones: for delta 1, band 3
    // becomes 4 while the old 4 waits in `tail`.
    BandTailEdit::Values tail = TakeTail(values, at);
    for (auto band = tail.begin(); band != tail.end();) {
        auto node = tail.extract(band++);
        node.key() += delta;
        values.insert(values.end(), std::move(node));
    }
}

void BandValues::Remove(BandTailEdit::Values& values, int32 at, int32 count)
{
    values.erase(values.lower_bound(at), values.lower_bound(at + count));
    MoveFrom(values, at + count, -count);
}
