#include "TBTextArena.h"

#include "TBLargeBlockAllocator.h"
#include "TBRowHash.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32 kOffsetBits = TBTextArena::kRefOffsetBits;
constexpr uint32 kLargestChunk = 1u << kOffsetBits;
constexpr uint32 kSmallestChunk = 4096;
constexpr uint32 kMostChunks = 1u << (32 - kOffsetBits);
// A length prefix: the unit count shifted left by one, the low bit set for two-byte units,
// seven bits a byte with the high bit on every byte but the last.

uint32 ArenaPrefixSize(uint64 value)
{
    uint32 size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

uint8* ArenaWritePrefix(uint8* at, uint64 value)
{
    while (value >= 0x80) {
        *at++ = static_cast<uint8>(value | 0x80);
        value >>= 7;
    }
    *at++ = static_cast<uint8>(value);
    return at;
}

bool ArenaFitsNarrow(std::u16string_view units)
{
    for (char16_t unit : units)
        if (unit > 0xFF) return false;
    return true;
}

// The text of arena form at `forms + at`, within `available` bytes: its prefix's bytes, its
// units and all its bytes. False when the prefix is no prefix or reaches past them.
bool ArenaFormAt(const uint8* forms, size_t available, size_t at, uint32& prefixBytes, uint64& units, uint64& length)
{
    // Seven bits a byte, the high bit on every byte but the last, five at most.
    uint64 prefix = forms[at];
    prefixBytes = 1;
    bool more = (prefix & 0x80) != 0;
    if (more) prefix &= 0x7F;
    while (more && prefixBytes < 5 && at + prefixBytes < available) {
        const uint8 byte = forms[at + prefixBytes];
        prefix |= uint64{byte & 0x7Fu} << (7 * prefixBytes);
        more = (byte & 0x80) != 0;
        ++prefixBytes;
    }
    if (more) return false;
    units = prefix >> 1;
    length = prefixBytes + ((prefix & 1) ? 2 : 1) * units;
    return true;
}

// Chosen once a process and never stored (TBRowHash.h): nobody outside can pick texts that
// fall into one slot of the dictionary of repeated texts.
const uint64 kRepeatSeed = TBRowHash().State();

// Both halves of the 128-bit product: every bit of either word reaches the result.
inline uint64 RepeatMix(uint64 a, uint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64>(product) ^ static_cast<uint64>(product >> 64);
}

constexpr uint64 kRepeatStep = 0x9E3779B97F4A7C15ull;
constexpr uint64 kRepeatLast = 0xC2B2AE3D27D4EB4Full;

// A short narrow text as the dictionary of repeated texts keeps it in its slot, so that a
// look-up of one compares the slot alone instead of waiting for the text held in the arena
// (the slot's memory is asked for ahead, the text's could not be): its byte count and its
// first seven bytes, then its next four. A longer or a wide text keeps its hash there.
constexpr size_t kRepeatInlineBytes = 11;
struct RepeatKey {
    uint64 fHead = 0;  // the low byte the count, 0 for a text held by its hash
    uint32 fTail = 0;
    bool Inline() const { return (fHead & 0xFF) != 0; }
};

// `count` from 1 to kRepeatInlineBytes, each byte read once at most twice and none outside.
[[gnu::always_inline]] inline RepeatKey RepeatShortKey(const uint8* bytes, size_t count)
{
    uint64 word = 0;
    uint32 tail = 0;
    if (count >= 8) {
        std::memcpy(&word, bytes, 8);
        uint32 last;
        std::memcpy(&last, bytes + count - 4, 4);
        // Bytes 7 on; byte 7 leaves the head below.
        tail = last >> (8 * (kRepeatInlineBytes - count));
    } else if (count >= 4) {
        uint32 low;
        uint32 high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + count - 4, 4);
        word = uint64{low} | uint64{high} << (8 * (count - 4));
    } else {
        word = uint64{bytes[0]} | uint64{bytes[count / 2]} << (8 * (count / 2)) |
               uint64{bytes[count - 1]} << (8 * (count - 1));
    }
    return {word << 8 | count, tail};
}

// The key's two words in one product, each turned by a word of the seed: the short texts are
// most of a fill's look-ups, and the request for a text's slot waited on two products in turn.
// The tail goes to the high half of an odd word, so that every head and every tail gives
// another product.
const uint64 kRepeatTailSeed = RepeatMix(kRepeatSeed, kRepeatLast) | 1;

[[gnu::always_inline]] inline uint32 RepeatShortHash(const RepeatKey& key)
{
    const uint64 hash = RepeatMix(kRepeatSeed ^ key.fHead, kRepeatTailSeed ^ (uint64{key.fTail} << 32));
    return static_cast<uint32>(hash ^ (hash >> 32));
}

// The bytes of a stored text as they lie, eight at a time, with their count and width: the
// dictionary of repeated texts hashes every text a fill adds, most of them a few words long and
// in the cache already, so that each word costs one multiplication rather than a digest's two
// and its finish. A short narrow text is hashed by its key.
[[gnu::always_inline]] inline uint32 RepeatHash(const uint8* bytes, size_t count, bool wide)
{
    if (!wide && count != 0 && count <= kRepeatInlineBytes) return RepeatShortHash(RepeatShortKey(bytes, count));
    uint64 hash = kRepeatSeed ^ (uint64{count} << 1 | (wide ? 1 : 0));
    size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64 word;
        std::memcpy(&word, bytes + at, 8);
        hash = RepeatMix(hash ^ word, kRepeatStep);
    }
    // The last bytes as one word, as a row's digest takes them: the count, taken above, tells
    // the overlap.
    uint64 tail = 0;
    if (at < count) {
        if (count >= 8) {
            std::memcpy(&tail, bytes + count - 8, 8);
        } else if (count >= 4) {
            uint32 low;
            uint32 high;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + count - 4, 4);
            tail = uint64{high} << 32 | low;
        } else {
            tail = uint64{bytes[0]} | uint64{bytes[count / 2]} << 8 | uint64{bytes[count - 1]} << 16;
        }
    }
    hash = RepeatMix(hash ^ tail, kRepeatLast);
    return static_cast<uint32>(hash ^ (hash >> 32));
}

