#pragma once
// What a synchronisation knows of the project's records without reading their cells: for the
// rows of one value store, the hash of the UTF-8 cells each row was made from or last found
// equal to, as a source delivered them. A row of the source whose hash is its record's stands
// for that record with one compare, its stored cells not read (TBSynchroniseRows).
//
// A hash holds only while its store's CellChanges() stands where it stood when the hashes were
// stamped: every change that a row's comparison reads (a content, a key, an object taken for a
// cell, a data field mark, a row taken back) moves it, so that one edit anywhere sends every row
// of that store back to the comparison of its cells, which learns the hashes again. A record
// found in another store, or another row, has no hash here.
//
// The hash is 64 bits, keyed by a secret chosen once per process (or the one a workspace kept
// with its hashes, in a file only its user may read: TBStoredRowHashes), never shown, over every
// cell's bytes and length in their order, the cell count too: rows that differ in one byte, in
// a letter's case or by two cells' texts swapped hash apart but with a chance of 2^-64, and no
// source can choose contents that collide without the key. Rows a comparison of their cells
// would not settle get none: one with a control character (cleansing and its warning go with
// the record made of it) and one that may be blank (its first bytes not visible ASCII).

#include "ITBDeliveredRowFilter.h"
#include "TBLargeBlockAllocator.h"
#include "TBSpillableWords.h"
#include "base/BaseTypes.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

class ITBRecord;
class TBRecord;
class TBValueStore;

class TBDeliveredRowHashes {
public:
    TBDeliveredRowHashes() = default;
    TBDeliveredRowHashes(TBDeliveredRowHashes&& other) noexcept;
    TBDeliveredRowHashes& operator=(TBDeliveredRowHashes&& other) noexcept;
    TBDeliveredRowHashes(const TBDeliveredRowHashes&) = delete;
    TBDeliveredRowHashes& operator=(const TBDeliveredRowHashes&) = delete;
    ~TBDeliveredRowHashes();

    // The hash of a row of valid UTF-8 cells; 0 for a row not to be told by its hash.
    static uint64 Of(const std::vector<std::string_view>& cells);
    // The hash of a row's bytes in a delimited source, read with `delimiter`, as the same bytes
    // always read as the same cells; 0 where they hold a control character and the delimiter
    // is none. It never stands for a hash of cells, nor the bytes under one delimiter for those
    // under another.
    static uint64 OfRow(std::string_view bytes, char delimiter);
    // The hash a row of `cells` read from `row` is noted and found by: of the bytes where they
    // are known, of the cells otherwise, and 0 where the cells have none (Of). `ofBytes`, where
    // not 0, is OfRow of those bytes, taken already, as is the row's own fHash where it has one.
    static uint64 OfRead(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row, uint64 ofBytes = 0);

    // Moves on with any change to the value a row or its cells hash to under the same key: hashes
    // kept by a build that hashed otherwise are not this one's.
    static constexpr uint32 kValuesForm = 2;
    // The key, as a workspace keeps it beside its hashes (TBStoredRowHashes), for a later process
    // to hash as this one does; never to be shown.
    using StoredKey = std::array<uint64, 4>;
    static StoredKey KeyToStore();
    // Whether the process hashes under `key` from now on: it takes it only where it has taken no
    // hash yet, or has that key.
    static bool UseStoredKey(const StoredKey& key);
    // Stamped, the hashes kept of `store`'s rows (`words`, a row's at its place), for a source of
    // those key fields: they hold while the store stands as it does now.
    void Restore(const TBValueStore& store, const std::vector<size_t>& keyColumns, TBSpillableWords words);
    // Stamped, the key fields of the source the hashes are for.
    const std::vector<size_t>& KeyColumns() const { return fKeyColumns; }

    // The hash of the cells `record` holds, 0 when none is known or it may no longer hold.
    uint64 Find(const TBRecord& record) const;
    // What Find reads for the records of one store, told once for the store: the comparison of
    // a million rows as they are read asks for each row's word in turn, where the stamp told
    // again for every row and the calls apiece took as long as the words. Valid while the store
    // and these hashes stand as they are.
    class RowsOf {
    public:
        // Some row may have a hash.
        bool Any() const { return fWords || fNoted; }
        // Find of the store's record at `row`.
        [[gnu::always_inline]] uint64 At(uint32 row) const
        {
            if (fOverlaid && (row / 64 >= fSameWords || !(fSame[row / 64] >> (row % 64) & 1)))
                return fNoted ? fNoted->NotedAt(row) : 0;
            return row < fHeld ? fWords[row] : 0;
        }

    private:
        friend class TBDeliveredRowHashes;
        const uint64* fWords = nullptr;
        size_t fHeld = 0;
        bool fOverlaid = false;
        const uint64* fSame = nullptr;  // filled over a base: a bit a row whose word holds
        size_t fSameWords = 0;
        const TBDeliveredRowHashes* fNoted = nullptr;  // the same: where the rows noted anew lie
    };
    RowsOf RowsOfStore(const TBValueStore& store) const;
    // Find of each of `count` records in turn, into `hashes`: a save asks it of every record,
    // where the stamp told for each and the look-ups apart took longer than the records' reads.
    void FindEach(ITBRecord* const* records, size_t count, uint64* hashes) const;
    // Stamped, for a source whose key fields are at `keyColumns` (their cells' order).
    bool Holds(const std::vector<size_t>& keyColumns) const;

