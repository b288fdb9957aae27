#include "TBContentRefs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

using Ref = TBContentRefs::Ref;

// Eight references at a time, in the processor's vector registers: a reference at a time, the
// blocks of a reopened million products took a twentieth of the reopen.
using Four = uint32 __attribute__((vector_size(16)));
using FourHalves = uint16 __attribute__((vector_size(8)));

inline Four FourAt(const Ref* refs)
{
    Four four;
    std::memcpy(&four, refs, sizeof four);
    return four;
}

// The lowest and the highest of the `count` references other than the empty text's: `high` 0
// where every one is empty. Built for the processors with wider vectors too (their unsigned
// comparisons take one instruction), the one of the processor it runs on taken at the start.
[[gnu::target_clones("avx2", "default")]] void SpanOf(const Ref* refs, uint32 count, Ref& low, Ref& high)
{
    static_assert(TBTextArena::kEmpty == 0, "an empty cell's reference is 0");
    // Taken one lower, an empty cell's 0 is the highest of all for the lowest.
    Four lo1 = Four{} - 1;
    Four lo2 = lo1;
    Four hi1 = {};
    Four hi2 = {};
    uint32 i = 0;
    for (; i + 8 <= count; i += 8) {
        const Four a = FourAt(refs + i);
        const Four b = FourAt(refs + i + 4);
        const Four a1 = a - 1;
        const Four b1 = b - 1;
        lo1 = a1 < lo1 ? a1 : lo1;
        lo2 = b1 < lo2 ? b1 : lo2;
        hi1 = a > hi1 ? a : hi1;
        hi2 = b > hi2 ? b : hi2;
    }
    lo1 = lo2 < lo1 ? lo2 : lo1;
    hi1 = hi2 > hi1 ? hi2 : hi1;
    Ref lowest = std::min(std::min(lo1[0], lo1[1]), std::min(lo1[2], lo1[3]));
    Ref highest = std::max(std::max(hi1[0], hi1[1]), std::max(hi1[2], hi1[3]));
    for (; i < count; ++i) {
        lowest = std::min(lowest, refs[i] - 1);
        highest = std::max(highest, refs[i]);
    }
    low = lowest + 1;
    high = highest;
}

// Each reference's distance from `base`, kEmptyOffset for an empty cell.
[[gnu::target_clones("avx2", "default")]] void Narrowed(const Ref* refs, uint32 count, Ref base, uint16* offsets)
{
    uint32 i = 0;
    for (; i + 4 <= count; i += 4) {
        const Four four = FourAt(refs + i);
        const Four distance = four == 0 ? Four{} + 0xFFFF : four - base;
        const FourHalves halves = __builtin_convertvector(distance, FourHalves);
        std::memcpy(offsets + i, &halves, sizeof halves);
    }
    for (; i < count; ++i)
        offsets[i] = refs[i] == TBTextArena::kEmpty ? uint16{0xFFFF} : static_cast<uint16>(refs[i] - base);
}

// The references of `count` distances from `base`.
[[gnu::target_clones("avx2", "default")]] void Widened(const uint16* offsets, uint32 count, Ref base, Ref* refs)
{
    uint32 i = 0;
    for (; i + 4 <= count; i += 4) {
        FourHalves halves;
        std::memcpy(&halves, offsets + i, sizeof halves);
        const Four four = __builtin_convertvector(halves, Four);
        const Four ref = four == 0xFFFF ? Four{} : four + base;
        std::memcpy(refs + i, &ref, sizeof ref);
    }
    for (; i < count; ++i) refs[i] = offsets[i] == 0xFFFF ? TBTextArena::kEmpty : base + offsets[i];
}