// The key of a text hashed `hash` by RepeatHash.
[[gnu::always_inline]] inline RepeatKey RepeatKeyOf(uint32 hash, const uint8* bytes, size_t count, bool wide)
{
    if (!wide && count != 0 && count <= kRepeatInlineBytes) return RepeatShortKey(bytes, count);
    return {uint64{hash} << 8, 0};
}

// What the bytes of a UTF-8 text tell, eight at a time where they can: no byte of a character
// from U+0080 on lies below 0x80, so a byte below 0x20 is a control unit.
struct UTF8Bytes {
    static constexpr uint64 kOnes = 0x0101010101010101ull;
    uint64 fHigh = 0;
    uint64 fLow = 0;
    void Word(uint64 word)
    {
        fHigh |= word;
        fLow |= (word - 0x20 * kOnes) & ~word;
    }
    void Byte(uint8 byte)
    {
        fHigh |= byte;
        if (byte < 0x20) fLow |= 0x80;
    }
    bool Control() const { return (fLow & 0x80 * kOnes) != 0; }
    bool Narrow() const { return (fHigh & 0x80 * kOnes) == 0; }
    // Every byte of `count` at `bytes`, a word at a time where they reach one (over bytes looked
    // at already for the last), and a text shorter than a word in two halves or three bytes:
    // most cells of a file are a few bytes long. Copied to `to` as looked at with kCopy (the
    // copy's own test of `to` stayed in the loop of every word).
    template <bool kCopy = false>
    [[gnu::always_inline]] void Text(const uint8* bytes, size_t count, uint8* to = nullptr)
    {
        if (count >= 8) {
            const auto word = [&](size_t at) {
                uint64 w;
                std::memcpy(&w, bytes + at, 8);
                if constexpr (kCopy) std::memcpy(to + at, &w, 8);
                Word(w);
            };
            // Up to two words, as most cells are, without the loop's branches.
            if (count <= 16) {
                word(0);
                word(count - 8);
                return;
            }
            size_t at = 0;
            for (; at + 8 <= count; at += 8) word(at);
            if (at < count) word(count - 8);
        } else if (count >= 4) {
            uint32 low;
            uint32 high;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + count - 4, 4);
            if constexpr (kCopy) {
                std::memcpy(to, &low, 4);
                std::memcpy(to + count - 4, &high, 4);
            }
            Word(uint64{high} << 32 | low);
        } else if (count != 0) {
            const uint8 first = bytes[0];
            const uint8 middle = bytes[count / 2];
            const uint8 last = bytes[count - 1];
            if constexpr (kCopy) {
                to[0] = first;
                to[count / 2] = middle;
                to[count - 1] = last;
            }
            Byte(first);
            Byte(middle);
            Byte(last);
        }
    }
};

// Asks for the memory at `at`. The look-ups' tables asked for theirs in calls of their own
// holding nothing but the compiler's prefetch, which the compiler took to have no effect and
// left out with the calls: this one it keeps.
inline void RepeatPrefetch(const void* at)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(at)));
#else
    __builtin_prefetch(at);
#endif
}

