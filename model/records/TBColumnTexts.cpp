#include "TBColumnTexts.h"

#include "TBRowHash.h"

#include <algorithm>
#include <string>

namespace {

bool SameText(const TBColumnTexts::Cell& a, const TBColumnTexts::Cell& b)
{
    if (a.fIsStored) return b.fIsStored ? a.fStored.Equals(b.fStored) : a.fStored.Equals(b.fUnits);
    return b.fIsStored ? b.fStored.Equals(a.fUnits) : a.fUnits == b.fUnits;
}

// The same for equal units whatever holds them: the bytes of the text as a store keeps it, a
// word at a time (TBRowHash.h). An object's units below 256 are hashed as the narrow text a
// store would make of them, in `narrow`.
uint64 HashOf(const TBColumnTexts::Cell& cell, std::string& narrow)
{
    TBRowHash hash;
    if (cell.fIsStored) {
        hash.AddText(cell.fStored);
        return hash.Value();
    }
    if (std::any_of(cell.fUnits.begin(), cell.fUnits.end(), [](char16_t unit) { return unit > 0xFF; })) {
        hash.AddUnits(cell.fUnits);
        return hash.Value();
    }
    narrow.assign(cell.fUnits.begin(), cell.fUnits.end());
    hash.AddBytes(reinterpret_cast<const uint8*>(narrow.data()), narrow.size());
    return hash.Value();
}

}  // namespace

TBColumnTexts::Names::Names() = default;
TBColumnTexts::Names::~Names() = default;

TBColumnTexts::Names::Table::Table() : fSlots(64), fShift(64 - 6) {}

void TBColumnTexts::Names::Table::Put(uint64 key, uint32 number)
{
    fSlots[fFree] = {key, number};
    if (++fCount * 2 > fSlots.size()) Grow();
}

void TBColumnTexts::Names::Table::Grow()
{
    std::vector<Slot> old(fSlots.size() * 2);
    old.swap(fSlots);
    --fShift;
    const size_t mask = fSlots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.fNumber == kNoNumber) continue;
        size_t i = SlotOf(slot.fKey);
        while (fSlots[i].fNumber != kNoNumber) i = (i + 1) & mask;
        fSlots[i] = slot;
    }
}

// A cell is looked up by where its text lies (NumberAt), and only a place not met yet by its
// text: most cells of a column of repeats share their store's text.
uint32 TBColumnTexts::Names::ByText(const Cell& cell)
{
    const uint64 hash = HashOf(cell, fNarrow);
    uint32 number = fByText.Find(hash, [&](uint32 held) { return SameText(fTexts[held], cell); });
    if (number == kNoNumber) {
        number = static_cast<uint32>(fTexts.size());
        fTexts.push_back(cell);
        fByText.Put(hash, number);
    }
    return number;
}

void TBColumnTexts::Names::StopByPlace()
{
    fByPlace = false;
    fByWhere = Table();
}

uint64 TBColumnTexts::WriteNamedHead(TBStreamBlockWriter& writer, const Names& names)
{
    const std::vector<Cell>& texts = names.Texts();
    writer.Byte(kNamed);
    writer.Int32(static_cast<int32>(texts.size()));
    uint64 bytes = 1 + 4;
    for (const Cell& text : texts) bytes += WriteText(writer, text);
    writer.Byte(texts.size() <= 0x10000 ? 2 : 4);
    return bytes + 1;
}

uint64 TBColumnTexts::WriteNamed(TBStreamBlockWriter& writer, const Names& names, const uint16* narrow,
                                 const uint32* wide, size_t count)
{
    uint64 bytes = WriteNamedHead(writer, names);
    if (names.Count() <= 0x10000) {
        for (size_t i = 0; i < count; ++i)
            writer.Int16(static_cast<int16>(narrow ? narrow[i] : static_cast<uint16>(wide[i])));
        bytes += 2 * uint64{count};
    } else {
        for (size_t i = 0; i < count; ++i) writer.Int32(static_cast<int32>(wide[i]));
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
    // The length expected was the column's: its distinct texts take less.
    arena.ExpectArenaForms(0);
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
    // The numbers a block at a time, then each made its text's reference: number by number, a
    // call and a look at the read-ahead each.
    constexpr size_t kBlock = 4096;
    uint16 narrow[kBlock];
    for (size_t from = 0; from < count; from += kBlock) {
        const size_t now = std::min(kBlock, count - from);
        TBTextArena::Ref* out = refs + from;
        if (width == 4) {
            reader.Integers(out, now);
        } else {
            reader.Integers(narrow, now);
            std::copy(narrow, narrow + now, out);
        }
        for (size_t i = 0; i < now; ++i) {
            const uint32 number = out[i];
            beyond |= number >= distinct ? 1u : 0u;
            out[i] = texts[number < distinct ? number : 0];
        }
    }
    return reader.Good() && beyond == 0;
}

bool TBColumnTexts::Skip(TBStreamBlockReader& reader, size_t count)
{
    const uint8 form = reader.Byte();
    if (!reader.Good()) return false;
    if (form == kInTurn) {
        reader.SkipArenaTexts(count);
        return reader.Good();
    }
    if (form != kNamed) return false;
    const auto distinct = static_cast<uint32>(reader.Int32());
    if (!reader.Good() || distinct > count || distinct > reader.Remaining() || (distinct == 0 && count > 0))
        return false;
    reader.SkipArenaTexts(distinct);
    const uint8 width = reader.Byte();
    if (!reader.Good() || (width != 2 && width != 4) || static_cast<int64>(width * count) > reader.Remaining())
        return false;
    reader.Skip(static_cast<int64>(width * count));
    return reader.Good();
}