// Three in four of the references that follow one another, empty cells aside, rise: texts
// stored in turn, each new, which codes would only add to (a column of new texts, or of keys,
// across the end of a chunk).
bool MostlyInTurn(const Ref* refs, uint32 count)
{
    uint32 pairs = 0;
    uint32 rising = 0;
    Ref last = TBTextArena::kEmpty;
    for (uint32 i = 0; i < count; ++i) {
        if (refs[i] == TBTextArena::kEmpty) continue;
        if (last != TBTextArena::kEmpty) {
            ++pairs;
            rising += refs[i] > last ? 1 : 0;
        }
        last = refs[i];
    }
    // Too few to tell (a block's first rows added one at a time).
    return pairs >= 16 && 4 * rising >= 3 * pairs;
}

// Whether one of `count` references is the empty text's, or one of `count` distances says so.
[[gnu::target_clones("avx2", "default")]] bool AnyZero(const Ref* refs, uint32 count)
{
    Four any = {};
    uint32 i = 0;
    for (; i + 4 <= count; i += 4) any |= FourAt(refs + i) == 0;
    bool found = (any[0] | any[1] | any[2] | any[3]) != 0;
    for (; i < count; ++i) found = found || refs[i] == TBTextArena::kEmpty;
    return found;
}
[[gnu::target_clones("avx2", "default")]] bool AnyAllOnes(const uint16* offsets, uint32 count)
{
    using Eight = uint16 __attribute__((vector_size(16)));
    Eight any = {};
    uint32 i = 0;
    for (; i + 8 <= count; i += 8) {
        Eight eight;
        std::memcpy(&eight, offsets + i, sizeof eight);
        any |= eight == 0xFFFF;
    }
    bool found = false;
    for (int k = 0; k < 8; ++k) found = found || any[k] != 0;
    for (; i < count; ++i) found = found || offsets[i] == 0xFFFF;
    return found;
}

}  // namespace

TBContentRefs::TBContentRefs(TBContentRefs&& other) noexcept
{
    *this = std::move(other);
}

TBContentRefs& TBContentRefs::operator=(TBContentRefs&& other) noexcept
{
    if (this == &other) return *this;
    std::swap(fBlocks, other.fBlocks);
    std::swap(fCodeRefs, other.fCodeRefs);
    std::swap(fCodeTable, other.fCodeTable);
    std::swap(fCodeShift, other.fCodeShift);
    std::swap(fWords, other.fWords);
    std::swap(fSize, other.fSize);
    std::swap(fCapacity, other.fCapacity);
    std::swap(fRows, other.fRows);
    std::swap(fShared, other.fShared);
    std::swap(fHasShared, other.fHasShared);
    std::swap(fReserved, other.fReserved);
    std::swap(fRoom, other.fRoom);
    std::swap(fRoomFirst, other.fRoomFirst);
    std::swap(fRoomWords, other.fRoomWords);
    std::swap(fRoomInPlace, other.fRoomInPlace);
    return *this;
}

TBContentRefs::~TBContentRefs()
{
    TBLargeBlocks::Free(fWords, fCapacity * sizeof(uint32));
    TBLargeBlocks::Free(fRoom, fRoomWords * sizeof(uint32));
}

void TBContentRefs::Read(const Block& block, uint32 from, uint32 count, Ref* refs) const
{
    if (block.fBase == kWide) {
        std::memcpy(refs, fWords + block.fAt + from, size_t{count} * sizeof(Ref));
        return;
    }
    if (block.fBase == kCoded) {
        const Half* codes = reinterpret_cast<const Half*>(fWords + block.fAt) + from;
        const Ref* byCode = fCodeRefs.data();
        for (uint32 i = 0; i < count; ++i) refs[i] = codes[i] == kEmptyOffset ? TBTextArena::kEmpty : byCode[codes[i]];
        return;
    }
    Widened(reinterpret_cast<const Half*>(fWords + block.fAt) + from, count, block.fBase, refs);
}

