#include "TBDeliveredRowHashes.h"

#include "TBPrefetch.h"
#include "TBRecord.h"
#include "TBValueStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct RowHashKeys {
    uint64 fStart;
    uint64 fCell;
    uint64 fLength;
    uint64 fEnd;
};

bool operator==(const RowHashKeys& a, const RowHashKeys& b)
{
    return a.fStart == b.fStart && a.fCell == b.fCell && a.fLength == b.fLength && a.fEnd == b.fEnd;
}

// The keys are fixed at the first hash the process takes, or before it by a workspace's kept key
// (UseStoredKey): hashes taken under one key never meet those of another.
std::mutex gKeysMutex;
std::atomic<bool> gKeysFixed{false};
RowHashKeys gKeys{};
// Where the hash of a row's bytes starts, by delimiter, fixed with the keys: taken for every
// row, its multiply stood first in each row's chain.
std::array<uint64, 256> gRowStarts{};

uint64 Mix(uint64 a, uint64 b);

bool FixKeys(const RowHashKeys* wanted)
{
    std::lock_guard<std::mutex> lock(gKeysMutex);
    if (!gKeysFixed.load(std::memory_order_relaxed)) {
        if (wanted) {
            gKeys = *wanted;
        } else {
            std::random_device device;
            const auto word = [&device] { return static_cast<uint64>(device()) << 32 ^ device(); };
            // Odd, so that no key multiplies a length away.
            gKeys = RowHashKeys{word(), word() | 1, word() | 1, word()};
        }
        // Started apart from every hash of cells, which starts from their count.
        for (size_t delimiter = 0; delimiter < gRowStarts.size(); ++delimiter)
            gRowStarts[delimiter] = Mix(gKeys.fStart ^ ~uint64{0xFF} ^ delimiter, gKeys.fEnd);
        gKeysFixed.store(true, std::memory_order_release);
        return true;
    }
    return !wanted || gKeys == *wanted;
}

const RowHashKeys& Keys()
{
    if (!gKeysFixed.load(std::memory_order_acquire)) [[unlikely]]
        FixKeys(nullptr);
    return gKeys;
}

// The bytes of a `Word` at `at`, as a 64-bit word.
template <typename Word>
uint64 LoadWord(const char* at)
{
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Both halves of the 128-bit product: every bit of either word reaches the result.
uint64 Mix(uint64 a, uint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64>(product) ^ static_cast<uint64>(product >> 64);
}

constexpr uint64 kOnes = 0x0101010101010101ull;
constexpr uint64 kHigh = 0x8080808080808080ull;
constexpr uint64 kSpaces = 0x2020202020202020ull;

// Non-zero exactly when some byte of the word is below 0x20.
uint64 BelowSpace(uint64 word)
{
    return (word - kOnes * 0x20) & ~word & kHigh;
}

// `hash` with every byte of `bytes` mixed in, through two words that hold them all
// (overlapping where there are fewer than sixteen: the count, mixed in, tells the overlap;
// padded with spaces below four); `below` gathers whether any byte is below a space. Kept in
// its callers' loops: it runs for every cell of a load, where a call apiece shows.
[[gnu::always_inline]] inline uint64 MixBytes(const RowHashKeys& keys, const char* bytes, size_t count, uint64 hash, uint64& below)
{
    uint64 first = kSpaces;
    uint64 last = kSpaces;
    if (count > 16) {
        for (size_t at = 0; at + 16 < count; at += 16) {
            const uint64 a = LoadWord<uint64>(bytes + at);
            const uint64 b = LoadWord<uint64>(bytes + at + 8);
            below |= BelowSpace(a) | BelowSpace(b);
            hash = Mix(a ^ keys.fCell, b ^ hash);
        }
        first = LoadWord<uint64>(bytes + count - 16);
        last = LoadWord<uint64>(bytes + count - 8);
    } else if (count >= 8) {
        first = LoadWord<uint64>(bytes);
        last = LoadWord<uint64>(bytes + count - 8);
    } else if (count >= 4) {
        first = LoadWord<uint32>(bytes) | LoadWord<uint32>(bytes + count - 4) << 32;
    } else if (count > 0) {
        const auto* units = reinterpret_cast<const uint8*>(bytes);
        first = (kSpaces & ~uint64{0xFFFFFF}) | units[0] | uint64{units[count / 2]} << 8 |
                uint64{units[count - 1]} << 16;
    }
    below |= BelowSpace(first) | BelowSpace(last);
    return Mix(first ^ keys.fCell, last ^ hash ^ (count + 1) * keys.fLength);
}

// Whether any byte of the blocks of 32 taken is below a space.
#if defined(__SSE2__)
class LeastByte {
public:
    void Take32(const char* at)
    {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
        fLeast = _mm_min_epu8(fLeast, _mm_min_epu8(low, high));
    }
    bool BelowSpace() const
    {
        const __m128i belowSpace = _mm_set1_epi8(0x1F);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fLeast, belowSpace), fLeast)) != 0;
    }

