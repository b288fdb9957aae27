#include "TBRowOrder.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBLargeBlockAllocator.h"
#include "TBPrefetch.h"
#include "TBRadixSort.h"
#include "TBRecordNumbers.h"
#include "TBRecordRow.h"
#include "TBTableRow.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <typeinfo>
#include <vector>

namespace TBRowOrder {

namespace {

// The view's rows are almost all plain record rows: their exact type is checked first, which
// costs far less than a cast through the hierarchy.
const ITBRecord* RecordOf(const TBTableRow* row)
{
    if (!row) return nullptr;
    if (typeid(*row) == typeid(TBRecordRow)) return static_cast<const TBRecordRow*>(row)->GetRecord();
    const auto* recordRow = dynamic_cast<const TBRecordRow*>(row);
    return recordRow ? recordRow->GetRecord() : nullptr;
}

// The formatted text of the record's field `field` found at `cell` (TBRecordNumbers::CellOf)
// into `units`: a stored cell's text is copied from its store, so that sorting a view makes no
// field objects (a million of them took longer than the sort and stayed).
const std::u16string& ShownText(const ITBRecord* record, const TBRecordNumbers::Cell& cell, int32 field,
                                std::u16string& units)
{
    units.clear();
    if (record && field >= 0 && field <= std::numeric_limits<int16>::max())
        TBRecordNumbers::AppendFormattedContent(record, cell, field, units);
    return units;
}

// Rows, records and fields lie scattered over the heap once a table has been sorted, and
// reaching a row's field takes a chain of dependent loads. Keys are therefore gathered in
// short passes, each asking for the memory of a row some steps ahead, so that many loads
// are under way at once instead of one after the other.
constexpr size_t kAhead = 32;

// The memory of a sort's scratch arrays, kept from one sort to the next. Fresh memory is
// slow to touch the first time: every page faults in, and over a million rows a sort's
// arrays span tens of thousands of pages, whose faults cost several times the sort itself.
// Large blocks are asked to be backed by huge pages where the system offers them. Sorts
// run on the main thread; a sort that starts while another holds the memory (none does
// today) takes further blocks instead of reusing the held ones.
class ScratchMemory {
public:
    static ScratchMemory& Get()
    {
        static ScratchMemory memory;
        return memory;
    }

    // Holds the memory for the length of one sort.
    class Lease {
    public:
        Lease() : fMemory(Get())
        {
            if (fMemory.fLeases++ == 0) fMemory.Rewind();
        }
        ~Lease() { --fMemory.fLeases; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        ScratchMemory& fMemory;
    };

    // Room for `bytes`, aligned for any scalar; valid until the last lease ends.
    void* Take(size_t bytes)
    {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        for (; fCurrent < fBlocks.size(); ++fCurrent) {
            Block& block = fBlocks[fCurrent];
            if (block.fSize - block.fUsed < bytes) continue;
            void* room = block.fData.get() + block.fUsed;
            block.fUsed += bytes;
            return room;
        }
        size_t size = std::max(bytes, kBlock);
        auto data = Allocate(size);
        fBlocks.push_back({std::move(data), size, bytes});
        fCurrent = fBlocks.size() - 1;
        return fBlocks.back().fData.get();
    }

private:
    static constexpr size_t kAlign = 64;
    static constexpr size_t kBlock = 8 * TBLargeBlocks::kHugePage;

    // A block is mapped apart in huge pages, as a value store's large blocks are.
    struct Free {
        size_t fSize = 0;
        void operator()(char* data) const { TBLargeBlocks::Free(data, fSize); }
    };
    struct Block {
        std::unique_ptr<char, Free> fData;
        size_t fSize;
        size_t fUsed;
    };

    static std::unique_ptr<char, Free> Allocate(size_t& size)
    {
        size = (size + TBLargeBlocks::kHugePage - 1) & ~(TBLargeBlocks::kHugePage - 1);
        return std::unique_ptr<char, Free>(static_cast<char*>(TBLargeBlocks::Allocate(size)), Free{size});
    }

    void Rewind()
    {
        for (Block& block : fBlocks) block.fUsed = 0;
        fCurrent = 0;
    }