void TBContentRefs::Copy(uint32 first, uint32 count, Ref* refs) const
{
    while (count > 0) {
        const size_t index = first >> kBlockBits;
        const uint32 at = first & (kBlockRows - 1);
        const uint32 take = std::min(count, RowsOf(index) - at);
        Read(fBlocks[index], at, take, refs);
        first += take;
        refs += take;
        count -= take;
    }
}

uint32 TBContentRefs::CodeOf(Ref ref) const
{
    const size_t mask = fCodeTable.size() - 1;
    for (size_t slot = (ref * 0x9E3779B1u) >> fCodeShift;; slot = (slot + 1) & mask) {
        const uint64 held = fCodeTable[slot];
        if (held == 0) return kMostCodes;
        if (static_cast<Ref>(held >> 32) == ref) return static_cast<uint32>(held) - 1;
    }
}

void TBContentRefs::MakeCodeTable(size_t slots)
{
    fCodeTable.assign(slots, 0);
    fCodeShift = 32 - static_cast<uint32>(std::countr_zero(slots));
    const size_t mask = slots - 1;
    for (size_t code = 0; code < fCodeRefs.size(); ++code) {
        size_t slot = (fCodeRefs[code] * 0x9E3779B1u) >> fCodeShift;
        while (fCodeTable[slot] != 0) slot = (slot + 1) & mask;
        fCodeTable[slot] = uint64{fCodeRefs[code]} << 32 | (code + 1);
    }
}

void TBContentRefs::AddCode(Ref ref)
{
    fCodeRefs.push_back(ref);
    // At most a quarter full: a look-up is a cell's whole cost, and a probe of more than one slot
    // is a branch mispredicted.
    if (4 * fCodeRefs.size() > fCodeTable.size()) return MakeCodeTable(std::max<size_t>(1024, 2 * fCodeTable.size()));
    const size_t mask = fCodeTable.size() - 1;
    size_t slot = (ref * 0x9E3779B1u) >> fCodeShift;
    while (fCodeTable[slot] != 0) slot = (slot + 1) & mask;
    fCodeTable[slot] = uint64{ref} << 32 | fCodeRefs.size();
}

bool TBContentRefs::Coded(const Ref* refs, uint32 count, uint32 rows, uint16* halves)
{
    if (fCodeTable.empty() && !fCodeRefs.empty()) MakeCodeTable(std::bit_ceil(std::max<size_t>(1024, 4 * fCodeRefs.size() + 4)));
    uint32 missing = 0;
    if (fCodeTable.empty()) {
        for (uint32 i = 0; i < count; ++i) {
            missing += refs[i] != TBTextArena::kEmpty ? 1 : 0;
            halves[i] = kEmptyOffset;
        }
    } else {
        // The table's slots lie anywhere in a few hundred kilobytes: each asked for some cells
        // ahead, where the look-ups waited for them in turn. The table's shape in locals: the
        // stores of the codes would reload it for every cell.
        constexpr uint32 kAhead = 8;
        const uint64* const table = fCodeTable.data();
        const size_t mask = fCodeTable.size() - 1;
        const uint32 shift = fCodeShift;
        for (uint32 i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(table + ((refs[i + kAhead] * 0x9E3779B1u) >> shift));
            const Ref ref = refs[i];
            size_t slot = (ref * 0x9E3779B1u) >> shift;
            uint64 held = table[slot];
            while (held != 0 && static_cast<Ref>(held >> 32) != ref) {
                slot = (slot + 1) & mask;
                held = table[slot];
            }
            // An empty cell finds no code (no reference 0 is coded) and is kEmptyOffset as it should.
            halves[i] = held == 0 ? static_cast<uint16>(kEmptyOffset) : static_cast<uint16>(held - 1);
            missing += held == 0 && ref != TBTextArena::kEmpty ? 1 : 0;
        }
    }
    if (missing == 0) return true;
    // A list of a sixteenth of the rows' references costs a quarter of a byte a row at most
    // (its table goes at the end of a fill), where a coded block saves two a cell. A code costs
    // four bytes: a block of more new codes than half its cells costs more than a wide one, which
    // a column's first blocks of repeats are worth while the list is small.
    const size_t codes = fCodeRefs.size() + missing;
    if (codes > std::min<size_t>(kMostCodes, 4096 + rows / 16)) return false;
    if (2 * missing > count && codes > 4096) return false;
    for (uint32 i = 0; i < count; ++i) {
        if (halves[i] != kEmptyOffset || refs[i] == TBTextArena::kEmpty) continue;
        // A reference repeated in the block was added at its first cell.
        uint32 code = fCodeTable.empty() ? kMostCodes : CodeOf(refs[i]);
        if (code == kMostCodes) {
            code = static_cast<uint32>(fCodeRefs.size());
            AddCode(refs[i]);
        }
        halves[i] = static_cast<uint16>(code);
    }
    return true;
}

