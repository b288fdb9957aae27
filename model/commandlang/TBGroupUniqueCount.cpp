#include "TBGroupUniqueCount.h"

#include "TBEmbeddedCommandParser.h"
#include "TBGroupRun.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBPrefetch.h"
#include "TBRecordNumbers.h"
#include "TBScratch.h"

#include "TBLargeBlockAllocator.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Units = TBRecordNumbers::Units;

// Records a block: a block's records, fields and texts span a few hundred pages, whose
// translations must still be at hand when its texts are hashed after the fields are found.
constexpr ptrdiff_t kBlock = 64;

Units UnitsOf(const PMString& text)
{
    return {text.Units().data(), static_cast<uint32>(text.Units().size()), true};
}

// Four one-byte units as the four two-byte units they stand for, as a store widens them.
uint64 Widened(uint32 four)
{
    uint64 units = four;
    units = (units | (units << 16)) & 0x0000FFFF0000FFFFull;
    return (units | (units << 8)) & 0x00FF00FF00FF00FFull;
}

uint64 Mixed(uint64 hash, uint64 word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

char16_t UnitAt(const Units& text, uint32 i)
{
    const auto* bytes = static_cast<const unsigned char*>(text.fData);
    if (!text.fWide) return bytes[i];
    char16_t unit;
    std::memcpy(&unit, bytes + 2 * size_t{i}, 2);
    return unit;
}

// A text's hash, four units a step: the same units hash alike whether a store keeps them a
// byte each or a field object two, as a group may hold both.
uint64 HashOf(const Units& text)
{
    const auto* bytes = static_cast<const unsigned char*>(text.fData);
    const uint32 length = text.fLength;
    uint64 hash = Mixed(0x243F6A8885A308D3ull, length);
    uint32 i = 0;
    if (text.fWide) {
        for (; i + 4 <= length; i += 4) {
            uint64 word;
            std::memcpy(&word, bytes + 2 * size_t{i}, 8);
            hash = Mixed(hash, word);
        }
    } else {
        for (; i + 4 <= length; i += 4) {
            uint32 word;
            std::memcpy(&word, bytes + i, 4);
            hash = Mixed(hash, Widened(word));
        }
    }
    if (i < length) {
        uint64 word = 0;
        for (uint32 shift = 0; i < length; ++i, shift += 16) word |= static_cast<uint64>(UnitAt(text, i)) << shift;
        hash = Mixed(hash, word);
    }
    // The slot is taken from the low bits and the tag from the high ones: both must depend on
    // every unit.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 33);
}

bool SameView(const Units& a, const Units& b)
{
    return a.fData == b.fData && a.fLength == b.fLength && a.fWide == b.fWide;
}

// Texts that are not empty.
bool SameText(const Units& a, const Units& b)
{
    if (a.fLength != b.fLength) return false;
    if (SameView(a, b)) return true;
    if (a.fWide == b.fWide) return std::memcmp(a.fData, b.fData, (a.fWide ? 2 : 1) * size_t{a.fLength}) == 0;
    for (uint32 i = 0; i < a.fLength; ++i)
        if (UnitAt(a, i) != UnitAt(b, i)) return false;
    return true;
}

// The distinct texts met, each once, and an open-addressed table of 8-byte slots (the high
// half of the hash and the text's place) sized once for the whole group: a group of all
// records of a large source makes no node per value and is never rehashed. Both are leased
// from run to run (TBScratch), so that their pages are not faulted in anew each time.
class DistinctTexts {
public:
    explicit DistinctTexts(size_t count)
    {
        size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        fSlots->assign(capacity, Slot());
        fMask = capacity - 1;
        fTexts->reserve(std::min<size_t>(count, 1024));
    }
    void Prefetch(uint64 hash) { TBPrefetch(fSlots->data() + (hash & fMask)); }
    void Enter(const Units& text, uint64 hash)
    {
        auto& slots = *fSlots;
        std::vector<Units>& texts = *fTexts;
        const auto tag = static_cast<uint32>(hash >> 32);
        for (size_t i = hash & fMask;; i = (i + 1) & fMask) {
            Slot& slot = slots[i];
            if (slot.fPlace == 0) {
                texts.push_back(text);
                slot = {tag, static_cast<uint32>(texts.size())};
                return;
            }
            if (slot.fTag == tag && SameText(texts[slot.fPlace - 1], text)) return;
        }
    }
    size_t Count() { return fTexts->size(); }

private:
    struct Slot {
        uint32 fTag = 0;
        uint32 fPlace = 0;  // 1 + the text's place; 0: the slot is free
    };
    // A table of 2 MB or more lies in huge pages: its probes land all over it, and in pages of
    // 4 KB nearly every one waited for the page's translation as well.
    TBScratch<std::vector<Slot, TBLargeBlockAllocator<Slot>>> fSlots;
    TBScratchVector<Units> fTexts;
    size_t fMask = 0;
};

}  // namespace