    std::vector<Block> fBlocks;
    size_t fCurrent = 0;
    int32 fLeases = 0;
};

// An array whose elements are all written before they are read, in the sort's scratch
// memory. It is made without zeroing: over a million rows the zeroing alone costs as much
// as a sort's comparisons.
template <class T>
class Scratch {
    static_assert(std::is_trivially_destructible_v<T>, "scratch memory is let go without destructors");

public:
    explicit Scratch(size_t count)
        : fItems(count ? static_cast<T*>(ScratchMemory::Get().Take(count * sizeof(T))) : nullptr), fCount(count)
    {
    }
    T& operator[](size_t i) { return fItems[i]; }
    const T& operator[](size_t i) const { return fItems[i]; }
    size_t size() const { return fCount; }
    T* begin() { return fItems; }
    T* end() { return fItems + fCount; }

private:
    T* fItems;
    size_t fCount;
};

template <class T>
void PrefetchAt(const Scratch<T*>& items, size_t at)
{
    if (at < items.size() && items[at]) TBPrefetch(items[at]);
}

// A row's type and record lie on two cache lines of half the rows (40 bytes, aligned to 16).
void PrefetchRowAt(TBTableRow* const* rows, size_t count, size_t at)
{
    if (at >= count) return;
    const char* row = reinterpret_cast<const char*>(rows[at]);
    TBPrefetch(row);
    TBPrefetch(row + sizeof(TBRecordRow) - 1);
}

void PrefetchRecordAt(const Scratch<const ITBRecord*>& records, size_t at)
{
    if (at < records.size()) TBRecordNumbers::PrefetchRecord(records[at]);
}

// The memory that CellOf reads of the records some steps ahead for field `field`:
// each record is asked for first, and its list of field objects once it has arrived.
void PrefetchCellsAhead(const Scratch<const ITBRecord*>& records, size_t at, int32 field)
{
    PrefetchRecordAt(records, at + 2 * kAhead);
    if (at + kAhead < records.size()) TBRecordNumbers::PrefetchCellOf(records[at + kAhead], field);
}

// The text keys of one criterion, written one after another into large blocks of the
// sort's scratch memory; a block never moves, so a key stays where it was written.
class KeyArena {
public:
    // Room for a key of up to `room` bytes.
    char* Room(size_t room)
    {
        if (room > fLeft) {
            const size_t size = std::max(room, kBlock);
            fAt = static_cast<char*>(ScratchMemory::Get().Take(size));
            fLeft = size;
        }
        return fAt;
    }
    // The key of `length` bytes just written at Room().
    std::string_view Commit(size_t length)
    {
        const std::string_view key(fAt, length);
        fAt += length;
        fLeft -= length;
        return key;
    }

private:
    static constexpr size_t kBlock = size_t{1} << 20;
    char* fAt = nullptr;
    size_t fLeft = 0;
};

// Rows without a record come last, among themselves in table order.
uint64 TieBreak(const ITBRecord* record, size_t position)
{
    const int32 index = record ? record->GetIndex() : -1;
    if (index >= 0) return static_cast<uint64>(index);
    return (uint64{1} << 40) + position;
}

// Numbers within 1e-8 of each other share a step; "closer than 1e-8 is equal" alone is
// not transitive, and a sort handed an inconsistent order may scramble the list.
int64 NumberKey(double value)
{
    const double steps = std::round(value / 1e-8);
    constexpr double kLimit = 4.0e18;  // leaves room above for the empty marker
    if (!(steps == steps)) return 0;
    return static_cast<int64>(std::clamp(steps, -kLimit, kLimit));
}

constexpr int64 kEmptyNumber = std::numeric_limits<int64>::max();

// The case-folded text as big-endian UTF-16 units, which keeps the order of the folded text
// under byte comparison.
std::string_view FoldedKey(KeyArena& keys, const std::u16string& units)
{
    const int32_t length = static_cast<int32_t>(units.size());
    // Folding maps a code point to one code point, at most two units.
    char* at = keys.Room(4 * units.size());
    char* const start = at;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        UChar pair[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(pair, n, c);
        for (int32_t k = 0; k < n; ++k) {
            *at++ = static_cast<char>(pair[k] >> 8);
            *at++ = static_cast<char>(pair[k] & 0xff);
        }
    }
    return keys.Commit(static_cast<size_t>(at - start));
}

std::string_view CollationKey(KeyArena& keys, const icu::Collator* collator, const std::u16string& units)
{
    const icu::UnicodeString alias(false, units.data(), static_cast<int32_t>(units.size()));
    const size_t room = std::max<size_t>(64, 4 * units.size() + 16);
    int32_t length =
        collator->getSortKey(alias, reinterpret_cast<uint8_t*>(keys.Room(room)), static_cast<int32_t>(room));
    if (length > static_cast<int32_t>(room))
        collator->getSortKey(alias, reinterpret_cast<uint8_t*>(keys.Room(static_cast<size_t>(length))), length);
    return keys.Commit(static_cast<size_t>(std::max(length, 0)));
}

uint64 Prefix(std::string_view key)
{
    uint64 prefix = 0;
    for (size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < key.size() ? static_cast<uint8>(key[i]) : 0);
    return prefix;
}

// One criterion's keys over the rows being sorted.
struct Keys {
    explicit Keys(const Criterion& criterion, size_t count)
        : fCriterion(&criterion), fPrefix(count), fText(criterion.fNumeric || criterion.fField < 0 ? 0 : count)
    {
    }

