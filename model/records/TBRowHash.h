#pragma once
// A 64-bit digest of what a stored file keeps of one record, so that a save can tell the rows
// that are still as the file holds them from those that changed, without every edit having to
// say so. Two rows with the same digest are taken to be the same; rows that differ in any way
// the file keeps (even one it would write the same, such as a text stored in another width)
// get other digests, which only costs writing the row again. The seed is chosen once per
// process and never stored: rows are only compared with digests made by this process, and
// nobody outside it can pick contents that collide. A record whose fields are all cells of a
// value store is digested by the store's serial number and its cells' text references
// (TBValueStore.h), which name its texts without reading them.

#include "TBTextArena.h"

#include <cstring>
#include <random>
#include <string_view>

class TBRowHash {
public:
    TBRowHash() : fAccumulator(Seed()) {}
    // A digest taken on from where State() left it, so that the digests of many rows taken a
    // field at a time need one word each.
    static TBRowHash Resume(uint64 state) { return TBRowHash(state, 0); }
    uint64 State() const { return fAccumulator; }

    void Add(uint64 value) { fAccumulator = Round(fAccumulator, value); }
    // Bytes with their count and `tag` (up to 32 bits), eight at a time.
    void AddBytes(const uint8* bytes, size_t count, uint64 tag = 0)
    {
        Add(static_cast<uint64>(count) << 32 | tag);
        size_t at = 0;
        for (; at + 8 <= count; at += 8) {
            uint64 word;
            std::memcpy(&word, bytes + at, 8);
            Add(word);
        }
        if (at == count) return;
        // The last bytes as one word: the eight that end the text where it has them (the count,
        // taken above, tells the overlap), else its bytes from both ends; a call to copy a few
        // bytes would cost more than the rest of the text.
        if (count >= 8) {
            uint64 word;
            std::memcpy(&word, bytes + count - 8, 8);
            Add(word);
            return;
        }
        if (count >= 4) {
            uint32 low;
            uint32 high;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + count - 4, 4);
            Add(uint64{high} << 32 | low);
            return;
        }
        Add(uint64{bytes[0]} | uint64{bytes[count / 2]} << 8 | uint64{bytes[count - 1]} << 16);
    }
    // A text of a value store, narrow or wide as it lies, with `tag` (up to 16 bits).
    void AddText(const TBTextArena::Text& text, uint64 tag = 0)
    {
        const bool wide = text.IsWide();
        AddBytes(text.Bytes(), text.Length() * (wide ? 2 : 1), tag << 1 | (wide ? 1 : 0));
    }
    // A field object's units, as a wide text of the store would give them, with `tag`.
    void AddUnits(std::u16string_view units, uint64 tag = 0)
    {
        AddBytes(reinterpret_cast<const uint8*>(units.data()), units.size() * 2, tag << 1 | 1);
    }
    uint64 Value() const
    {
        uint64 h = fAccumulator;
        h ^= h >> 33;
        h *= 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        h *= 0x165667B19E3779F9ULL;
        h ^= h >> 32;
        return h;
    }

private:
    TBRowHash(uint64 state, int) : fAccumulator(state) {}
    static uint64 Round(uint64 accumulator, uint64 input)
    {
        accumulator += input * 0xC2B2AE3D27D4EB4FULL;
        accumulator = (accumulator << 31) | (accumulator >> 33);
        return accumulator * 0x9E3779B185EBCA87ULL;
    }
    static uint64 Seed()
    {
        static const uint64 seed = [] {
            std::random_device device;
            return (static_cast<uint64>(device()) << 32) ^ device() ^ 0x27D4EB2F165667C5ULL;
        }();
        return seed;
    }

    uint64 fAccumulator;
};
