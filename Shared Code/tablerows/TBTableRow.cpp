/*
 * Keeps the shared stamp that tells readers when row trees have changed, counts a row's ancestors,
 * and reads and writes the integers and strings of the row cache byte by byte, so the format does
 * not depend on the machine's byte order.
 */
#include "TBTableRow.h"

#include "TBTwistableTableRow.h"

#include <atomic>

namespace {
std::atomic<uint64> gTableRowTreeStamp{1};
}

uint64 TBTableRow::GetTreeStamp()
{
    return gTableRowTreeStamp.load(std::memory_order_relaxed);
}

void TBTableRow::NoteTreeChanged()
{
    // Bumped for every row a table takes, so without a locked add; rows change on one thread,
    // and any store moves the value away from what a reader kept.
    gTableRowTreeStamp.store(gTableRowTreeStamp.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

int32 TBTableRow::CountParents() const
{
    return fParent ? fParent->CountParents() + 1 : 0;
}

uint8* TBTableRow::WriteInt32(uint8* at, int32 value)
{
    // Shifting the unsigned value keeps negative numbers well defined: 258 is written as 2, 1, 0,
    // 0 and -1 as four bytes of 255.
    const auto bits = static_cast<uint32>(value);
    for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<uint8>(bits >> shift);
    return at;
}

const uint8* TBTableRow::ReadInt32(const uint8* at, const uint8* end, int32& value)
{
    if (!at || end - at < 4) return nullptr;
    uint32 bits = 0;
    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32>(*at++) << shift;
    value = static_cast<int32>(bits);
    return at;
}

uint8* TBTableRow::WriteUTF16String(uint8* at, const PMString& text)
{
    at = WriteInt32(at, static_cast<int32>(text.Units().size()));
    for (char16_t unit : text.Units()) {
        *at++ = static_cast<uint8>(unit & 0xff);
        *at++ = static_cast<uint8>(unit >> 8);
    }
    return at;
}

const uint8* TBTableRow::ReadUTF16String(const uint8* at, const uint8* end, PMString& text)
{
    int32 count = 0;
    at = ReadInt32(at, end, count);
    // Checked before the string is allocated, so a damaged count cannot ask for a huge block.
    // Halving the bytes left, rather than doubling the count, cannot overflow: 5 bytes hold 2
    // units, so a count of 3 fails and `text` stays unchanged.
    if (!at || count < 0 || (end - at) / 2 < count) return nullptr;
    std::u16string units(static_cast<size_t>(count), u'\0');
    for (char16_t& unit : units) {
        unit = static_cast<char16_t>(at[0] | (at[1] << 8));
        at += 2;
    }
    text.Units() = std::move(units);
    return at;
}
