#include "TBColumnTexts.h"

#include <algorithm>
#include <vector>

namespace {

// The cells a writer looks at before it chooses the form: as TBTextArena's window, a column
// whose first cells are nearly all new texts gives its texts in turn.
constexpr size_t kWindow = 4096;

// An open-addressing table of 32-bit keys and numbers, kept at most half full.
class NumberTable {
public:
    NumberTable() : fSlots(64) {}
    // The number kept for `key` of hash `hash`, `same` telling a key kept for the same hash
    // apart; kNone when there is none, and then `Put` keeps one for it.
    static constexpr uint32 kNone = ~uint32{0};
    template <typename Same>
    uint32 Find(uint32 key, uint64 hash, Same same)
    {
        const size_t mask = fSlots.size() - 1;
        for (size_t i = SlotOf(hash);; i = (i + 1) & mask) {
            const Slot& slot = fSlots[i];
            if (slot.fNumber == kNone) {
                fFree = i;
                return kNone;
            }
            if (slot.fKey == key && same(slot.fNumber)) return slot.fNumber;
        }
    }
    void Put(uint32 key, uint64 hash, uint32 number)
    {
        fSlots[fFree] = {key, number, hash};
        if (++fCount * 2 > fSlots.size()) Grow();
    }

private:
    struct Slot {
        uint32 fKey = 0;
        uint32 fNumber = kNone;
        uint64 fHash = 0;
    };
    size_t SlotOf(uint64 hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> fShift); }
    void Grow()
    {
        std::vector<Slot> old(fSlots.size() * 2);
        old.swap(fSlots);
        --fShift;
        const size_t mask = fSlots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.fNumber == kNone) continue;
            size_t i = SlotOf(slot.fHash);
            while (fSlots[i].fNumber != kNone) i = (i + 1) & mask;
            fSlots[i] = slot;
        }
    }

    std::vector<Slot> fSlots;
    uint32 fShift = 64 - 6;
    size_t fCount = 0;
    size_t fFree = 0;
};

}  // namespace

// The distinct texts of a column in the order first met. Cells that share a reference hold the
// same text (TBTextArena.h): a cell is looked up by its reference, and only a reference not met
// yet by its text.
class TBColumnTexts::Names {
public:
    explicit Names(const TBTextArena& arena) : fArena(arena) {}

    uint32 NumberOf(TBTextArena::Ref ref)
    {
        const uint64 refHash = ref;
        uint32 number = fByRef.Find(ref, refHash, [](uint32) { return true; });
        if (number != NumberTable::kNone) return number;
        const TBTextArena::Text text = fArena.Get(ref);
        const uint64 textHash = text.Hash();
        // The key is the hash's low bits: the texts tell equal hashes apart.
        number = fByText.Find(static_cast<uint32>(textHash), textHash,
                              [&](uint32 held) { return fTexts[held].Equals(text); });
        if (number == NumberTable::kNone) {
            number = static_cast<uint32>(fTexts.size());
            fTexts.push_back(text);
            fByText.Put(static_cast<uint32>(textHash), textHash, number);
        }
        // The reference's own look-up found no slot for it and left its free one unchanged.
        fByRef.Put(ref, refHash, number);
        return number;
    }
    const std::vector<TBTextArena::Text>& Texts() const { return fTexts; }

private:
    const TBTextArena& fArena;
    NumberTable fByRef;
    NumberTable fByText;
    std::vector<TBTextArena::Text> fTexts;
};

uint64 TBColumnTexts::Write(TBStreamBlockWriter& writer, const TBTextArena& arena, const TBTextArena::Ref* refs,
                            size_t count)
{
    Names names(arena);
    std::vector<uint32> numbers(count);
    const size_t window = std::min(count, kWindow);
    for (size_t i = 0; i < window; ++i) numbers[i] = names.NumberOf(refs[i]);
    if (names.Texts().size() * 4 > window * 3)
        return WriteInTurn(writer, count, [&](size_t i) { return writer.ArenaText(arena.Get(refs[i])); });
    for (size_t i = window; i < count; ++i) numbers[i] = names.NumberOf(refs[i]);

    const std::vector<TBTextArena::Text>& texts = names.Texts();
    writer.Byte(kNamed);
    writer.Int32(static_cast<int32>(texts.size()));
    uint64 bytes = 1 + 4;
    for (const TBTextArena::Text& text : texts) bytes += writer.ArenaText(text);
    const bool narrow = texts.size() <= 0x10000;
    writer.Byte(narrow ? 2 : 4);
    bytes += 1;
    if (narrow) {
        for (uint32 number : numbers) writer.Int16(static_cast<int16>(static_cast<uint16>(number)));
        bytes += 2 * uint64{count};
    } else {
        for (uint32 number : numbers) writer.Int32(static_cast<int32>(number));
        bytes += 4 * uint64{count};
    }
    return bytes;
}

bool TBColumnTexts::Read(TBStreamBlockReader& reader, TBTextArena& arena, TBTextArena::Ref* refs, size_t count)
{
    arena.SkipRepeats();
    const uint8 form = reader.Byte();
    if (!reader.Good()) return false;
    if (form == kInTurn) {
        reader.ArenaTexts(arena, refs, count);
        return reader.Good();
    }
    if (form != kNamed) return false;
    const auto distinct = static_cast<uint32>(reader.Int32());
    // Each text takes a byte at least: a count the rest cannot hold sizes nothing.
    if (!reader.Good() || distinct > count || distinct > reader.Remaining() || (distinct == 0 && count > 0))
        return false;
    std::vector<TBTextArena::Ref> texts(distinct);
    reader.ArenaTexts(arena, texts.data(), texts.size());
    const uint8 width = reader.Byte();
    if (!reader.Good() || (width != 2 && width != 4) || static_cast<int64>(width * count) > reader.Remaining())
        return false;
    uint32 beyond = 0;  // 0 while every number names a text
    for (size_t i = 0; i < count; ++i) {
        const uint32 number =
            width == 2 ? static_cast<uint16>(reader.Int16()) : static_cast<uint32>(reader.Int32());
        beyond |= number >= distinct ? 1u : 0u;
        refs[i] = texts[number < distinct ? number : 0];
    }
    return reader.Good() && beyond == 0;
}