// The same bytes, a word at a time: most texts compared are a few words long.
bool RepeatSameBytes(const uint8* a, const uint8* b, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64 x;
        uint64 y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    if (i == count) return true;
    if (count >= 8) {
        uint64 x;
        uint64 y;
        std::memcpy(&x, a + count - 8, 8);
        std::memcpy(&y, b + count - 8, 8);
        return x == y;
    }
    for (; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

// The texts of the fill so far, one slot each in a table of open addressing (linear probes),
// and the same slots in the order they were added. Texts are only ever forgotten from the
// last added on (a take-back), which leaves the table as it stood before they came: their
// slots are emptied without moving any other.
class TBTextArena::Repeats {
public:
    // Texts looked at a window at a time: a window of nearly only new ones stops the looking.
    static constexpr uint32 kWindow = 4096;
    static constexpr uint32 kMostNewInWindow = kWindow / 4 * 3;

    Repeats() : fSlots(size_t{1} << fBits) {}

    // Asks for the memory Find(hash) reads first.
    void Prefetch(uint32 hash) const { RepeatPrefetch(&fSlots[SlotOf(hash)]); }
    // The text in the slot Find(hash) looks at first where the look-up will read it, or kEmpty.
    Ref FirstCandidate(uint32 hash) const
    {
        const Slot& slot = fSlots[SlotOf(hash)];
        return slot.Key().Inline() ? kEmpty : slot.fRef;
    }
    // The text held of the bytes of hash `hash` and key `key`, or kEmpty: then the free slot
    // where such a text goes is kept for Put. `same` tells a text held by its hash.
    template <typename Same>
    Ref Find(uint32 hash, const RepeatKey& key, Same same)
    {
        const size_t mask = fSlots.size() - 1;
        for (size_t i = SlotOf(hash);; i = (i + 1) & mask) {
            Slot& slot = fSlots[i];
            if (slot.fRef == kEmpty) {
                fFree = &slot;
                fFreeKey = key;
                return kEmpty;
            }
            if (slot.fHead == key.fHead && slot.fTail == key.fTail && (key.Inline() || same(slot.fRef)))
                return slot.fRef;
        }
    }
    // The text of the last Find that found none, added as `ref`.
    void Put(Ref ref)
    {
        *fFree = {fFreeKey.fHead, fFreeKey.fTail, ref};
        fAdded.push_back(*fFree);
        if (fAdded.size() * 2 > fSlots.size()) Grow();
    }
    // Forgets the texts added last for as long as `since` says they came after the mark.
    template <typename Since>
    void ForgetLast(Since since)
    {
        const size_t mask = fSlots.size() - 1;
        while (!fAdded.empty() && since(fAdded.back().fRef)) {
            const Slot added = fAdded.back();
            fAdded.pop_back();
            for (size_t i = SlotOf(HashOf(added.Key()));; i = (i + 1) & mask)
                if (fSlots[i].fRef == added.fRef) {
                    fSlots[i] = Slot();
                    break;
                }
        }
    }
    // Counts a text looked at; true when the window just ended held too many new ones.
    bool Looked(bool isNew)
    {
        fNew += isNew ? 1 : 0;
        if (++fLooked < kWindow) return false;
        const bool tooMany = fNew > kMostNewInWindow;
        fLooked = fNew = 0;
        return tooMany;
    }

private:
    struct Slot {
        uint64 fHead = 0;
        uint32 fTail = 0;
        Ref fRef = kEmpty;  // kEmpty: a free slot
        RepeatKey Key() const { return {fHead, fTail}; }
    };
    static_assert(sizeof(Slot) == 16, "four slots a cache line");
    static uint32 HashOf(const RepeatKey& key)
    {
        return key.Inline() ? RepeatShortHash(key) : static_cast<uint32>(key.fHead >> 8);
    }
    // The hash's high bits after a multiplication: the bytes' last word reaches them all.
    size_t SlotOf(uint32 hash) const { return static_cast<size_t>((uint64{hash} * 0x9E3779B97F4A7C15ull) >> (64 - fBits)); }
    void Grow()
    {
        // Put again in the order added, as if the table had been this large from the start.
        ++fBits;
        fSlots.assign(size_t{1} << fBits, Slot());
        const size_t mask = fSlots.size() - 1;
        for (const Slot& added : fAdded) {
            size_t i = SlotOf(HashOf(added.Key()));
            while (fSlots[i].fRef != kEmpty) i = (i + 1) & mask;
            fSlots[i] = added;
        }
        fFree = nullptr;
    }

    uint32 fBits = 6;
    std::vector<Slot> fSlots;
    std::vector<Slot> fAdded;
    Slot* fFree = nullptr;
    RepeatKey fFreeKey;
    uint32 fLooked = 0;
    uint32 fNew = 0;
};

// ---------------------------------------------------------------------------------------
// Text

char16_t TBTextArena::Text::At(uint32 index) const
{
    if (!fWide) return fBytes[index];
    char16_t unit;
    std::memcpy(&unit, fBytes + 2 * size_t{index}, 2);
    return unit;
}

void TBTextArena::Text::AssignTo(PMString& text) const
{
    text.Units().clear();
    AppendTo(text.Units());
    text.SetTranslatable(kFalse);
}

void TBTextArena::Text::AppendTo(std::u16string& units) const
{
    const size_t at = units.size();
    units.resize(at + fLength);
    if (fWide)
        std::memcpy(units.data() + at, fBytes, 2 * size_t{fLength});
    else
        for (uint32 i = 0; i < fLength; ++i) units[at + i] = fBytes[i];
}

std::u16string TBTextArena::Text::Units() const
{
    PMString text;
    AssignTo(text);
    return std::move(text.Units());
}

bool TBTextArena::Text::Equals(const Text& other) const
{
    if (fLength != other.fLength) return false;
    // An empty text may have no bytes at all, which memcmp must not be handed.
    if (fLength == 0) return true;
    if (fWide == other.fWide) return std::memcmp(fBytes, other.fBytes, fWide ? 2 * size_t{fLength} : fLength) == 0;
    for (uint32 i = 0; i < fLength; ++i)
        if (At(i) != other.At(i)) return false;
    return true;
}

bool TBTextArena::Text::Equals(std::u16string_view units) const
{
    if (units.size() != fLength) return false;
    if (fWide) return std::memcmp(fBytes, units.data(), 2 * size_t{fLength}) == 0;
    for (uint32 i = 0; i < fLength; ++i)
        if (units[i] != fBytes[i]) return false;
    return true;
}

bool TBTextArena::Text::EqualsUTF8(std::string_view utf8) const
{
    bool ascii = true;
    for (char c : utf8) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (!ascii) return Equals(UnicodeUtils::UTF8ToUTF16(utf8));
    if (utf8.size() != fLength) return false;
    if (!fWide) return std::memcmp(fBytes, utf8.data(), fLength) == 0;
    for (uint32 i = 0; i < fLength; ++i)
        if (At(i) != static_cast<unsigned char>(utf8[i])) return false;
    return true;
}

int32 TBTextArena::Text::Compare(const Text& other) const
{
    const uint32 common = std::min(fLength, other.fLength);
    if (!fWide && !other.fWide) {
        const int result = std::memcmp(fBytes, other.fBytes, common);
        if (result != 0) return result < 0 ? -1 : 1;
    } else {
        for (uint32 i = 0; i < common; ++i) {
            const char16_t a = At(i);
            const char16_t b = other.At(i);
            if (a != b) return a < b ? -1 : 1;
        }
    }
    if (fLength == other.fLength) return 0;
    return fLength < other.fLength ? -1 : 1;
}

namespace {

// Both halves of the 128-bit product: every bit of either word reaches the result.
uint64 ArenaMix(uint64 a, uint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64>(product) ^ static_cast<uint64>(product >> 64);
}

// The four narrow units of `bytes` as the word their wide form's eight bytes make: each byte
// in the low half of its unit, in the same order.
uint64 ArenaSpreadNarrow(const uint8* bytes)
{
    uint32 four;
    std::memcpy(&four, bytes, 4);
    uint64 word = four;
    word = (word | word << 16) & 0x0000FFFF0000FFFFull;
    return (word | word << 8) & 0x00FF00FF00FF00FFull;
}

// A hash of the code units, whatever their width in storage, four units to a step: unit by
// unit, the multiplications waited for each other through every key of a reopen's index.
// `wordAt(i)` gives units i to i + 3 as the word of their wide form's bytes, `unitAt(i)` one.
template <typename WordAt, typename UnitAt>
size_t ArenaHashUnits(uint32 length, WordAt wordAt, UnitAt unitAt)
{
    constexpr uint64 kStep = 0x9E3779B97F4A7C15ull;
    constexpr uint64 kLast = 0xC2B2AE3D27D4EB4Full;
    uint64 hash = 0xcbf29ce484222325ull ^ (uint64{length} * kLast);
    uint32 i = 0;
    for (; i + 4 <= length; i += 4) hash = ArenaMix(hash ^ wordAt(i), kStep);
    uint64 tail = 0;
    for (uint32 k = 0; i + k < length; ++k) tail |= uint64{unitAt(i + k)} << (16 * k);
    hash = ArenaMix(hash ^ tail, kLast);
    return static_cast<size_t>(hash ^ (hash >> 29));
}

}  // namespace

size_t TBTextArena::Text::Hash() const
{
    if (!fWide)
        return ArenaHashUnits(
            fLength, [this](uint32 i) { return ArenaSpreadNarrow(fBytes + i); }, [this](uint32 i) { return fBytes[i]; });
    return ArenaHashUnits(
        fLength,
        [this](uint32 i) {
            uint64 word;
            std::memcpy(&word, fBytes + 2 * size_t{i}, 8);
            return word;
        },
        [this](uint32 i) { return At(i); });
}

size_t TBTextArena::HashUnits(std::u16string_view units)
{
    return ArenaHashUnits(
        static_cast<uint32>(units.size()),
        [units](uint32 i) {
            uint64 word;
            std::memcpy(&word, units.data() + i, 8);
            return word;
        },
        [units](uint32 i) { return units[i]; });
}

bool TBTextArena::Text::HasControlUnit() const
{
    if (fWide) {
        for (uint32 i = 0; i < fLength; ++i)
            if (At(i) < 0x20) return true;
        return false;
    }
    // Every cell read from a source is looked at: eight bytes at a time, a byte below 0x20 is
    // told by the borrow it leaves when 0x20 is taken from every byte.
    constexpr uint64 kOnes = 0x0101010101010101ull;
    uint32 i = 0;
    for (; i + 8 <= fLength; i += 8) {
        uint64 word;
        std::memcpy(&word, fBytes + i, 8);
        if ((word - 0x20 * kOnes) & ~word & (0x80 * kOnes)) return true;
    }
    for (; i < fLength; ++i)
        if (fBytes[i] < 0x20) return true;
    return false;
}

bool TBTextArena::Text::IsAllWhiteSpace() const
{
    for (uint32 i = 0; i < fLength; ++i)
        if (!UnicodeUtils::IsWhiteSpace(At(i))) return false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Arena

void TBTextArena::FreeChunk::operator()(uint8* chunk) const
{
    TBLargeBlocks::Free(chunk, fBytes);
}

void TBTextArena::NewChunk(size_t bytes)
{
    fChunks.reserve(fChunks.size() + 1);
    fChunks.emplace_back(static_cast<uint8*>(TBLargeBlocks::Allocate(bytes)), FreeChunk{bytes});
}

TBTextArena::TBTextArena()
{
    static_assert(kLargestChunk == TBLargeBlocks::kHugePage, "a largest chunk is one huge page");
    // Reference 0 is the empty text: a prefix of 0 at the start of the first chunk.
    NewChunk(kSmallestChunk);
    fChunks.back()[0] = 0;
    fUsed = 1;
    fSize = kSmallestChunk;
    fCapacity = kSmallestChunk;
}

TBTextArena::TBTextArena(TBTextArena&&) noexcept = default;
TBTextArena& TBTextArena::operator=(TBTextArena&&) noexcept = default;
TBTextArena::~TBTextArena() = default;

uint8* TBTextArena::Reserve(uint32 bytes, Ref& ref)
{
    fLargest = std::max(fLargest, bytes);
    // A chunk made for one text longer than the largest chunks holds others once that text is
    // taken back: only starts a reference can hold are given out there.
    if (bytes <= fSize - fUsed && fUsed < kLargestChunk) {
        ref = static_cast<Ref>(((fChunks.size() - 1) << kOffsetBits) | fUsed);
        uint8* at = fChunks.back().get() + fUsed;
        fUsed += bytes;
        return at;
    }
    if (fChunks.size() >= kMostChunks) throw std::length_error("a column holds more text than its store can reach");
    // Chunks double up to the largest size, so that a small store stays small; a text larger
    // than that gets a chunk of exactly its size.
    uint32 size = std::min<uint64>(uint64{fSize} * 2, kLargestChunk);
    if (bytes > size) size = bytes;
    NewChunk(size);
    fCapacity += size;
    fSize = size;
    fUsed = bytes;
    ref = static_cast<Ref>((fChunks.size() - 1) << kOffsetBits);
    return fChunks.back().get();
}

uint32 TBTextArena::RepeatHashOf(const uint8* bytes, size_t count, bool wide)
{
    return RepeatHash(bytes, count, wide);
}

void TBTextArena::PrefetchRepeat(uint32 hash) const
{
    if (fRepeats) fRepeats->Prefetch(hash);
}

void TBTextArena::PrefetchRepeatText(const UTF8Look& look) const
{
    if (!look.fHashed || !fRepeats) return;
    if (const Ref candidate = fRepeats->FirstCandidate(look.fHash); candidate != kEmpty)
        RepeatPrefetch(fChunks[candidate >> kOffsetBits].get() + (candidate & ((1u << kOffsetBits) - 1)));
}

TBTextArena::Ref TBTextArena::FindRepeat(const uint8* bytes, size_t count, bool wide)
{
    return FindRepeat(RepeatHash(bytes, count, wide), bytes, count, wide);
}

TBTextArena::Ref TBTextArena::FindRepeat(uint32 hash, const uint8* bytes, size_t count, bool wide)
{
    if (!fRepeats) fRepeats = std::make_unique<Repeats>();
    const Ref held = fRepeats->Find(hash, RepeatKeyOf(hash, bytes, count, wide), [&](Ref ref) {
        const Text text = Get(ref);
        return text.IsWide() == wide && (wide ? 2 : 1) * size_t{text.Length()} == count &&
               RepeatSameBytes(text.Bytes(), bytes, count);
    });
    if (held != kEmpty && fRepeats->Looked(false)) StopLookingForRepeats();
    return held;
}

void TBTextArena::KeepRepeat(Ref added)
{
    fRepeats->Put(added);
    if (fRepeats->Looked(true)) StopLookingForRepeats();
}

void TBTextArena::StopLookingForRepeats()
{
    fRepeats.reset();
    fRepeatsStopped = true;
}

TBTextArena::Ref TBTextArena::AddArenaFormShared(const uint8* form, uint32 bytes, uint32 prefixBytes, bool wide)
{
    return AddArenaFormShared(RepeatHash(form + prefixBytes, bytes - prefixBytes, wide), form, bytes, prefixBytes,
                              wide);
}

TBTextArena::Ref TBTextArena::AddArenaFormShared(uint32 hash, const uint8* form, uint32 bytes, uint32 prefixBytes,
                                                 bool wide)
{
    const Ref held = FindRepeat(hash, form + prefixBytes, bytes - prefixBytes, wide);
    if (held != kEmpty) return held;
    Ref ref = kEmpty;
    std::memcpy(Reserve(bytes, ref), form, bytes);
    KeepRepeat(ref);
    return ref;
}

TBTextArena::Ref TBTextArena::Shared(Ref written)
{
    if (written == kEmpty || fRepeatsStopped) return written;
    const Text text = Get(written);
    const Ref held = FindRepeat(text.Bytes(), (text.IsWide() ? 2 : 1) * size_t{text.Length()}, text.IsWide());
    if (held == kEmpty) {
        KeepRepeat(written);
        return written;
    }
    // The copy was the last text reserved: its room goes back to the next.
    fUsed = written & ((1u << kOffsetBits) - 1);
    return held;
}

void TBTextArena::ForgetRepeatsSince(const Mark& mark)
{
    fRepeats->ForgetLast([&mark](Ref ref) {
        const size_t chunk = ref >> kOffsetBits;
        return chunk >= mark.fChunks || (chunk + 1 == mark.fChunks && (ref & ((1u << kOffsetBits) - 1)) >= mark.fUsed);
    });
}

void TBTextArena::SkipRepeats()
{
    fRepeats.reset();
    fRepeatsStopped = true;
}

void TBTextArena::ForgetRepeats()
{
    fRepeats.reset();
    fRepeatsStopped = false;
    GiveBackUnusedPages();
}

void TBTextArena::GiveBackUnusedPages()
{
    // Only a chunk mapped on its own: its pages past the last text, faulted in whole with the
    // huge page they lie in, go back to the system; a later text there faults in fresh ones.
    // After a fill, the last chunks of a million rows' columns left a megabyte each resident.
    if (fChunks.empty() || fSize < TBLargeBlocks::kMappedApart) return;
    constexpr uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<uintptr_t>(fChunks.back().get());
    const uintptr_t from = (begin + fUsed + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = begin + fSize;
    if (end > from) madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
}

TBTextArena::Ref TBTextArena::AddWide(std::u16string_view units)
{
    const uint64 prefix = (uint64{units.size()} << 1) | 1;
    const uint64 bytes = ArenaPrefixSize(prefix) + 2 * uint64{units.size()};
    if (bytes > UINT32_MAX) throw std::length_error("a text too long for the store");
    Ref ref = kEmpty;
    uint8* at = ArenaWritePrefix(Reserve(static_cast<uint32>(bytes), ref), prefix);
    std::memcpy(at, units.data(), 2 * units.size());
    return ref;
}

TBTextArena::Ref TBTextArena::Add(std::u16string_view units)
{
    if (units.empty()) return kEmpty;
    if (!ArenaFitsNarrow(units)) return AddWide(units);
    const uint64 prefix = uint64{units.size()} << 1;
    const uint64 bytes = ArenaPrefixSize(prefix) + units.size();
    if (bytes > UINT32_MAX) throw std::length_error("a text too long for the store");
    Ref ref = kEmpty;
    uint8* at = ArenaWritePrefix(Reserve(static_cast<uint32>(bytes), ref), prefix);
    for (char16_t unit : units) *at++ = static_cast<uint8>(unit);
    return ref;
}

TBTextArena::Ref TBTextArena::AddNarrow(std::string_view latin1)
{
    if (latin1.empty()) return kEmpty;
    const uint64 prefix = uint64{latin1.size()} << 1;
    const uint64 bytes = ArenaPrefixSize(prefix) + latin1.size();
    if (bytes > UINT32_MAX) throw std::length_error("a text too long for the store");
    Ref ref = kEmpty;
    uint8* at = ArenaWritePrefix(Reserve(static_cast<uint32>(bytes), ref), prefix);
    std::memcpy(at, latin1.data(), latin1.size());
    return ref;
}

TBTextArena::Ref TBTextArena::AddUTF8(std::string_view utf8, bool* control)
{
    const UTF8Look look = LookAtUTF8(utf8);
    if (control) *control = look.fControl;
    return AddUTF8(utf8, look);
}

inline TBTextArena::UTF8Look TBTextArena::Look(std::string_view utf8) const
{
    // Every cell a file gives comes here.
    UTF8Bytes bytes;
    bytes.Text(reinterpret_cast<const uint8*>(utf8.data()), utf8.size());
    UTF8Look result;
    result.fControl = bytes.Control();
    result.fNarrow = bytes.Narrow();
    // A narrow text is looked for as its bytes lie, before any copy of them.
    if (result.fNarrow && !fRepeatsStopped && !utf8.empty()) {
        result.fHashed = true;
        result.fHash = RepeatHash(reinterpret_cast<const uint8*>(utf8.data()), utf8.size(), false);
        PrefetchRepeat(result.fHash);
    }
    return result;
}

TBTextArena::UTF8Look TBTextArena::LookAtUTF8(std::string_view utf8) const
{
    return Look(utf8);
}

inline TBTextArena::Ref TBTextArena::AddLooked(std::string_view utf8, const UTF8Look& look)
{
    if (look.fNarrow) {
        // A look made before the looking stopped finds nothing to share now.
        if (!look.fHashed || fRepeatsStopped) return AddNarrow(utf8);
        const Ref held = FindRepeat(look.fHash, reinterpret_cast<const uint8*>(utf8.data()), utf8.size(), false);
        if (held != kEmpty) return held;
        const Ref added = AddNarrow(utf8);
        KeepRepeat(added);
        return added;
    }
    return Shared(Add(UnicodeUtils::UTF8ToUTF16(utf8)));
}

TBTextArena::Ref TBTextArena::AddUTF8(std::string_view utf8, const UTF8Look& look)
{
    return AddLooked(utf8, look);
}

TBTextArena::Ref TBTextArena::AddUTF8Unshared(std::string_view utf8, bool& control)
{
    if (!fRepeatsStopped || utf8.empty() || utf8.size() >= kLargestChunk) {
        const UTF8Look look = LookAtUTF8(utf8);
        control = control || look.fControl;
        return AddUTF8(utf8, look);
    }
    // Copied into the last chunk eight bytes at a time as they are looked at, where the narrow
    // form fits there: a text that proves wide is then added as AddUTF8 adds it, over the copy.
    const auto count = static_cast<uint32>(utf8.size());
    const uint64 prefix = uint64{count} << 1;
    const uint32 bytes = ArenaPrefixSize(prefix) + count;
    if (bytes > fSize - fUsed || fUsed >= kLargestChunk) {
        const UTF8Look look = LookAtUTF8(utf8);
        control = control || look.fControl;
        return AddUTF8(utf8, look);
    }
    uint8* const at = ArenaWritePrefix(fChunks.back().get() + fUsed, prefix);
    UTF8Bytes seen;
    seen.Text<true>(reinterpret_cast<const uint8*>(utf8.data()), count, at);
    if (seen.Control()) control = true;
    if (!seen.Narrow()) return Add(UnicodeUtils::UTF8ToUTF16(utf8));
    const Ref ref = static_cast<Ref>(((fChunks.size() - 1) << kOffsetBits) | fUsed);
    fUsed += bytes;
    fLargest = std::max(fLargest, bytes);
    return ref;
}

namespace {

// Neither white space nor a control unit: printable ASCII.
inline bool ArenaPrintable(uint8 byte)
{
    return byte - 0x21u < 0x5Eu;
}

inline bool ArenaPlainAtEnds(std::string_view utf8)
{
    return utf8.empty() ||
           (ArenaPrintable(static_cast<uint8>(utf8.front())) && ArenaPrintable(static_cast<uint8>(utf8.back())));
}

}  // namespace

void TBTextArena::AddUTF8(const std::string_view* texts, size_t count, Ref* refs, bool& control, bool& plainAtEnds)
{
    bool controls = false;
    bool plain = true;
    const size_t looked = fRepeatsStopped ? 0 : AddLooking(texts, count, refs, controls, plain);
    // A column that stopped looking for repeats (keys, names) has each text read once, as it
    // is copied: the looks ahead are dropped unused.
    if (looked < count) AddUnshared(texts + looked, count - looked, refs + looked, controls, plain);
    if (controls) control = true;
    if (!plain) plainAtEnds = false;
}

namespace {

// What a run's look-up takes of a text from its one read: the look at its bytes and, where it
// is narrow and not empty, its key and hash (as FindRepeat makes them of the same bytes).
struct RunLook {
    RepeatKey fKey;
    uint32 fHash = 0;
    bool fNarrow = true;
    bool fControl = false;
};

[[gnu::always_inline]] inline RunLook LookAtRunText(std::string_view utf8)
{
    const auto* bytes = reinterpret_cast<const uint8*>(utf8.data());
    const size_t count = utf8.size();
    UTF8Bytes seen;
    seen.Text(bytes, count);
    RunLook look;
    look.fNarrow = seen.Narrow();
    look.fControl = seen.Control();
    if (look.fNarrow && count != 0) {
        if (count <= kRepeatInlineBytes) {
            look.fKey = RepeatShortKey(bytes, count);
            look.fHash = RepeatShortHash(look.fKey);
        } else {
            look.fHash = RepeatHash(bytes, count, false);
            look.fKey = RepeatKeyOf(look.fHash, bytes, count, false);
        }
    }
    return look;
}

}  // namespace

size_t TBTextArena::AddLooking(const std::string_view* texts, size_t count, Ref* refs, bool& controls, bool& plain)
{
    // The look at a text a few rows ahead asks for its look-up's memory, so that the look-ups
    // overlap rather than wait for each other. A narrow text, as nearly every cell of a file
    // is, is looked up here from what its look kept: through AddLooked it took two calls, its
    // bytes read again for its key and the table reached anew.
    constexpr size_t kAhead = 8;
    if (!fRepeats) fRepeats = std::make_unique<Repeats>();
    Repeats* const table = fRepeats.get();
    RunLook looks[kAhead];
    const auto lookAt = [&](size_t k, RunLook& look) __attribute__((always_inline)) {
        look = LookAtRunText(texts[k]);
        if (look.fNarrow && !texts[k].empty()) table->Prefetch(look.fHash);
    };
    for (size_t k = 0; k < count && k < kAhead; ++k) lookAt(k, looks[k]);
    for (size_t i = 0; i < count; ++i) {
        RunLook& look = looks[i % kAhead];
        const std::string_view text = texts[i];
        controls = controls || look.fControl;
        plain = plain && ArenaPlainAtEnds(text);
        bool stop = false;
        if (text.empty()) {
            refs[i] = kEmpty;
        } else if (!look.fNarrow) {
            refs[i] = Shared(Add(UnicodeUtils::UTF8ToUTF16(text)));
            // Its look-up may have stopped the looking, the table gone with it.
            if (fRepeatsStopped) return i + 1;
        } else {
            const auto* bytes = reinterpret_cast<const uint8*>(text.data());
            const size_t units = text.size();
            const Ref held = table->Find(look.fHash, look.fKey, [&](Ref ref) {
                const Text stored = Get(ref);
                return !stored.IsWide() && stored.Length() == units && RepeatSameBytes(stored.Bytes(), bytes, units);
            });
            if (held != kEmpty) {
                refs[i] = held;
                stop = table->Looked(false);
            } else {
                refs[i] = AddNarrow(text);
                table->Put(refs[i]);
                stop = table->Looked(true);
            }
        }
        if (stop) {
            StopLookingForRepeats();
            return i + 1;
        }
        if (i + kAhead < count) lookAt(i + kAhead, look);
    }
    return count;
}

void TBTextArena::AddUnshared(const std::string_view* texts, size_t count, Ref* refs, bool& control, bool& plain)
{
    constexpr size_t kTextsAhead = 8;
    size_t i = 0;
    while (i < count) {
        // The last chunk's place as locals while the texts fit there narrow, as AddUTF8Unshared
        // adds each; the one that does not goes through it.
        uint8* const chunk = fChunks.back().get();
        const auto chunkRef = static_cast<Ref>((fChunks.size() - 1) << kOffsetBits);
        const uint32 size = fSize;
        uint32 used = fUsed;
        uint32 largest = fLargest;
        UTF8Bytes controls;
        bool ends = true;
        for (; i < count && used < kLargestChunk; ++i) {
            // A file's cells lie in the memory of the thread that split them.
            if (i + kTextsAhead < count && !texts[i + kTextsAhead].empty())
                RepeatPrefetch(texts[i + kTextsAhead].data());
            const std::string_view text = texts[i];
            const size_t units = text.size();
            if (units == 0) {
                refs[i] = kEmpty;
                continue;
            }
            if (units >= kLargestChunk) break;
            const uint64 prefix = uint64{units} << 1;
            const uint32 prefixBytes = prefix < 0x80 ? 1 : ArenaPrefixSize(prefix);
            const auto bytes = static_cast<uint32>(prefixBytes + units);
            if (bytes > size - used) break;
            uint8* const at = chunk + used;
            if (prefixBytes == 1)
                at[0] = static_cast<uint8>(prefix);
            else
                ArenaWritePrefix(at, prefix);
            UTF8Bytes seen;
            seen.Text<true>(reinterpret_cast<const uint8*>(text.data()), units, at + prefixBytes);
            // A wide text is added again below, over its copy.
            if (!seen.Narrow()) break;
            controls.fLow |= seen.fLow;
            ends = ends && ArenaPrintable(static_cast<uint8>(text[0])) &&
                   ArenaPrintable(static_cast<uint8>(text[units - 1]));
            refs[i] = chunkRef | used;
            used += bytes;
            largest = std::max(largest, bytes);
        }
        fUsed = used;
        fLargest = largest;
        control = control || controls.Control();
        plain = plain && ends;
        if (i < count) {
            plain = plain && ArenaPlainAtEnds(texts[i]);
            refs[i] = AddUTF8Unshared(texts[i], control);
            ++i;
        }
    }
}

TBTextArena::Ref TBTextArena::AddArenaForm(const uint8* form, uint32 bytes)
{
    if (bytes == 0 || (bytes == 1 && form[0] == 0)) return kEmpty;
    if (std::endian::native == std::endian::little && !fRepeatsStopped) {
        // Looked for as the units lie in the form, before any copy of them.
        uint32 prefixBytes = 0;
        uint64 units = 0;
        uint64 length = 0;
        if (ArenaFormAt(form, bytes, 0, prefixBytes, units, length) && length == bytes && units > 0)
            return AddArenaFormShared(form, bytes, prefixBytes, length - prefixBytes == 2 * units);
    }
    Ref ref = kEmpty;
    uint8* at = Reserve(bytes, ref);
    std::memcpy(at, form, bytes);
    if constexpr (std::endian::native != std::endian::little) {
        // Two-byte units are kept in the machine's order.
        const Text text = Get(ref);
        if (text.IsWide()) {
            auto* units = const_cast<uint8*>(text.Bytes());
            for (uint32 i = 0; i < text.Length(); ++i) std::swap(units[2 * i], units[2 * i + 1]);
        }
    }
    return Shared(ref);
}

size_t TBTextArena::AddArenaForms(const uint8* forms, size_t available, size_t count, Ref* refs, size_t& used)
{
    used = 0;
    // Two-byte units are kept in the machine's order: AddArenaForm turns them one by one.
    if constexpr (std::endian::native != std::endian::little) return 0;
    if (fChunks.empty()) return 0;
    size_t taken = 0;
    size_t at = 0;
    uint32 prefixBytes = 0;
    uint64 units = 0;
    uint64 length = 0;
    // While repeats are looked for, each text on its own: most are not copied at all. A few
    // texts at a time are read and their look-ups' memory asked for before the first is
    // looked up, so that the look-ups overlap.
    struct Ahead {
        size_t fAt;
        uint32 fPrefixBytes;
        uint32 fLength;
        uint32 fHash;
        bool fWide;
        bool fEmpty;
    };
    constexpr size_t kAhead = 8;
    Ahead ahead[kAhead];
    while (!fRepeatsStopped && taken < count && at < available) {
        size_t read = 0;
        for (size_t from = at; read < kAhead && taken + read < count && from < available; ++read) {
            if (!ArenaFormAt(forms, available, from, prefixBytes, units, length) || length > available - from) break;
            Ahead& next = ahead[read];
            next = {from, prefixBytes, static_cast<uint32>(length), 0, length - prefixBytes == 2 * units, units == 0};
            if (!next.fEmpty) {
                next.fHash = RepeatHash(forms + from + prefixBytes, next.fLength - prefixBytes, next.fWide);
                PrefetchRepeat(next.fHash);
            }
            from += static_cast<size_t>(length);
        }
        if (read == 0) {
            used = at;
            return taken;
        }
        // The looking may stop on the way: the texts after that are taken below.
        for (size_t i = 0; i < read && !fRepeatsStopped; ++i) {
            const Ahead& next = ahead[i];
            refs[taken++] = next.fEmpty ? kEmpty
                                        : AddArenaFormShared(next.fHash, forms + next.fAt, next.fLength,
                                                             next.fPrefixBytes, next.fWide);
            at = next.fAt + next.fLength;
        }
    }
    // The last chunk as locals: the references written could otherwise be taken to change them.
    uint8* chunk = fChunks.back().get();
    Ref chunkRef = static_cast<Ref>((fChunks.size() - 1) << kOffsetBits);
    uint32 size = fSize;
    uint32 filled = fUsed;
    uint32 largest = fLargest;
    // The texts taken since the last copy lie at `forms + runFrom`; their room starts at `runStart`.
    size_t runFrom = at;
    uint32 runStart = filled;
    const auto copy = [&] {
        if (filled > runStart) std::memcpy(chunk + runStart, forms + runFrom, filled - runStart);
    };
    while (taken < count && at < available) {
        // Most texts: a prefix of one byte, one to 63 units, that ends within the chunk's first
        // references. They go in a loop of their own whose few values stay in registers: through
        // the general look below, each text took a call, and the loop's values came from memory.
        if (const uint32 room = std::min(size, kLargestChunk); filled < room) {
            const uint8* from = forms + at;
            const uint8* const end = forms + available;
            Ref* out = refs + taken;
            Ref* const last = refs + count;
            uint32 into = filled;
            uint32 most = largest;
            while (out < last && from < end) {
                const uint32 lead = *from;
                if (lead - 2 > 0x7Du) break;
                const uint32 bytes = 1 + ((lead >> 1) << (lead & 1));
                if (bytes > static_cast<size_t>(end - from) || bytes > room - into) break;
                *out++ = chunkRef | into;
                into += bytes;
                from += bytes;
                most = std::max(most, bytes);
            }
            taken = static_cast<size_t>(out - refs);
            at = static_cast<size_t>(from - forms);
            filled = into;
            largest = most;
            if (taken == count || at == available) break;
        }
        if (!ArenaFormAt(forms, available, at, prefixBytes, units, length) || length > available - at) break;
        const auto bytes = static_cast<uint32>(length);
        if (units == 0) {
            // An empty text takes no room: the texts after it lie further on.
            copy();
            refs[taken++] = kEmpty;
            at += prefixBytes;
            runFrom = at;
            runStart = filled;
            continue;
        }
        if (bytes <= size - filled && filled < kLargestChunk) {
            refs[taken++] = chunkRef | filled;
            filled += bytes;
            largest = std::max(largest, bytes);
            at += bytes;
            continue;
        }
        // Another chunk, as Reserve makes it, or of what is still to come where that is known.
        copy();
        fUsed = filled;
        fLargest = largest;
        Ref ref = kEmpty;
        const uint64 toCome = fFormsToCome > at ? fFormsToCome - at : 0;
        if (toCome >= bytes && bytes <= kLargestChunk && fChunks.size() < kMostChunks) {
            // A last chunk of more than half the largest is one huge page anyway.
            const uint32 chunkBytes = toCome > kLargestChunk / 2 ? kLargestChunk : static_cast<uint32>(toCome);
            NewChunk(chunkBytes);
            fCapacity += chunkBytes;
            fSize = chunkBytes;
            fUsed = bytes;
            fLargest = std::max(fLargest, bytes);
            ref = static_cast<Ref>((fChunks.size() - 1) << kOffsetBits);
        } else {
            Reserve(bytes, ref);
        }
        chunk = fChunks.back().get();
        chunkRef = static_cast<Ref>((fChunks.size() - 1) << kOffsetBits);
        size = fSize;
        filled = fUsed;
        largest = fLargest;
        runFrom = at;
        runStart = ref & ((1u << kOffsetBits) - 1);
        refs[taken++] = ref;
        at += bytes;
    }
    copy();
    fUsed = filled;
    fLargest = largest;
    used = at;
    fFormsToCome = fFormsToCome > at ? fFormsToCome - at : 0;
    return taken;
}

uint64 TBTextArena::ArenaFormBytes(uint64 units, bool wide)
{
    return ArenaPrefixSize((units << 1) | (wide ? 1 : 0)) + (wide ? 2 : 1) * units;
}

uint8* TBTextArena::WriteArenaPrefix(uint8* at, uint64 units, bool wide)
{
    return ArenaWritePrefix(at, (units << 1) | (wide ? 1 : 0));
}

TBTextArena::Ref TBTextArena::AddStreamUnits(const uint8* bytes, uint32 units, bool swapped)
{
    return Shared(WriteStreamUnits(bytes, units, swapped));
}

TBTextArena::Ref TBTextArena::WriteStreamUnits(const uint8* bytes, uint32 units, bool swapped)
{
    if (units == 0) return kEmpty;
    // Every text of a snapshot and a formatted-content cache comes this way: a byte at a time,
    // the check and the copies took a fifth of a reopen, so they go eight units at a time.
    const int high = swapped ? 1 : 0;
    const size_t count = units;
    size_t i = 0;
    bool narrow = true;
#if defined(__SSE2__)
    {
        // The high bytes of the units, as the lanes (little-endian) hold them.
        const __m128i highBytes = _mm_set1_epi16(static_cast<short>(swapped ? 0xFF00 : 0x00FF));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= count; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, highBytes), zero)) != 0xFFFF) {
                narrow = false;
                break;
            }
        }
    }
