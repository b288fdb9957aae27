#include "TBRowOrder.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBRecordNumbers.h"
#include "TBRecordRow.h"
#include "TBTableRow.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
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

const ITBField* FieldOf(const ITBRecord* record, int32 field)
{
    if (!record || field < 0 || field > std::numeric_limits<int16>::max()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(field));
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
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kBlock = 8 * kHugePage;

    struct Free {
        void operator()(char* data) const { std::free(data); }
    };
    struct Block {
        std::unique_ptr<char, Free> fData;
        size_t fSize;
        size_t fUsed;
    };

    static std::unique_ptr<char, Free> Allocate(size_t& size)
    {
        size = (size + kHugePage - 1) & ~(kHugePage - 1);
        auto* data = static_cast<char*>(std::aligned_alloc(kHugePage, size));
        if (!data) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(data, size, MADV_HUGEPAGE);
#endif
        return std::unique_ptr<char, Free>(data);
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

// GCC drops a plain prefetch hint from some of these loops (the address is loaded for the
// hint alone), which leaves every record a cache miss; the instruction is written out.
inline void Prefetch(const void* address)
{
#if defined(__x86_64__) && defined(__GNUC__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(address);
#endif
}

template <class T>
void PrefetchAt(const Scratch<T*>& items, size_t at)
{
    if (at < items.size() && items[at]) Prefetch(items[at]);
}

// A row's type and record lie on two cache lines of half the rows (40 bytes, aligned to 16).
void PrefetchRowAt(TBTableRow* const* rows, size_t count, size_t at)
{
    if (at >= count) return;
    const char* row = reinterpret_cast<const char*>(rows[at]);
    Prefetch(row);
    Prefetch(row + sizeof(TBRecordRow) - 1);
}

void PrefetchRecordAt(const Scratch<const ITBRecord*>& records, size_t at)
{
    if (at < records.size()) TBRecordNumbers::PrefetchRecord(records[at]);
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
std::string_view FoldedKey(KeyArena& keys, const PMString& text)
{
    const std::u16string& units = text.Units();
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

std::string_view CollationKey(KeyArena& keys, const icu::Collator* collator, const PMString& text)
{
    const std::u16string& units = text.Units();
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

// `fieldsOf`: the field whose object `fields` holds for every record (-1: none); text
// criteria leave theirs there.
Keys MakeKeys(const Criterion& criterion, const Scratch<const ITBRecord*>& records, const Scratch<uint64>& tieBreaks,
              Scratch<const ITBField*>& fields, int32& fieldsOf, Scratch<TBRecordNumbers::Cell>& cells)
{
    const size_t count = records.size();
    Keys keys(criterion, count);
    if (criterion.fField < 0) {
        for (size_t i = 0; i < count; ++i) keys.fPrefix[i] = criterion.fAscending ? tieBreaks[i] : ~tieBreaks[i];
        return keys;
    }
    if (criterion.fNumeric) {
        for (size_t i = 0; i < count; ++i) {
            PrefetchRecordAt(records, i + kAhead);
            cells[i] = TBRecordNumbers::CellOf(records[i], criterion.fField);
        }
        NumberPrefixes(criterion, records, cells, keys.fPrefix);
        return keys;
    }
    for (size_t i = 0; i < count && fieldsOf != criterion.fField; ++i) {
        PrefetchRecordAt(records, i + kAhead);
        fields[i] = FieldOf(records[i], criterion.fField);
    }
    fieldsOf = criterion.fField;
    static const PMString kEmpty;
    for (size_t i = 0; i < count; ++i) {
        PrefetchAt(fields, i + 2 * kAhead);
        const ITBField* field = fields[i];
        if (i + kAhead < count && fields[i + kAhead])
            Prefetch(fields[i + kAhead]->GetFormattedContent().Units().data());
        const PMString& content = field ? field->GetFormattedContent() : kEmpty;
        keys.fText[i] = criterion.fCollator ? CollationKey(keys.fArena, criterion.fCollator, content)
                                            : FoldedKey(keys.fArena, content);
        const uint64 prefix = Prefix(keys.fText[i]);
        keys.fPrefix[i] = criterion.fAscending ? prefix : ~prefix;
    }
    return keys;
}

struct Entry {
    uint64 fPrefix;
    uint32 fPosition;
};

// Below this many rows a comparison sort is quicker than the radix sort's passes.
constexpr size_t kRadixFrom = 2048;

// Orders the entries by prefix alone, stably: a radix sort a byte at a time from the lowest,
// skipping the bytes that every prefix shares.
void SortByPrefix(Scratch<Entry>& entries)
{
    const size_t count = entries.size();
    std::vector<std::array<uint32, 256>> counts(8);
    for (const Entry& entry : entries)
        for (size_t b = 0; b < 8; ++b) ++counts[b][(entry.fPrefix >> (8 * b)) & 0xff];
    Scratch<Entry> other(count);
    Entry* from = entries.begin();
    Entry* to = other.begin();
    for (size_t b = 0; b < 8; ++b) {
        std::array<uint32, 256>& offsets = counts[b];
        if (std::find(offsets.begin(), offsets.end(), static_cast<uint32>(count)) != offsets.end()) continue;
        uint32 sum = 0;
        for (uint32& offset : offsets) sum += std::exchange(offset, sum);
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = from[i];
            to[offsets[(entry.fPrefix >> (8 * b)) & 0xff]++] = entry;
        }
        std::swap(from, to);
    }
    if (from != entries.begin()) std::copy(from, from + count, entries.begin());
}

}  // namespace

std::vector<size_t> SortIntoRuns(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria,
                                 int32 runField)
{
    const size_t count = static_cast<size_t>(last - first);
    if (count == 0) return {};
    if (count == 1) return {1};
    const ScratchMemory::Lease lease;
    Scratch<const ITBRecord*> records(count);
    for (size_t i = 0; i < count; ++i) {
        PrefetchRowAt(first, count, i + kAhead);
        records[i] = RecordOf(first[i]);
    }
    // A record is far bigger than the cache once there are many: its data-source index and
    // the first criterion's field or cell are read in one visit, not in two passes that
    // each miss.
    Scratch<uint64> tieBreaks(count);
    Scratch<const ITBField*> fields(count);
    Scratch<TBRecordNumbers::Cell> cells(count);
    const bool firstUsesField = !criteria.empty() && criteria.front().fField >= 0;
    const bool firstIsNumber = firstUsesField && criteria.front().fNumeric;
    const bool firstIsText = firstUsesField && !firstIsNumber;
    int32 fieldsOf = firstIsText ? criteria.front().fField : -1;
    std::vector<Keys> keys;
    keys.reserve(criteria.size());
    for (size_t i = 0; i < count; ++i) {
        PrefetchRecordAt(records, i + kAhead);
        tieBreaks[i] = TieBreak(records[i], i);
        if (firstIsText) fields[i] = FieldOf(records[i], fieldsOf);
        if (firstIsNumber) cells[i] = TBRecordNumbers::CellOf(records[i], criteria.front().fField);
    }
    if (firstIsNumber) {
        keys.emplace_back(criteria.front(), count);
        NumberPrefixes(criteria.front(), records, cells, keys[0].fPrefix);
    }
    for (size_t c = keys.size(); c < criteria.size(); ++c)
        keys.push_back(MakeKeys(criteria[c], records, tieBreaks, fields, fieldsOf, cells));

    Scratch<Entry> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i] = {keys.empty() ? tieBreaks[i] : keys[0].fPrefix[i], static_cast<uint32>(i)};

    const auto before = [&](const Entry& a, const Entry& b) {
        if (a.fPrefix != b.fPrefix) return a.fPrefix < b.fPrefix;
        for (size_t c = 0; c < keys.size(); ++c) {
            const Keys& k = keys[c];
            if (c > 0) {
                const uint64 p = k.fPrefix[a.fPosition];
                const uint64 q = k.fPrefix[b.fPosition];
                if (p != q) return p < q;
            }
            if (k.fText.size() == 0) continue;
            const int result = k.fText[a.fPosition].compare(k.fText[b.fPosition]);
            if (result != 0) return (result < 0) == k.fCriterion->fAscending;
        }
        return tieBreaks[a.fPosition] < tieBreaks[b.fPosition];
    };
    if (count < kRadixFrom) {
        std::sort(entries.begin(), entries.end(), before);
    } else {
        // The prefixes decide almost every pair: they are put in order without comparisons,
        // and only rows sharing one are compared further.
        SortByPrefix(entries);
        for (size_t run = 0; run < count;) {
            size_t end = run + 1;
            while (end < count && entries[end].fPrefix == entries[run].fPrefix) ++end;
            if (end - run > 1) std::sort(entries.begin() + run, entries.begin() + end, before);
            run = end;
        }
    }

    Scratch<TBTableRow*> sorted(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = first[entries[i].fPosition];
    std::copy(sorted.begin(), sorted.end(), first);

    if (runField < 0) return {count};
    // The fields read for a text criterion serve when it is the run's field.
    if (fieldsOf != runField) {
        for (size_t i = 0; i < count; ++i) {
            PrefetchRecordAt(records, i + kAhead);
            fields[i] = FieldOf(records[i], runField);
        }
    }
    static const PMString kEmpty;
    auto textAt = [&](size_t k) -> const PMString& {
        const ITBField* field = fields[entries[k].fPosition];
        return field ? field->GetFormattedContent() : kEmpty;
    };
    std::vector<size_t> ends;
    const PMString* current = &textAt(0);
    for (size_t k = 1; k < count; ++k) {
        if (k + kAhead < count) {
            if (const ITBField* ahead = fields[entries[k + kAhead].fPosition]) Prefetch(ahead);
        }
        const PMString& text = textAt(k);
        if (SameFolded(text, *current)) continue;
        ends.push_back(k);
        current = &text;
    }
    ends.push_back(count);
    return ends;
}

void Sort(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria)
{
    SortIntoRuns(first, last, criteria, -1);
}

const PMString& FieldText(const TBTableRow* row, int32 field)
{
    static const PMString kEmpty;
    const ITBField* found = FieldOf(RecordOf(row), field);
    return found ? found->GetFormattedContent() : kEmpty;
}

bool SameFolded(const PMString& a, const PMString& b)
{
    const std::u16string& x = a.Units();
    const std::u16string& y = b.Units();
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