private:
    __m128i fLeast = _mm_set1_epi8(static_cast<char>(0xFF));
};
#else
class LeastByte {
public:
    void Take32(const char* at)
    {
        for (size_t word = 0; word < 4; ++word) fBelow |= ::BelowSpace(LoadWord<uint64>(at + 8 * word));
    }
    bool BelowSpace() const { return fBelow != 0; }

private:
    uint64 fBelow = 0;
};
#endif

}  // namespace

TBDeliveredRowHashes::StoredKey TBDeliveredRowHashes::KeyToStore()
{
    const RowHashKeys& keys = Keys();
    return {keys.fStart, keys.fCell, keys.fLength, keys.fEnd};
}

bool TBDeliveredRowHashes::UseStoredKey(const StoredKey& key)
{
    // No key this process makes is even where it must be odd.
    if (!(key[1] & 1) || !(key[2] & 1)) return false;
    const RowHashKeys keys{key[0], key[1], key[2], key[3]};
    return FixKeys(&keys);
}

void TBDeliveredRowHashes::Restore(const TBValueStore& store, const std::vector<size_t>& keyColumns,
                                   TBSpillableWords words)
{
    Clear();
    fSerial = store.Serial();
    fChanges = store.CellChanges();
    fKeyColumns = keyColumns;
    // A list too short for a file of its own is held as a delivery's is.
    if (words.Spilled())
        fSpilled = std::move(words);
    else
        fByRow.assign(words.data(), words.data() + words.size());
    fStamped = true;
}

TBDeliveredRowHashes::TBDeliveredRowHashes(TBDeliveredRowHashes&& other) noexcept
{
    *this = std::move(other);
}

TBDeliveredRowHashes& TBDeliveredRowHashes::operator=(TBDeliveredRowHashes&& other) noexcept
{
    if (this == &other) return *this;
    Clear();
    fStore = std::exchange(other.fStore, nullptr);
    fStamped = std::exchange(other.fStamped, false);
    fSerial = other.fSerial;
    fChanges = other.fChanges;
    fKeyColumns = std::move(other.fKeyColumns);
    fByRow = std::move(other.fByRow);
    fSpilled = std::move(other.fSpilled);
    fBase = std::exchange(other.fBase, nullptr);
    fOverlaid = std::exchange(other.fOverlaid, false);
    fSame = std::move(other.fSame);
    fNoted = std::move(other.fNoted);
    fNotedHighest = std::exchange(other.fNotedHighest, 0);
    return *this;
}

TBDeliveredRowHashes::~TBDeliveredRowHashes()
{
    Clear();
}