#endif
    for (; i < count && narrow; ++i) narrow = bytes[2 * i + high] == 0;
    const uint64 prefix = (uint64{units} << 1) | (narrow ? 0 : 1);
    const uint64 size = ArenaPrefixSize(prefix) + (narrow ? 1 : 2) * uint64{units};
    if (size > UINT32_MAX) throw std::length_error("a text too long for the store");
    Ref ref = kEmpty;
    uint8* at = ArenaWritePrefix(Reserve(static_cast<uint32>(size), ref), prefix);
    i = 0;
    if (narrow) {
#if defined(__SSE2__)
        const __m128i lowBytes = _mm_set1_epi16(0x00FF);
        for (; i + 8 <= count; i += 8) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
            v = swapped ? _mm_and_si128(v, lowBytes) : _mm_srli_epi16(v, 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(at + i), _mm_packus_epi16(v, v));
        }
#endif
        for (; i < count; ++i) at[i] = bytes[2 * i + 1 - high];
        return ref;
    }
    if (swapped) {
        // The stream's order is the units' own.
        std::memcpy(at, bytes, 2 * count);
        return ref;
    }
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * i), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
#endif
    for (; i < count; ++i) {
        const char16_t unit = static_cast<char16_t>((bytes[2 * i + high] << 8) | bytes[2 * i + 1 - high]);
        std::memcpy(at + 2 * i, &unit, 2);
    }
    return ref;
}