bool TBContentRefs::Halves(const Block& block, const Ref* refs, uint32 count, uint16* halves)
{
    if (block.fBase == kCoded) return Coded(refs, count, fRows + count, halves);
    Ref low = 0;
    Ref high = 0;
    SpanOf(refs, count, low, high);
    if (high != 0 && (low < block.fBase || high - block.fBase > kMostOffset)) return false;
    Narrowed(refs, count, block.fBase, halves);
    return true;
}

void TBContentRefs::Place(size_t index, const Ref* refs, uint32 count)
{
    Block& block = fBlocks[index];
    Ref low = 0;
    Ref high = 0;
    SpanOf(refs, count, low, high);
    // A base of kWide or kCoded would read as that form.
    const bool fits = high == 0 || (high - low <= kMostOffset && low < kCoded);
    uint16 halves[kBlockRows];
    const bool coded = block.fBase != kWide && !fits && !MostlyInTurn(refs, count) &&
                       Coded(refs, count, static_cast<uint32>((index << kBlockBits) + count), halves);
    const bool wide = block.fBase == kWide || (!fits && !coded);
    const size_t need = wide ? count : (size_t{count} + 1) / 2;
    if (block.fRoom < need) {
        // The block last in the array grows where it lies; any other moves to the end.
        if (block.fRoom != 0 && block.fAt + size_t{block.fRoom} == fSize)
            Take(need - block.fRoom);
        else
            block.fAt = Take(need);
        block.fRoom = static_cast<uint32>(need);
    }
    if (wide) {
        block.fBase = kWide;
        std::memcpy(fWords + block.fAt, refs, size_t{count} * sizeof(Ref));
        return;
    }
    if (coded) {
        block.fBase = kCoded;
    } else {
        block.fBase = high == 0 ? 0 : low;
        Narrowed(refs, count, block.fBase, halves);
    }
    std::memcpy(fWords + block.fAt, halves, size_t{count} * sizeof(uint16));
}

void TBContentRefs::PutInPlace(const Block& block, uint32 at, const Ref* refs, uint32 count, const uint16* halves)
{
    if (block.fBase == kWide) {
        std::memcpy(fWords + block.fAt + at, refs, size_t{count} * sizeof(Ref));
        return;
    }
    std::memcpy(reinterpret_cast<Half*>(fWords + block.fAt) + at, halves, size_t{count} * sizeof(uint16));
}

void TBContentRefs::SetApart(uint32 row, Ref ref)
{
    const size_t index = row >> kBlockBits;
    if (const Block& block = fBlocks[index]; block.fRoom != 0 && block.fBase == kCoded) {
        uint16 code = 0;
        if (Coded(&ref, 1, fRows, &code)) {
            reinterpret_cast<Half*>(fWords + block.fAt)[row & (kBlockRows - 1)] = code;
            return;
        }
    }
    const uint32 count = RowsOf(index);
    Ref refs[kBlockRows];
    Read(fBlocks[index], 0, count, refs);
    refs[row & (kBlockRows - 1)] = ref;
    Place(index, refs, count);
}