    const Criterion* fCriterion;
    Scratch<uint64> fPrefix;  // ordered ascending whatever the direction
    // Full keys of text criteria; empty for the others.
    Scratch<std::string_view> fText;
    KeyArena fArena;
};

// The prefix of a numeric criterion. Numbers are read where the records keep them, without
// making field objects.
uint64 NumberPrefix(const Criterion& criterion, const ITBRecord* record, const TBRecordNumbers::Cell& cell)
{
    int64 number = NumberKey(TBRecordNumbers::ContentAsReal(record, cell, criterion.fField));
    if (criterion.fEmptyLast && TBRecordNumbers::FormattedContentIsEmpty(record, cell, criterion.fField))
        number = kEmptyNumber;
    const uint64 prefix = static_cast<uint64>(number) ^ (uint64{1} << 63);
    return criterion.fAscending ? prefix : ~prefix;
}

// A record's cell is found in one pass over the records (`cells`), its number read in
// another: in a single pass the number's load waits on the record's, the loads of the
// records ahead cannot start meanwhile, and a million scattered records took four times
// as long.
void NumberPrefixes(const Criterion& criterion, const Scratch<const ITBRecord*>& records,
                    const Scratch<TBRecordNumbers::Cell>& cells, Scratch<uint64>& prefixes)
{
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) TBRecordNumbers::PrefetchNumber(cells[i + kAhead], criterion.fField);
        prefixes[i] = NumberPrefix(criterion, records[i], cells[i]);
    }
}

// `textsOf`: the field whose cell `texts` holds for every record (-1: none); text criteria
// leave theirs there.
Keys MakeKeys(const Criterion& criterion, const Scratch<const ITBRecord*>& records, const Scratch<uint64>& tieBreaks,
              Scratch<TBRecordNumbers::Cell>& texts, int32& textsOf, Scratch<TBRecordNumbers::Cell>& cells)
{
    const size_t count = records.size();
    Keys keys(criterion, count);
    if (criterion.fField < 0) {
        for (size_t i = 0; i < count; ++i) keys.fPrefix[i] = criterion.fAscending ? tieBreaks[i] : ~tieBreaks[i];
        return keys;
    }
    if (criterion.fNumeric) {
        for (size_t i = 0; i < count; ++i) {
            PrefetchCellsAhead(records, i, criterion.fField);
            cells[i] = TBRecordNumbers::CellOf(records[i], criterion.fField);
        }
        NumberPrefixes(criterion, records, cells, keys.fPrefix);
        return keys;
    }
    for (size_t i = 0; i < count && textsOf != criterion.fField; ++i) {
        PrefetchCellsAhead(records, i, criterion.fField);
        texts[i] = TBRecordNumbers::CellOf(records[i], criterion.fField);
    }
    textsOf = criterion.fField;
    std::u16string units;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string& content = ShownText(records[i], texts[i], criterion.fField, units);
        keys.fText[i] = criterion.fCollator ? CollationKey(keys.fArena, criterion.fCollator, content)
                                            : FoldedKey(keys.fArena, content);
        const uint64 prefix = Prefix(keys.fText[i]);
        keys.fPrefix[i] = criterion.fAscending ? prefix : ~prefix;
    }
    return keys;
}

