/*
 * Reads a cell's number back from its text and keeps the column's forms of storage in step. A
 * non-empty array holds every number and is looked at first; otherwise the bits and the numbers
 * held by row are resized together. Taking a whole array drops both of those.
 */
#include "TBColumnNumbers.h"

#include <algorithm>

#include "TBField.h"

bool TBColumnNumbers::ReadText(const TBTextArena::Text& text, double& value)
{
    // Longer texts are no plain decimal ReadPlainDecimal reads.
    constexpr uint32 kLongest = 40;
    const uint32 length = text.Length();
    if (length == 0 || length > kLongest) return false;
    if (!text.IsWide()) {
        // The quick way of ReadPlainDecimal, straight from the bytes: a number is read again
        // wherever it is asked (a save's digests and cache, a sort), and the copy to units
        // was most of that.
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const uint8* bytes = text.Bytes();
        uint64 whole = 0;
        uint32 digits = 0;
        uint32 decimals = 0;
        bool point = false;
        for (uint32 i = 0; i < length; ++i) {
            const uint8 c = bytes[i];
            // Characters below '0' wrap to a large unsigned value, so one comparison tests both
            // ends.
            if (c - uint32{'0'} < 10u) {
                whole = whole * 10 + (c - uint32{'0'});
                ++digits;
                if (point) ++decimals;
            } else if (c == '.' && !point) {
                point = true;
            } else if (c != '-' || i != 0) {
                return false;
            }
        }
        if (digits == 0) return false;
        // Up to 15 digits, both operands are exact doubles and the division rounds once: "-12.50"
        // gives 1250 / 100, then -12.5. It also keeps the index within kPowers.
        if (digits <= 15) {
            value = static_cast<double>(whole) / kPowers[decimals];
            if (bytes[0] == '-') value = -value;
            return true;
        }
    }
    char16_t units[kLongest];
    for (uint32 i = 0; i < length; ++i) units[i] = text.At(i);
    return TBField::ReadPlainDecimal(std::u16string_view(units, length), value);
}

void TBColumnNumbers::Resize(uint32 rows)
{
    if (!fAll.empty()) {
        fAll.resize(rows, 0.0);
        return;
    }
    if (!fFromContents) return;
    fRead.resize((size_t{rows} + 63) / 64, 0);
    // Clears the bits of rows cut off, or rows added later would count as read from their
    // contents: 70 rows keep 6 bits of the second word.
    if (rows % 64 != 0) fRead.back() &= (uint64{1} << (rows % 64)) - 1;
    std::erase_if(fApart, [rows](const auto& entry) { return entry.first >= rows; });
}

void TBColumnNumbers::Zero()
{
    std::fill(fAll.begin(), fAll.end(), 0.0);
    std::fill(fRead.begin(), fRead.end(), 0);
    fApart.clear();
}

void TBColumnNumbers::Take(Cells<double>& taken)
{
    // The caller's vector is left holding the column's former array.
    fAll.swap(taken);
    fFromContents = false;
    std::vector<uint64>().swap(fRead);
    std::unordered_map<uint32, double>().swap(fApart);
}

size_t TBColumnNumbers::CapacityBytes() const
{
    return fAll.capacity() * sizeof(double) + fRead.capacity() * sizeof(uint64) +
           fApart.size() * (2 * sizeof(void*) + sizeof(uint32) + sizeof(double)) +
           fApart.bucket_count() * sizeof(void*);
}
