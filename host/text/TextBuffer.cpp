/*
 * Edits and copies text by logical positions, which leave out the gap: storage from fGapStart on
 * lies fGap further along. An edit cuts its range, moves the gap there, lets it swallow the
 * removed units, grows it if still too small, and writes into its front.
 */
#include "TextBuffer.h"

#include <algorithm>

// fUnits is declared first, so its size is read after the move; the empty gap starts at the end.
TextBuffer::TextBuffer(std::u16string units) : fUnits(std::move(units)), fGapStart(fUnits.size()) {}

std::u16string TextBuffer::substr(size_t at, size_t count) const
{
    at = std::min(at, size());
    count = std::min(count, size() - at);
    std::u16string out;
    out.reserve(count);
    const size_t end = at + count;
    if (at < fGapStart) out.append(fUnits, at, std::min(end, fGapStart) - at);
    if (end > fGapStart) {
        const size_t from = std::max(at, fGapStart);
        // With fGapStart 3 and fGap 5, substr(1, 4) takes units 1 and 2, then storage units 8 and
        // 9.
        out.append(fUnits, from + fGap, end - from);
    }
    return out;
}

void TextBuffer::replace(size_t at, size_t count, std::u16string_view with)
{
    at = std::min(at, size());
    // Subtracting keeps a huge count from overflowing at + count.
    count = std::min(count, size() - at);
    MoveGap(at);
    // The removed units are the first after the gap: the gap takes them in.
    fGap += count;
    Reserve(with.size());
    std::copy(with.begin(), with.end(), fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart));
    fGapStart += with.size();
    fGap -= with.size();
}

void TextBuffer::MoveGap(size_t at)
{
    char16_t* units = fUnits.data();
    // The two ranges may overlap, which move permits.
    if (at < fGapStart)
        std::char_traits<char16_t>::move(units + at + fGap, units + at, fGapStart - at);
    else if (at > fGapStart)
        std::char_traits<char16_t>::move(units + fGapStart, units + fGapStart + fGap, at - fGapStart);
    fGapStart = at;
}

void TextBuffer::Reserve(size_t count)
{
    if (fGap >= count) return;
    // Room for more than this edit, so that a run of insertions grows the buffer rarely.
    const size_t gap = count + size() / 4 + 64;
    std::u16string units(size() + gap, u'\0');
    std::copy(fUnits.begin(), fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart), units.begin());
    std::copy(fUnits.begin() + static_cast<std::ptrdiff_t>(fGapStart + fGap), fUnits.end(),
              units.begin() + static_cast<std::ptrdiff_t>(fGapStart + gap));
    fUnits = std::move(units);
    fGap = gap;
}