uint64 TBDeliveredRowHashes::Of(const std::vector<std::string_view>& cells)
{
    const RowHashKeys& keys = Keys();
    uint64 hash = keys.fStart ^ cells.size();
    uint64 below = 0;
    bool visible = false;
    for (const std::string_view cell : cells) {
        const char* bytes = cell.data();
        const size_t count = cell.size();
        if (count > 0 && bytes[0] > 0x20 && bytes[0] < 0x7F) visible = true;
        hash = MixBytes(keys, bytes, count, hash, below);
    }
    if (below || !visible) return 0;
    hash = Mix(hash ^ keys.fEnd, keys.fLength);
    return hash ? hash : 1;
}

uint64 TBDeliveredRowHashes::OfRow(std::string_view row, char delimiter)
{
    const RowHashKeys& keys = Keys();
    const char* bytes = row.data();
    const size_t count = row.size();
    uint64 hash = gRowStarts[static_cast<uint8>(delimiter)];
    bool below = false;
    if (count <= 32) {
        uint64 belowBits = 0;
        hash = MixBytes(keys, bytes, count, hash, belowBits);
        below = belowBits != 0;
    } else {
        // Two chains of multiplies, 16 bytes each a step, joined at the end, the bytes below a
        // space told by the least of them: a row's bytes are most of a synchronisation's
        // hashing, where one chain, its words tested one by one, took a third more. The last
        // 32 bytes are mixed whole, over what the steps took already: the count, mixed in,
        // tells the overlap.
        uint64 first = hash;
        uint64 second = hash ^ keys.fLength;
        LeastByte least;
        const auto step = [&](const char* at) {
            least.Take32(at);
            first = Mix(LoadWord<uint64>(at) ^ keys.fCell, LoadWord<uint64>(at + 8) ^ first);
            second = Mix(LoadWord<uint64>(at + 16) ^ keys.fEnd, LoadWord<uint64>(at + 24) ^ second);
        };
        for (size_t at = 0; at + 32 < count; at += 32) step(bytes + at);
        step(bytes + count - 32);
        below = least.BelowSpace();
        hash = Mix(first ^ keys.fStart, second ^ (count + 1) * keys.fLength);
    }
    // A tab delimiter is below a space: the cells tell their control characters then.
    if (below && static_cast<uint8>(delimiter) >= 0x20) return 0;
    hash = Mix(hash ^ keys.fEnd, keys.fLength);
    return hash ? hash : 1;
}

uint64 TBDeliveredRowHashes::OfRead(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row,
                                    uint64 ofBytes)
{
    if (!row.Known()) return Of(cells);
    const auto bytesHash = [&] {
        if (row.fHashed) return row.fHash;
        return ofBytes ? ofBytes : OfRow(row.fBytes, row.fDelimiter);
    };
    if (static_cast<uint8>(row.fDelimiter) < 0x20) return Of(cells) ? bytesHash() : 0;
    // The bytes hold every byte of the cells, and besides them only the delimiter and quotes:
    // no control character in them is none in the cells. What is left of Of's test is whether
    // the row may be blank.
    const uint64 hash = bytesHash();
    if (!hash) return 0;
    for (const std::string_view cell : cells)
        if (!cell.empty() && cell[0] > 0x20 && cell[0] < 0x7F) return hash;
    return 0;
}

uint64 TBDeliveredRowHashes::Find(const TBRecord& record) const
{
    const TBValueStore* store = record.GetStore();
    if (!fStamped || !store || store->Serial() != fSerial || store->CellChanges() != fChanges) return 0;
    return fOverlaid ? WordOf(record.GetRow()) : AtRow(record.GetRow());
}

TBDeliveredRowHashes::RowsOf TBDeliveredRowHashes::RowsOfStore(const TBValueStore& store) const
{
    RowsOf rows;
    if (!fStamped || store.Serial() != fSerial || store.CellChanges() != fChanges) return rows;
    rows.fWords = fSpilled.Spilled() ? fSpilled.data() : fByRow.data();
    rows.fHeld = fSpilled.Spilled() ? fSpilled.size() : fByRow.size();
    if (rows.fHeld == 0) rows.fWords = nullptr;
    if (fOverlaid) {
        rows.fOverlaid = true;
        rows.fSame = fSame.data();
        rows.fSameWords = fSame.size();
        if (!fNoted.empty()) rows.fNoted = this;
    }
    return rows;
}