// Below this many rows a comparison sort is quicker than the radix sort's passes.
constexpr size_t kRadixFrom = 2048;

// The positions of the ordered entries into `order`, and the stretches of `order` whose
// entries have equal keys into `ties`, as [begin, end).
template <class T, class Key, class Position>
void TakeOrder(const T* sorted, size_t count, Key key, Position position, Scratch<uint32>& order,
               std::vector<std::pair<size_t, size_t>>& ties)
{
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        order[i] = position(sorted[i]);
        if (i == 0 || key(sorted[i]) == key(sorted[run])) continue;
        if (i - run > 1) ties.emplace_back(run, i);
        run = i;
    }
    if (count - run > 1) ties.emplace_back(run, count);
}

// The positions [0, count) in the order of their prefixes, equal prefixes in position order,
// into `order`; the stretches of equal prefixes into `ties`. Only the bits in which the
// prefixes differ are sorted (a price field's span up to 10,000 in steps of 1e-8 takes 40 of
// the 64), and when they leave room for the position beside them, prefix and position are
// one word of 8 bytes: half the memory each pass moves of the two apart.
void SortByPrefix(const Scratch<uint64>& prefixes, Scratch<uint32>& order, std::vector<std::pair<size_t, size_t>>& ties)
{
    const size_t count = prefixes.size();
    uint64 lowest = prefixes[0];
    uint64 highest = lowest;
    uint64 differing = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64 prefix = prefixes[i];
        lowest = std::min(lowest, prefix);
        highest = std::max(highest, prefix);
        differing |= prefix ^ prefixes[0];
    }
    if (differing == 0) {
        std::iota(order.begin(), order.end(), uint32{0});
        ties.emplace_back(0, count);
        return;
    }
    // Low bits that every prefix shares are left out; taking the lowest off keeps the order.
    const int shared = std::countr_zero(differing);
    const int bits = std::bit_width((highest - lowest) >> shared);
    const int positionBits = std::bit_width(count - 1);
    const auto keyOf = [&](size_t i) { return (prefixes[i] - lowest) >> shared; };
    if (bits + positionBits <= 64) {
        Scratch<uint64> words(count);
        Scratch<uint64> other(count);
        for (size_t i = 0; i < count; ++i) words[i] = keyOf(i) << positionBits | i;
        const uint64* sorted =
            TBRadixSort::Sort(words.begin(), other.begin(), count, positionBits, bits, [](uint64 word) { return word; });
        const uint64 positionMask = (uint64{1} << positionBits) - 1;
        TakeOrder(
            sorted, count, [&](uint64 word) { return word >> positionBits; },
            [&](uint64 word) { return static_cast<uint32>(word & positionMask); }, order, ties);
        return;
    }
    struct Entry {
        uint64 fKey;
        uint32 fPosition;
    };
    Scratch<Entry> entries(count);
    Scratch<Entry> other(count);
    for (size_t i = 0; i < count; ++i) entries[i] = {keyOf(i), static_cast<uint32>(i)};
    const Entry* sorted =
        TBRadixSort::Sort(entries.begin(), other.begin(), count, 0, bits, [](const Entry& entry) { return entry.fKey; });
    TakeOrder(
        sorted, count, [](const Entry& entry) { return entry.fKey; },
        [](const Entry& entry) { return entry.fPosition; }, order, ties);
}

// How many stretches of nearby addresses the rows are put in, as many as a radix pass has
// places (see TBRadixSort::kDigitBits).
constexpr size_t kMemoryStretches = size_t{1} << TBRadixSort::kDigitBits;