// A group of a large source lies all over memory: its records go a block at a time, their
// fields found as TBGroupRun::Texts finds them (TBRecordNumbers::FindFields), and each text is
// hashed and entered where the block's memory is at hand. Nothing is copied and no array of
// the whole group is made but the table: each further pass over the group's records or their
// texts paid the misses and page walks of 100,000 records again.
size_t TBGroupUniqueCount::Count(const TBCommandCall& call, RecordIterator first, RecordIterator end,
                                 const PMString& name)
{
    const ptrdiff_t count = end - first;
    if (count <= 0) return 0;
    TBEmbeddedCommandParser& parser = call.fParser;
    ITBProject* project = parser.GetProject();
    const int32 index = project ? parser.GetFieldIndexByName_NoLog(project, *first, name) : -1;
    DistinctTexts distinct(static_cast<size_t>(count));
    if (index < 0 || index > 0x7FFF) {
        for (ptrdiff_t i = 0; i < count; ++i) {
            const Units text = UnitsOf(TBGroupRun::Content(call, first[i], name));
            if (text.fLength > 0) distinct.Enter(text, HashOf(text));
        }
        return distinct.Count();
    }
    parser.AddFieldToDependencyList(name);
    TBRecordNumbers::Cell cells[kBlock];
    const ITBField* fields[kBlock];
    Units texts[kBlock];
    uint64 hashes[kBlock];
    Units previous;
    for (ptrdiff_t start = 0; start < count; start += kBlock) {
        const auto length = static_cast<size_t>(std::min(kBlock, count - start));
        TBRecordNumbers::FindFields(first + start, length, index, true, cells, fields);
        size_t staged = 0;
        for (size_t at = 0; at < length; ++at) {
            Units text;
            if (cells[at].fStore) {
                text = TBRecordNumbers::StoredFormattedContent(cells[at], index);
            } else {
                const ITBField* field = fields[at];
                // A record without the field fails as RequireField fails.
                if (!field) field = TBGroupRun::RequireField(call, first[start + static_cast<ptrdiff_t>(at)], name);
                if (field->IsPlaceHolder()) parser.SetPlaceHolderMark(1);
                text = UnitsOf(field->GetFormattedContent());
            }
            // A text the record before holds too (a store keeps a column's repeated texts once)
            // is counted already.
            if (text.fLength == 0 || SameView(text, previous)) continue;
            previous = text;
            texts[staged++] = text;
            // A field object's text is asked for by FindFields already.
            if (cells[at].fStore) TBPrefetch(text.fData);
        }
        for (size_t k = 0; k < staged; ++k) {
            hashes[k] = HashOf(texts[k]);
            distinct.Prefetch(hashes[k]);
        }
        for (size_t k = 0; k < staged; ++k) distinct.Enter(texts[k], hashes[k]);
    }
    return distinct.Count();
}