uint64 TBDeliveredRowHashes::AtRow(uint32 row) const
{
    if (fSpilled.Spilled()) return row < fSpilled.size() ? fSpilled[row] : 0;
    return row < fByRow.size() ? fByRow[row] : 0;
}

uint64 TBDeliveredRowHashes::WordOf(uint32 row) const
{
    if (row / 64 < fSame.size() && (fSame[row / 64] >> (row % 64) & 1)) return AtRow(row);
    const auto noted = fNoted.find(row);
    return noted != fNoted.end() ? noted->second : 0;
}

void TBDeliveredRowHashes::Over(const TBDeliveredRowHashes& base)
{
    Clear();
    fBase = base.fStamped ? &base : nullptr;
}

void TBDeliveredRowHashes::Flatten()
{
    // While filling, the words are the base's.
    std::vector<uint64, TBLargeBlockAllocator<uint64>> words(fSame.size() * 64, 0);
    for (size_t row = 0; row < words.size(); ++row)
        if (fSame[row / 64] >> (row % 64) & 1) words[row] = fBase->fOverlaid ? fBase->WordOf(static_cast<uint32>(row))
                                                                             : fBase->AtRow(static_cast<uint32>(row));
    for (const auto& [row, hash] : fNoted) {
        if (row >= words.size()) words.resize(row + 1, 0);
        words[row] = hash;
    }
    fByRow = std::move(words);
    fOverlaid = false;
    fSame.clear();
    fSame.shrink_to_fit();
    fNoted.clear();
    fBase = nullptr;
}

void TBDeliveredRowHashes::TakeListOf(TBDeliveredRowHashes& base)
{
    if (!fStamped || !fOverlaid || fBase != &base) return;
    // A row the base noted anew keeps that hash here, as its word in the list is not it.
    if (base.fOverlaid) {
        for (const auto& [row, hash] : base.fNoted) {
            if (row / 64 >= fSame.size() || !(fSame[row / 64] >> (row % 64) & 1)) continue;
            fSame[row / 64] &= ~(uint64{1} << (row % 64));
            fNoted.emplace(row, hash);
            fNotedHighest = std::max(fNotedHighest, row);
        }
        // Where the base's bit is not set, the base found no hash, and none was noted by it.
        for (size_t w = 0; w < fSame.size(); ++w) fSame[w] &= w < base.fSame.size() ? base.fSame[w] : 0;
    }
    fByRow = std::move(base.fByRow);
    fSpilled = std::move(base.fSpilled);
    fBase = nullptr;
    base.Clear();
}

bool TBDeliveredRowHashes::Holds(const std::vector<size_t>& keyColumns) const
{
    return fStamped && (!fByRow.empty() || !fSpilled.empty()) && fKeyColumns == keyColumns;
}

void TBDeliveredRowHashes::Note(const TBRecord& record, uint64 hash)
{
    Note(record, hash, false);
}

void TBDeliveredRowHashes::NoteFound(const TBRecord& record, uint64 hash)
{
    Note(record, hash, true);
}