// The rows into `rows` as they lie in memory, in stretches of nearby addresses (each in table
// order), and their places in the table into `positions`. Once a table has been sorted its
// rows lie scattered in table order, and so do their records and the records' cells, which
// were made in the same order as the rows: visited in table order, every row, record and
// cell is a cache miss on a page of its own. Visited in memory order, neighbours share lines
// and pages: a million rows sorted by a number or by a text took a fifth less time.
void InMemoryOrder(TBTableRow* const* first, size_t count, Scratch<TBTableRow*>& rows, Scratch<uint32>& positions)
{
    uintptr_t lowest = std::numeric_limits<uintptr_t>::max();
    uintptr_t highest = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(first[i]);
        if (!address) continue;
        lowest = std::min(lowest, address);
        highest = std::max(highest, address);
    }
    int shift = 0;
    while (lowest <= highest && ((highest - lowest) >> shift) >= kMemoryStretches) ++shift;
    // Nil rows make a stretch of their own, the first.
    const auto stretchOf = [&](const TBTableRow* row) {
        return row ? ((reinterpret_cast<uintptr_t>(row) - lowest) >> shift) + 1 : 0;
    };
    std::vector<uint32> offsets(kMemoryStretches + 1);
    for (size_t i = 0; i < count; ++i) ++offsets[stretchOf(first[i])];
    uint32 sum = 0;
    for (uint32& offset : offsets) sum += std::exchange(offset, sum);
    for (size_t i = 0; i < count; ++i) {
        const uint32 at = offsets[stretchOf(first[i])]++;
        rows[at] = first[i];
        positions[at] = static_cast<uint32>(i);
    }
}

// A row that a sort of the table takes out first (a group or a component row) is not plain.
bool IsPlain(const TBTableRow* row)
{
    return !row || row->GetRowType() == TBTableRow::kPlainRow;
}