void TBContentRefs::Add(const Ref* refs, uint32 count)
{
    if (count > UINT32_MAX - fRows) throw std::length_error("too many rows for one column");
    while (count > 0) {
        const size_t index = fRows >> kBlockBits;
        const uint32 at = fRows & (kBlockRows - 1);
        const uint32 take = std::min(count, kBlockRows - at);
        if (at == 0) {
            fBlocks.push_back(Block{});
            try {
                Place(index, refs, take);
            } catch (...) {
                fBlocks.pop_back();
                throw;
            }
        } else {
            Block& block = fBlocks[index];
            const uint32 end = at + take;
            bool inPlace = block.fRoom != 0;
            size_t need = end;
            uint16 halves[kBlockRows];
            if (inPlace && block.fBase != kWide) {
                inPlace = Halves(block, refs, take, halves);
                need = (size_t{end} + 1) / 2;
            }
            if (inPlace && need > block.fRoom) {
                inPlace = block.fAt + size_t{block.fRoom} == fSize;
                if (inPlace) {
                    Take(need - block.fRoom);
                    block.fRoom = static_cast<uint32>(need);
                }
            }
            if (inPlace) {
                PutInPlace(block, at, refs, take, halves);
            } else {
                Ref all[kBlockRows];
                Read(block, 0, at, all);
                std::memcpy(all + at, refs, size_t{take} * sizeof(Ref));
                Place(index, all, end);
            }
        }
        fRows += take;
        refs += take;
        count -= take;
    }
}

void TBContentRefs::AddEmpty(uint32 count)
{
    static constexpr Ref kNone[kBlockRows] = {};
    if (count > UINT32_MAX - fRows) throw std::length_error("too many rows for one column");
    if (const uint32 at = fRows & (kBlockRows - 1); at != 0 && count > 0) {
        const uint32 take = std::min(count, kBlockRows - at);
        // A block in the shared one of empty cells holds more of them as it is.
        if (fBlocks.back().fRoom == 0)
            fRows += take;
        else
            Add(kNone, take);
        count -= take;
    }
    // Fewer than a block's rows take a room of their own, unless many rows are to come (a
    // large fill's batches, whose keys may never be written here); more share one block of
    // empty cells until they are written. Written, they took the first page of the room reserved,
    // a huge one.
    if (count == 0) return;
    if (count < kBlockRows && fReserved < kBlockRows) {
        Add(kNone, count);
        return;
    }
    const uint32 shared = SharedEmpty();
    fBlocks.reserve(fBlocks.size() + (count + kBlockRows - 1) / kBlockRows);
    while (count > 0) {
        const uint32 take = std::min(count, kBlockRows);
        fBlocks.push_back(Block{0, shared, 0});
        fRows += take;
        count -= take;
    }
}

uint32 TBContentRefs::SharedEmpty()
{
    if (!fHasShared) {
        // Not in the room reserved: written, its first page of a large block would be a huge one.
        fShared = Take(kBlockRows / 2, false);
        std::memset(fWords + fShared, 0xFF, kBlockRows * sizeof(uint16));
        fHasShared = true;
    }
    return fShared;
}

void TBContentRefs::Write(uint32 first, const Ref* refs, uint32 count)
{
    while (count > 0) {
        const size_t index = first >> kBlockBits;
        const uint32 at = first & (kBlockRows - 1);
        const uint32 rows = RowsOf(index);
        const uint32 take = std::min(count, rows - at);
        Block& block = fBlocks[index];
        bool inPlace = block.fRoom != 0;
        uint16 halves[kBlockRows];
        if (inPlace && block.fBase != kWide) inPlace = Halves(block, refs, take, halves);
        if (inPlace) {
            PutInPlace(block, at, refs, take, halves);
        } else if (at == 0 && take == rows) {
            Place(index, refs, rows);
        } else {
            Ref all[kBlockRows];
            Read(block, 0, rows, all);
            std::memcpy(all + at, refs, size_t{take} * sizeof(Ref));
            Place(index, all, rows);
        }
        first += take;
        refs += take;
        count -= take;
    }
}

