#pragma once
// The content references of a column of a value store (TBValueStore.h), in two bytes a cell
// where the texts allow. A reference is a position in the column's arena (its chunk's number
// above the offset in it, TBTextArena.h), and the texts of a run of rows mostly lie close
// together: a column of new texts stores them in turn, a column of repeats holds a few. So the
// rows are taken in blocks of kBlockRows: a block whose references all lie within 64 KiB keeps
// the lowest of them and each cell's distance from it (an empty cell a distance of its own),
// any other block the references as they are. Held in four bytes a cell, the references of a
// million products were a sixth of a loaded catalogue's memory.
//
// A column of a few thousand distinct values (colours, materials, dates) has its repeats
// anywhere in its arena, and its small arena spreads over chunks whose references lie 2 MiB
// apart: no block of it lies within 64 KiB. Such a block keeps each cell's number in the
// column's own list of the references its blocks hold (its codes), in two bytes too. The list
// takes a reference only while it stays small beside the rows (a column of texts far apart
// would fill it for a few blocks' sake), and at most 65,535 of them.
//
// Every cell reads back exactly what was written: a write that a narrow block cannot hold
// moves its base where the block's other references allow, else turns the block wide for good
// (its old room left unused). Blocks lie one after another in one array of words; the rows a
// store makes at once and has not written yet (AddEmpty) share one block of empty cells.
//
// A fill that writes the references where they stay (a snapshot's column) is given a room of
// four bytes a row (Room), which RoomWritten then turns into blocks where it lies; the half it
// no longer needs goes back with GiveBackUnused, at the end of the fill.

#include "TBLargeBlockAllocator.h"
#include "TBTextArena.h"

#include <vector>

class TBContentRefs {
public:
    using Ref = TBTextArena::Ref;
    static constexpr uint32 kBlockBits = 10;
    static constexpr uint32 kBlockRows = 1u << kBlockBits;

    TBContentRefs() = default;
    TBContentRefs(const TBContentRefs&) = delete;
    TBContentRefs& operator=(const TBContentRefs&) = delete;
    TBContentRefs(TBContentRefs&& other) noexcept;
    TBContentRefs& operator=(TBContentRefs&& other) noexcept;
    ~TBContentRefs();

    uint32 Count() const { return fRows; }
    bool Empty() const { return fRows == 0; }

    // Inlined wherever it is read: out of line, a cell's read took a call on the formatting's
    // and the snapshot's paths that took none before.
    [[gnu::always_inline]] Ref Get(uint32 row) const
    {
        const Block& block = fBlocks[row >> kBlockBits];
        const uint32 at = row & (kBlockRows - 1);
        if (block.fBase == kWide) return reinterpret_cast<const Word*>(fWords)[size_t{block.fAt} + at];
        const uint16 offset = reinterpret_cast<const Half*>(fWords + block.fAt)[at];
        if (offset == kEmptyOffset) return TBTextArena::kEmpty;
        return block.fBase == kCoded ? fCodeRefs[offset] : block.fBase + offset;
    }
    // Asks for the memory Get(row) reads, without waiting for it.
    void Prefetch(uint32 row) const
    {
        const Block& block = fBlocks[row >> kBlockBits];
        const uint32 at = row & (kBlockRows - 1);
        __builtin_prefetch(block.fBase == kWide ? fWords + block.fAt + at
                                                : static_cast<const void*>(reinterpret_cast<const Half*>(fWords + block.fAt) + at));
    }
    void Set(uint32 row, Ref ref)
    {
        Block& block = fBlocks[row >> kBlockBits];
        const uint32 at = row & (kBlockRows - 1);
        if (block.fBase == kWide) {
            reinterpret_cast<Word*>(fWords)[size_t{block.fAt} + at] = ref;
            return;
        }
        // A narrow block's reference lies up to kMostOffset past its base, never at kEmptyOffset;
        // a coded block's is looked up apart.
        const uint32 offset = ref == TBTextArena::kEmpty ? kEmptyOffset : ref - block.fBase;
        if (block.fRoom != 0 && block.fBase != kCoded && (offset <= kMostOffset || ref == TBTextArena::kEmpty)) {
            reinterpret_cast<Half*>(fWords + block.fAt)[at] = static_cast<uint16>(offset);
            return;
        }
        SetApart(row, ref);
    }

    // The references of the `count` rows from `first` on, into `refs`: a pass over a column's
    // rows in turn takes them a block at a time rather than a block's form a cell.
    void Copy(uint32 first, uint32 count, Ref* refs) const;

    // Rows added after the last, holding `refs` or, for one, `ref`.
    void Add(const Ref* refs, uint32 count);
    void Add(Ref ref) { Add(&ref, 1); }
    // `count` rows of empty cells added after the last.
    void AddEmpty(uint32 count);
    // The `count` rows from `first` on (all of them rows already) hold `refs`.
    void Write(uint32 first, const Ref* refs, uint32 count);
    // The rows from `rows` on go.
    void Truncate(uint32 rows);
    // Room for `rows` rows in all, as their references are mostly held.
    void Reserve(uint32 rows);
    // The rows reserved, or those held if more.
    uint32 ReservedRows() const { return std::max(fRows, fReserved); }
    // The room left past the last row goes back to the system (the end of a fill).
    void GiveBackUnused();
    // Whether some row holds the empty text's reference.
    bool AnyEmpty() const;