// SortIntoRuns; with `onlyPlain`, nothing when a row is not plain (the rows left as they are).
std::optional<std::vector<size_t>> SortRows(TBTableRow** first, TBTableRow** last,
                                            const std::vector<Criterion>& criteria, int32 runField, bool onlyPlain)
{
    const size_t count = static_cast<size_t>(last - first);
    if (count == 0) return std::vector<size_t>{};
    if (count == 1) {
        if (onlyPlain && !IsPlain(*first)) return std::nullopt;
        return std::vector<size_t>{1};
    }
    const ScratchMemory::Lease lease;
    // From here on a row is known by where it stands in `rows`; `positions` holds its place in
    // the table.
    Scratch<TBTableRow*> rows(count);
    Scratch<uint32> positions(count);
    if (count >= kRadixFrom) {
        InMemoryOrder(first, count, rows, positions);
    } else {
        std::copy(first, last, rows.begin());
        std::iota(positions.begin(), positions.end(), uint32{0});
    }
    Scratch<const ITBRecord*> records(count);
    for (size_t i = 0; i < count; ++i) {
        PrefetchRowAt(rows.begin(), count, i + kAhead);
        if (onlyPlain && !IsPlain(rows[i])) return std::nullopt;
        records[i] = RecordOf(rows[i]);
    }
    // A record is far bigger than the cache once there are many: its data-source index and
    // the first criterion's field or cell are read in one visit, not in two passes that
    // each miss.
    Scratch<uint64> tieBreaks(count);
    Scratch<TBRecordNumbers::Cell> texts(count);
    Scratch<TBRecordNumbers::Cell> cells(count);
    const bool firstUsesField = !criteria.empty() && criteria.front().fField >= 0;
    const bool firstIsNumber = firstUsesField && criteria.front().fNumeric;
    const bool firstIsText = firstUsesField && !firstIsNumber;
    int32 textsOf = firstIsText ? criteria.front().fField : -1;
    std::vector<Keys> keys;
    keys.reserve(criteria.size());
    for (size_t i = 0; i < count; ++i) {
        if (firstUsesField)
            PrefetchCellsAhead(records, i, criteria.front().fField);
        else
            PrefetchRecordAt(records, i + kAhead);
        tieBreaks[i] = TieBreak(records[i], positions[i]);
        if (firstIsText) texts[i] = TBRecordNumbers::CellOf(records[i], textsOf);
        if (firstIsNumber) cells[i] = TBRecordNumbers::CellOf(records[i], criteria.front().fField);
    }
    if (firstIsNumber) {
        keys.emplace_back(criteria.front(), count);
        NumberPrefixes(criteria.front(), records, cells, keys[0].fPrefix);
    }
    for (size_t c = keys.size(); c < criteria.size(); ++c)
        keys.push_back(MakeKeys(criteria[c], records, tieBreaks, texts, textsOf, cells));

    const auto before = [&](uint32 a, uint32 b) {
        for (const Keys& k : keys) {
            if (k.fPrefix[a] != k.fPrefix[b]) return k.fPrefix[a] < k.fPrefix[b];
            if (k.fText.size() == 0) continue;
            const int result = k.fText[a].compare(k.fText[b]);
            if (result != 0) return (result < 0) == k.fCriterion->fAscending;
        }
        if (tieBreaks[a] != tieBreaks[b]) return tieBreaks[a] < tieBreaks[b];
        return positions[a] < positions[b];
    };
    Scratch<uint32> order(count);
    if (count < kRadixFrom) {
        std::iota(order.begin(), order.end(), uint32{0});
        std::sort(order.begin(), order.end(), before);
    } else {
        // The prefixes decide almost every pair: they are put in order without comparisons,
        // and only rows sharing one are compared further.
        std::vector<std::pair<size_t, size_t>> ties;
        SortByPrefix(keys.empty() ? tieBreaks : keys[0].fPrefix, order, ties);
        for (const auto& [begin, end] : ties) std::sort(order.begin() + begin, order.begin() + end, before);
    }

    for (size_t i = 0; i < count; ++i) first[i] = rows[order[i]];

    if (runField < 0) return std::vector<size_t>{count};
    // The cells read for a text criterion serve when it is the run's field.
    if (textsOf != runField) {
        for (size_t i = 0; i < count; ++i) {
            PrefetchCellsAhead(records, i, runField);
            texts[i] = TBRecordNumbers::CellOf(records[i], runField);
        }
    }
    const auto textAt = [&](size_t k, std::u16string& units) -> const std::u16string& {
        return ShownText(records[order[k]], texts[order[k]], runField, units);
    };
    std::vector<size_t> ends;
    std::u16string current;
    std::u16string text;
    textAt(0, current);
    for (size_t k = 1; k < count; ++k) {
        if (SameFolded(textAt(k, text), current)) continue;
        ends.push_back(k);
        std::swap(current, text);
    }
    ends.push_back(count);
    return ends;
}

}  // namespace

std::vector<size_t> SortIntoRuns(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria,
                                 int32 runField)
{
    return *SortRows(first, last, criteria, runField, false);
}

void Sort(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria)
{
    SortRows(first, last, criteria, -1, false);
}

bool SortPlainRows(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria)
{
    return SortRows(first, last, criteria, -1, true).has_value();
}

PMString FieldText(const TBTableRow* row, int32 field)
{
    const ITBRecord* record = RecordOf(row);
    std::u16string units;
    ShownText(record, TBRecordNumbers::CellOf(record, field), field, units);
    PMString text(units);
    text.SetTranslatable(kFalse);
    return text;
}

bool SameFolded(const PMString& a, const PMString& b)
{
    return SameFolded(a.Units(), b.Units());
}

bool SameFolded(const std::u16string& x, const std::u16string& y)
{
    if (x == y) return true;
    const int32_t xLength = static_cast<int32_t>(x.size());
    const int32_t yLength = static_cast<int32_t>(y.size());
    int32_t i = 0;
    int32_t j = 0;
    while (i < xLength && j < yLength) {
        UChar32 c;
        UChar32 d;
        U16_NEXT(x.data(), i, xLength, c);
        U16_NEXT(y.data(), j, yLength, d);
        if (c != d && u_foldCase(c, U_FOLD_CASE_DEFAULT) != u_foldCase(d, U_FOLD_CASE_DEFAULT)) return false;
    }
    return i == xLength && j == yLength;
}

}  // namespace TBRowOrder