void TBContentRefs::Truncate(uint32 rows)
{
    if (rows >= fRows) return;
    const size_t kept = (size_t{rows} + kBlockRows - 1) >> kBlockBits;
    while (fBlocks.size() > kept) {
        const Block& block = fBlocks.back();
        if (block.fRoom != 0 && block.fAt + size_t{block.fRoom} == fSize) fSize = block.fAt;
        fBlocks.pop_back();
    }
    fRows = rows;
    if (kept == 0) return;
    Block& last = fBlocks.back();
    const uint32 count = RowsOf(kept - 1);
    const size_t need = last.fBase == kWide ? count : (size_t{count} + 1) / 2;
    if (last.fRoom > need && last.fAt + size_t{last.fRoom} == fSize) {
        last.fRoom = static_cast<uint32>(need);
        fSize = last.fAt + need;
    }
}

uint32 TBContentRefs::Take(size_t count, bool reserved)
{
    if (fSize + count > UINT32_MAX) throw std::length_error("too many content references for one column");
    if (fSize + count > fCapacity) {
        // Two bytes a row of the rows reserved, as a column of narrow blocks holds them: a wider
        // one grows past it.
        const size_t expected = reserved && fReserved > fRows ? (size_t{fReserved} + 1) / 2 : 0;
        Grow(std::max({fSize + count, fCapacity * 2, size_t{64}, expected}));
    }
    const auto at = static_cast<uint32>(fSize);
    fSize += count;
    return at;
}

void TBContentRefs::Grow(size_t words)
{
    // A synchronisation that changes a few cells of each block of a large column makes those
    // blocks wide at the end of the words: moved, the words held are not written again.
    if (void* moved = TBLargeBlocks::Grow(fWords, fCapacity * sizeof(uint32), words * sizeof(uint32))) {
        fWords = static_cast<uint32*>(moved);
        fCapacity = words;
        return;
    }
    auto* grown = static_cast<uint32*>(TBLargeBlocks::Allocate(words * sizeof(uint32)));
    if (fSize) std::memcpy(grown, fWords, fSize * sizeof(uint32));
    Adopt(grown, fSize, words);
}

void TBContentRefs::Adopt(uint32* words, size_t size, size_t capacity)
{
    TBLargeBlocks::Free(fWords, fCapacity * sizeof(uint32));
    fWords = words;
    fSize = size;
    fCapacity = capacity;
}

void TBContentRefs::Reserve(uint32 rows)
{
    // The words are taken at the first reference written (Take): rows made empty and filled in
    // a room (a snapshot's) never write them.
    fReserved = std::max(fReserved, rows);
    fBlocks.reserve((size_t{rows} + kBlockRows - 1) >> kBlockBits);
}

void TBContentRefs::GiveBackUnused()
{
    // The codes' table is made again by the first write that looks a code up.
    std::vector<uint64>().swap(fCodeTable);
    fCodeRefs.shrink_to_fit();
    const size_t held = fCapacity * sizeof(uint32);
    const size_t used = std::max<size_t>(fSize, 1) * sizeof(uint32);
    if (held <= used) return;
    if (TBLargeBlocks::Shrink(fWords, held, used)) {
        fCapacity = used / sizeof(uint32);
        return;
    }
    // A block of the heap, or one too small now to be mapped apart: copied, where that gives
    // back enough.
    if (held - used < used / 8) return;
    auto* fitted = static_cast<uint32*>(TBLargeBlocks::Allocate(used));
    if (fSize) std::memcpy(fitted, fWords, fSize * sizeof(uint32));
    Adopt(fitted, fSize, used / sizeof(uint32));
}