    // A room of a reference a row for the rows from `first` on, holding what they hold, which the
    // caller fills; RoomWritten then takes the first `count` of them (the rest held what they held)
    // and the room is no longer the caller's. Another Room or write before RoomWritten loses what
    // the room held.
    Ref* Room(uint32 first);
    void RoomWritten(uint32 count);
    bool HasRoom() const { return fRoom != nullptr; }

    // The bytes held, the room given by Room aside.
    size_t CapacityBytes() const
    {
        return fCapacity * sizeof(uint32) + fBlocks.capacity() * sizeof(Block) +
               fCodeRefs.capacity() * sizeof(Ref) + fCodeTable.capacity() * sizeof(uint64);
    }

private:
    using Word [[gnu::may_alias]] = uint32;
    using Half [[gnu::may_alias]] = uint16;
    static constexpr Ref kWide = 0xFFFFFFFFu;
    static constexpr Ref kCoded = 0xFFFFFFFEu;
    static constexpr uint32 kEmptyOffset = 0xFFFF;
    static constexpr uint32 kMostOffset = 0xFFFE;
    static constexpr uint32 kMostCodes = 0xFFFF;

    // fBase kWide: the block's references as they are, a word each, from word fAt on. kCoded:
    // each cell's code (kEmptyOffset for an empty cell), two a word. Otherwise each cell's
    // distance from fBase (kEmptyOffset for an empty cell), two a word. fRoom: the words its
    // room holds, none where it lies in the shared block of empty cells.
    struct Block {
        Ref fBase = 0;
        uint32 fAt = 0;
        uint32 fRoom = 0;
    };

    uint32 RowsOf(size_t block) const
    {
        const size_t from = block << kBlockBits;
        return static_cast<uint32>(std::min<size_t>(kBlockRows, fRows - from));
    }
    // The block's `count` cells from `from` on, into `refs`.
    void Read(const Block& block, uint32 from, uint32 count, Ref* refs) const;
    // The block comes to hold `refs`, its rows' count (`count`): narrow where they allow and the
    // block was not wide, in its room where it fits, else in a room at the end.
    void Place(size_t block, const Ref* refs, uint32 count);
    // `count` references from the block's cell `at` on, in the block's room and form, which take
    // them (Halves answered true for a block that is not wide).
    void PutInPlace(const Block& block, uint32 at, const Ref* refs, uint32 count, const uint16* halves);
    // The two bytes of each of `count` references in the form of a block that is not wide, into
    // `halves`: false when the form does not take one of them (a coded block may add codes).
    bool Halves(const Block& block, const Ref* refs, uint32 count, uint16* halves);
    // The codes of `count` references into `halves`, adding the ones not there yet while the
    // list may take them for a column of `rows` rows; false, nothing added, when it may not.
    bool Coded(const Ref* refs, uint32 count, uint32 rows, uint16* halves);
    // The code of `ref` (not the empty text's), kMostCodes when it has none.
    uint32 CodeOf(Ref ref) const;
    void AddCode(Ref ref);
    // The table of the codes by their references, made again from the list where it was let go.
    void MakeCodeTable(size_t slots);
    // Set, where the block's form or room does not take the reference as it stands.
    [[gnu::noinline]] void SetApart(uint32 row, Ref ref);
    // `count` words at the end of the array, of the room reserved where `reserved`; answers where
    // they begin.
    uint32 Take(size_t count, bool reserved = true);
    void Grow(size_t words);
    // The array's words become `words`, of room for `capacity` (the old array goes).
    void Adopt(uint32* words, size_t size, size_t capacity);
    // Where the block of empty cells lies, made at the first call.
    uint32 SharedEmpty();

    std::vector<Block> fBlocks;
    // The references of the codes, and while codes may be added a table of them by reference
    // (a slot the reference above its code + 1, 0 for a free one: a look-up reads no other
    // memory), let go at the end of a fill.
    std::vector<Ref> fCodeRefs;
    std::vector<uint64> fCodeTable;
    uint32 fCodeShift = 32;
    uint32* fWords = nullptr;
    size_t fSize = 0;      // words used
    size_t fCapacity = 0;  // words held
    uint32 fRows = 0;
    uint32 fShared = 0;
    bool fHasShared = false;
    // The rows a store is to hold, for the room the words take (Reserve).
    uint32 fReserved = 0;
    // A room given by Room: the first row it is for, its words.
    uint32* fRoom = nullptr;
    uint32 fRoomFirst = 0;
    size_t fRoomWords = 0;
    bool fRoomInPlace = false;
};