void TBDeliveredRowHashes::Note(const TBRecord& record, uint64 hash, bool found)
{
    TBValueStore* store = record.GetStore();
    if (!store || fStamped) return;
    if (!fStore) {
        fStore = store;
        fStore->AddRef();
        fSerial = store->Serial();
        fOverlaid = fBase && fBase->fSerial == fSerial && fBase->fChanges == store->CellChanges();
        if (fOverlaid) {
            fSame.assign((static_cast<size_t>(store->CountRows()) + 63) / 64, 0);
        } else {
            // Room for the rows the store is to hold: grown by doubling a row at a time, the list
            // was copied and its fresh pages faulted in over and over while a large file loaded.
            // Room not written to takes no memory.
            fByRow.reserve(store->ReservedRows());
            fByRow.assign(store->CountRows(), 0);
        }
    }
    if (store != fStore) return;
    const uint32 row = record.GetRow();
    if (fOverlaid) {
        const bool same = row / 64 < fSame.size() && (found || fBase->Find(record) == hash);
        const uint64 bit = uint64{1} << (row % 64);
        if (same) {
            fSame[row / 64] |= bit;
            // Rows come in their order: one past those noted anew is none of them.
            if (!fNoted.empty() && row <= fNotedHighest) fNoted.erase(row);
            return;
        }
        if (row / 64 < fSame.size()) fSame[row / 64] &= ~bit;
        fNoted[row] = hash;
        fNotedHighest = std::max(fNotedHighest, row);
        if (fNoted.size() > fSame.size() * 2) Flatten();
        return;
    }
    // A delivery notes its rows as they are added, one after the other.
    if (row == fByRow.size()) {
        fByRow.push_back(hash);
        return;
    }
    if (row > fByRow.size()) fByRow.resize(row + 1, 0);
    fByRow[row] = hash;
}

void TBDeliveredRowHashes::Stamp(const std::vector<size_t>& keyColumns)
{
    if (!fStore || fStamped) return;
    fChanges = fStore->CellChanges();
    fKeyColumns = keyColumns;
    fStamped = true;
    fStore->Release();
    fStore = nullptr;
}

void TBDeliveredRowHashes::Spill()
{
    if (!fStamped || fByRow.empty()) return;
    fSpilled = TBSpillableWords::SpilledCopyOf(fByRow.data(), fByRow.size());
    if (!fSpilled.Spilled()) return;
    fByRow.clear();
    fByRow.shrink_to_fit();
}

void TBDeliveredRowHashes::Clear()
{
    if (fStore) fStore->Release();
    fStore = nullptr;
    fStamped = false;
    fSerial = 0;
    fChanges = 0;
    fKeyColumns.clear();
    fByRow.clear();
    fByRow.shrink_to_fit();
    fSpilled = TBSpillableWords();
    fBase = nullptr;
    fOverlaid = false;
    fSame.clear();
    fSame.shrink_to_fit();
    fNoted.clear();
    fNotedHighest = 0;
}

void TBDeliveredRowHashes::FindEach(ITBRecord* const* records, size_t count, uint64* hashes) const
{
    // Records asked for ahead: waiting on each one's memory is most of the pass.
    constexpr size_t kAhead = 8;
    const uint64* words = fSpilled.Spilled() ? fSpilled.data() : fByRow.data();
    const size_t held = fSpilled.Spilled() ? fSpilled.size() : fByRow.size();
    // The stores met last, one the stamp holds for and one it does not: their serials and
    // changes stand still over the pass.
    const TBValueStore* stamped = nullptr;
    const TBValueStore* other = nullptr;
    for (size_t at = 0; at < count; ++at) {
        if (at + kAhead < count) TBPrefetch(records[at + kAhead]);
        const TBRecord* plain = TBRecord::PlainOf(records[at]);
        const TBValueStore* store = plain ? plain->GetStore() : nullptr;
        hashes[at] = 0;
        if (!store || store == other) continue;
        if (store != stamped) {
            if (!fStamped || store->Serial() != fSerial || store->CellChanges() != fChanges) {
                other = store;
                continue;
            }
            stamped = store;
        }
        const uint32 row = plain->GetRow();
        if (!fOverlaid) {
            hashes[at] = row < held ? words[row] : 0;
        } else if (row / 64 < fSame.size() && (fSame[row / 64] >> (row % 64) & 1)) {
            hashes[at] = row < held ? words[row] : 0;
        } else if (!fNoted.empty()) {
            const auto noted = fNoted.find(row);
            if (noted != fNoted.end()) hashes[at] = noted->second;
        }
    }
}