bool TBContentRefs::AnyEmpty() const
{
    for (size_t index = 0; index < fBlocks.size(); ++index) {
        const Block& block = fBlocks[index];
        const uint32 count = RowsOf(index);
        if (block.fBase == kWide ? AnyZero(fWords + block.fAt, count)
                                 : AnyAllOnes(reinterpret_cast<const Half*>(fWords + block.fAt), count))
            return true;
    }
    return false;
}

TBContentRefs::Ref* TBContentRefs::Room(uint32 first)
{
    TBLargeBlocks::Free(fRoom, fRoomWords * sizeof(uint32));
    fRoom = nullptr;
    const size_t count = fRows - std::min(first, fRows);
    fRoomWords = std::max<size_t>(count, 1);
    fRoom = static_cast<uint32*>(TBLargeBlocks::Allocate(fRoomWords * sizeof(uint32)));
    fRoomFirst = first;
    // Rows that were all made empty and never written (a snapshot's fresh store) are filled where
    // the blocks are then to lie: fresh mapped memory is zero already, the empty text's reference.
    fRoomInPlace = first == 0 && std::all_of(fBlocks.begin(), fBlocks.end(), [](const Block& b) { return b.fRoom == 0; });
    if (fRoomInPlace) {
        if (fRoomWords * sizeof(uint32) < TBLargeBlocks::kMappedApart) std::memset(fRoom, 0, fRoomWords * sizeof(uint32));
        return fRoom;
    }
    for (uint32 row = first; row < fRows;) {
        const size_t index = row >> kBlockBits;
        const uint32 at = row & (kBlockRows - 1);
        const uint32 take = RowsOf(index) - at;
        Read(fBlocks[index], at, take, fRoom + (row - first));
        row += take;
    }
    return fRoom;
}

void TBContentRefs::RoomWritten(uint32 count)
{
    if (!fRoom) return;
    uint32* room = fRoom;
    const size_t words = fRoomWords;
    fRoom = nullptr;
    fRoomWords = 0;
    if (!fRoomInPlace) {
        Write(fRoomFirst, room, std::min(count, fRows - std::min(fRoomFirst, fRows)));
        TBLargeBlocks::Free(room, words * sizeof(uint32));
        return;
    }
    // Each block's references in turn to where the block is to lie, never past where they are
    // read from: a block before takes at most the words of its references.
    // The block's references are read where they lie before its words are written.
    // No block held a code: the list starts afresh.
    fCodeRefs.clear();
    fCodeTable.clear();
    size_t at = 0;
    for (size_t index = 0; index < fBlocks.size(); ++index) {
        const uint32 rows = RowsOf(index);
        const Word* refs = room + (index << kBlockBits);
        Ref low = 0;
        Ref high = 0;
        SpanOf(refs, rows, low, high);
        Block& block = fBlocks[index];
        uint16 halves[kBlockRows];
        const bool fits = high == 0 || (high - low <= kMostOffset && low < kCoded);
        if (fits || (!MostlyInTurn(refs, rows) && Coded(refs, rows, static_cast<uint32>((index << kBlockBits) + rows), halves))) {
            block.fBase = fits ? (high == 0 ? 0 : low) : kCoded;
            if (fits) Narrowed(refs, rows, block.fBase, halves);
            std::memcpy(room + at, halves, size_t{rows} * sizeof(uint16));
            block.fRoom = (rows + 1) / 2;
        } else {
            block.fBase = kWide;
            if (room + at != refs) std::memmove(room + at, refs, size_t{rows} * sizeof(Ref));
            block.fRoom = rows;
        }
        block.fAt = static_cast<uint32>(at);
        at += block.fRoom;
    }
    // The shared block of empty cells went with the words before.
    // The half no longer needed goes at the end of the fill (GiveBackUnused): unmapped here,
    // it held the mappings' lock against the page faults of the columns read beside.
    Adopt(room, at, words);
    fHasShared = false;
}