    // Filling: `record` holds the cells of hash `hash` now. The first store noted is the one
    // kept; records of others are passed over.
    void Note(const TBRecord& record, uint64 hash);
    // Filling over `base` (stamped, outliving the filling): a row noted with the hash `base`
    // finds for it is noted by a bit, its word left in the base's list, which TakeListOf then
    // takes. A synchronisation notes again almost every row the one before noted, with the same
    // hash: a new list of a word a row was zeroed, written and held for a bit a row.
    void Over(const TBDeliveredRowHashes& base);
    // Stamped, the list of the base it was filled over (Over), which `base` no longer holds.
    void TakeListOf(TBDeliveredRowHashes& base);
    // Note of a row that the base filled over finds `hash` for, as its caller has just seen.
    void NoteFound(const TBRecord& record, uint64 hash);
    // The same for `record` at `row` of `store`, told by the caller: a bit set in place for each
    // of a million rows, where a call apiece showed.
    [[gnu::always_inline]] void NoteFound(const TBRecord& record, const TBValueStore* store, uint32 row, uint64 hash)
    {
        if (fOverlaid && store == fStore && row / 64 < fSame.size() && (fNoted.empty() || row > fNotedHighest)) {
            fSame[row / 64] |= uint64{1} << (row % 64);
            return;
        }
        NoteFound(record, hash);
    }
    // The rows noted hold from here, for a source of those key fields, until the store changes.
    void Stamp(const std::vector<size_t>& keyColumns);
    // Stamped, the hashes moved out of memory till a synchronisation reads them
    // (TBSpillableWords): a load of the whole set holds them from its end on.
    void Spill();
    void Clear();

private:
    // Held while filling, so that its serial cannot go to another store before the stamp.
    TBValueStore* fStore = nullptr;
    bool fStamped = false;
    uint64 fSerial = 0;
    uint64 fChanges = 0;
    std::vector<size_t> fKeyColumns;
    // 0: not known. In huge pages: filled a row at a time over a first load, its 8 MB of a
    // million rows faulted in 4 KB at a time cost more than the hashes; room for the rows the
    // store reserved is taken at the first row noted.
    std::vector<uint64, TBLargeBlockAllocator<uint64>> fByRow;
    // In place of fByRow, once spilled.
    TBSpillableWords fSpilled;

    void Note(const TBRecord& record, uint64 hash, bool found);
    // The word of `row` as held, its stamp checked by the caller.
    uint64 AtRow(uint32 row) const;
    // Filled over a base: the hash of a row is the list's word where its bit in fSame is set,
    // else the one in fNoted, else none.
    uint64 WordOf(uint32 row) const;
    // Filled over a base: the hash of `row` noted anew, 0 where none was.
    uint64 NotedAt(uint32 row) const
    {
        if (fNoted.empty()) return 0;
        const auto noted = fNoted.find(row);
        return noted != fNoted.end() ? noted->second : 0;
    }
    // The rows noted anew made a list of their own: so many rows would not be few beside it.
    void Flatten();
    const TBDeliveredRowHashes* fBase = nullptr;
    bool fOverlaid = false;
    std::vector<uint64> fSame;  // a bit a row
    std::unordered_map<uint32, uint64> fNoted;
    uint32 fNotedHighest = 0;  // of the rows in fNoted
};

// The hash of the bytes a source offered last before it read them (SettleRow), for the cells it
// then reads from the same bytes, which need not be hashed again.
class TBOfferedRowHash {
public:
    void Take(const TBDeliveredRowBytes& row)
    {
        fBytes = row.fBytes;
        fDelimiter = row.fDelimiter;
        fHash = TBDeliveredRowHashes::OfRow(row.fBytes, row.fDelimiter);
    }
    // The same for bytes whose hash the caller took already.
    void Take(std::string_view bytes, char delimiter, uint64 hash)
    {
        fBytes = bytes;
        fDelimiter = delimiter;
        fHash = hash;
    }
    uint64 Hash() const { return fHash; }
    // The hash taken of `row`'s very bytes, 0 where it was of others; taken once. A part of a
    // file read later may hold other bytes where these were.
    uint64 TakeFor(const TBDeliveredRowBytes& row)
    {
        const bool same =
            row.fBytes.data() == fBytes.data() && row.fBytes.size() == fBytes.size() && row.fDelimiter == fDelimiter;
        const uint64 hash = same ? fHash : 0;
        Clear();
        return hash;
    }
    void Clear() { *this = TBOfferedRowHash(); }

private:
    std::string_view fBytes;
    char fDelimiter = 0;
    uint64 fHash = 0;
};
