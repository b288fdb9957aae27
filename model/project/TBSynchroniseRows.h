#pragma once
// A synchronisation's comparison of the source's rows with the project's records as they are
// read (ITBDeliveredRowFilter): a row that is blank is dropped, as blank records are; a row
// whose cells are those of the project's record under its key, both still cells, is not kept
// and stands for that record; every other row is kept for the comparison that follows. So the
// project's store and the rows that differ are all that is held while the source is read.
//
// It starts only where the steps between the delivery and the comparison cannot tell the
// whole set from the rows kept: the source's fields are the project's, by name, order, key and
// kind; the project has a key field of its own and no field filled down. The caller leaves the
// createcontent script and the synchronisations that replace or refresh everything to the
// whole set, by not setting the filter.
//
// A row whose hash (TBDeliveredRowHashes) is the one the project's next record is known to hold
// stands for that record without its cells or key being read; every row settled by its cells
// or its hash is noted, so that the next synchronisation knows the rows this one found.

#include "ITBDeliveredRowFilter.h"
#include "TBDeliveredRowHashes.h"
#include "TBRecordKeyIndex.h"

#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ITBFieldDefinitionList;
class TBRecordKeyIndex;

// A row read: the project's record whose cells it held (fKnown, at fAt of the project's
// index), or the row itself, kept, with fAt where its key stood in that index when it was read
// (kNoPlace where none did): a guess only, as the key is built again before the merge.
struct TBSynchronisedRow {
    static constexpr uint32 kNoPlace = ~uint32{0};

    ITBRecord* fRecord;
    uint32 fAt;
    bool fKnown;
};

// The rows read, in their order. A row that stands for the project's record at fAt of its index
// is noted by fAt alone, as that record is found there; the few others are held whole beside.
// Sixteen bytes for each of a million rows were written, faulted in and read again twice, where
// almost every row is one of the project's records; then four, a place each, whose fresh pages
// still cost more than the rows' look-ups. Nearly every row's place is the one after the place
// of the row before it: for each 64 rows, the rows whose place is theirs moved by the block's
// shift are a bit each, and only the others an entry (a place, or one of the rows held whole),
// in their order.
class TBSynchronisedRows {
public:
    static constexpr size_t kBlockRows = 64;

    TBSynchronisedRows() = default;
    // `project` is the project's index, whose records stay as they are while the rows are (its
    // list may grow meanwhile, and move).
    explicit TBSynchronisedRows(const TBRecordKeyIndex& project) : fProject(&project) {}

    size_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    void reserve(size_t count) { fBlocks.reserve(count / kBlockRows + 1); }
    void clear()
    {
        fBlocks.clear();
        fEntries.clear();
        fOthers.clear();
        fSize = 0;
    }
    void push_back(const TBSynchronisedRow& row)
    {
        if (row.fKnown && fProject && row.fAt < kOther && fProject->RecordAt(row.fAt) == row.fRecord) {
            push_back_known(row.fAt);
            return;
        }
        Open();
        fEntries.push_back(kOther | static_cast<uint32>(fOthers.size()));
        fOthers.push_back(row);
        ++fSize;
    }
    // A row that stands for the record the caller found at `position` of the project's index.
    [[gnu::always_inline]] void push_back_known(uint32 position)
    {
        // Most rows: one more of a block begun whose rows' places move by the same shift (a
        // block with none such yet has the shift 0, which Known would then set as well).
        const size_t bit = fSize % kBlockRows;
        if (bit != 0 && position < kOther &&
            fBlocks.back().fShift == static_cast<int64>(position) - static_cast<int64>(fSize)) {
            fBlocks.back().fSame |= uint64{1} << bit;
            ++fSize;
            return;
        }
        Known(position);
    }
    // A row whose record is made later: its entry held for it, set by SetLater(answer, row).
    size_t push_back_later()
    {
        Open();
        fEntries.push_back(kOther | static_cast<uint32>(fOthers.size()));
        fOthers.push_back({nullptr, TBSynchronisedRow::kNoPlace, false});
        ++fSize;
        return fOthers.size() - 1;
    }
    void SetLater(size_t later, const TBSynchronisedRow& row) { fOthers[later] = row; }
    // Row `r` stands for the project's record at `position` of its index: told from the row's
    // entry alone, without the record.
    bool IsKnownAt(size_t r, uint32& position) const
    {
        position = EntryAt(r);
        return (position & kOther) == 0;
    }
    // Rows `r` to the end of their block of 64, `r` its first, all stand for the project's
    // records at `position` on, one after another: told from the block alone.
    bool IsKnownBlockAt(size_t r, uint32& position) const
    {
        if (r % kBlockRows != 0 || r + kBlockRows > fSize) return false;
        const Block& block = fBlocks[r / kBlockRows];
        if (block.fSame != ~uint64{0}) return false;
        position = static_cast<uint32>(static_cast<int64>(r) + block.fShift);
        return true;
    }
    // The rows of the block that row `r` (a multiple of kBlockRows) begins whose places IsKnownAt
    // tells as their numbers moved by `shift`, a bit each from the block's first row: told
    // without reading an entry.
    uint64 KnownBitsOfBlockAt(size_t r, int64& shift) const
    {
        const Block& block = fBlocks[r / kBlockRows];
        shift = block.fShift;
        return block.fSame;
    }
    TBSynchronisedRow operator[](size_t r) const
    {
        const uint32 entry = EntryAt(r);
        if (entry & kOther) return fOthers[entry & ~kOther];
        return {fProject->RecordAt(entry), entry, true};
    }
    // The first `count` rows of `rows`, in place of these.
    void AssignFirst(const TBSynchronisedRows& rows, size_t count)
    {
        clear();
        fProject = rows.fProject;
        reserve(rows.size());
        for (size_t r = 0; r < count && r < rows.size(); ++r) push_back(rows[r]);
    }

private:
    static constexpr uint32 kOther = uint32{1} << 31;

    struct Block {
        int64 fShift = 0;     // a row's place less its number, for the rows of fSame
        uint64 fSame = 0;     // a bit a row
        size_t fEntries = 0;  // where the entries of the block's other rows begin
    };
    // push_back_known of any row.
    void Known(uint32 position)
    {
        if (position >= kOther) {
            push_back({fProject ? fProject->RecordAt(position) : nullptr, position, true});
            return;
        }
        Block& block = Open();
        const int64 shift = static_cast<int64>(position) - static_cast<int64>(fSize);
        if (block.fSame == 0) block.fShift = shift;
        if (block.fShift == shift)
            block.fSame |= uint64{1} << (fSize % kBlockRows);
        else
            fEntries.push_back(position);
        ++fSize;
    }
    // The block of the row to come.
    Block& Open()
    {
        if (fSize % kBlockRows == 0) fBlocks.push_back({0, 0, fEntries.size()});
        return fBlocks.back();
    }
    uint32 EntryAt(size_t r) const
    {
        const Block& block = fBlocks[r / kBlockRows];
        const uint64 bit = uint64{1} << (r % kBlockRows);
        if (block.fSame & bit) return static_cast<uint32>(static_cast<int64>(r) + block.fShift);
        return fEntries[block.fEntries + static_cast<size_t>(std::popcount(~block.fSame & (bit - 1)))];
    }

    const TBRecordKeyIndex* fProject = nullptr;
    std::vector<Block> fBlocks;
    std::vector<uint32> fEntries;  // a place in fProject, or kOther and one of fOthers
    std::vector<TBSynchronisedRow> fOthers;
    size_t fSize = 0;
};

// The keys of the rows a synchronisation takes, found through the project's index: a row under
// a key of the project's records is noted at that record's position there, any other in an
// index of its own. So the million rows that stand for the project's records need no second
// index of their keys. Almost every row taken under a key of the project's is that key's record
// itself: a bit says a row was taken there, and only the first row that is another record is
// held, beside. A pointer for each position, 8 MB over a million, was zeroed, faulted in and
// written on every synchronisation.
class TBDeliveredKeys {
public:
    explicit TBDeliveredKeys(const TBRecordKeyIndex& project) : fProject(project), fTaken((project.Size() + 63) / 64, 0)
    {
    }

    // The first row taken under the key of `row` (nil while none is) and where that key
    // stands in the project's index (-1 when no record of the project has it).
    ITBRecord* First(const TBSynchronisedRow& row, int64& at) const;
    void Add(ITBRecord* row, int64 at);
    // Whether a row was taken under the key of the project's record `record`, which stands
    // at `position` in the project's list.
    bool Has(const ITBRecord* record, size_t position) const;
    // First and Add at once for a row that stands for the project's record at its place, the
    // first under its key: true, noted; false, nothing done, for any other row.
    bool AddFirstKnown(const TBSynchronisedRow& row)
    {
        if (!row.fKnown || !row.fRecord || fProject.RecordAt(row.fAt) != row.fRecord) return false;
        return AddFirstAt(row.fAt);
    }
    // The same for a row that stands for the record at `position` of the project's index, as
    // TBSynchronisedRows::IsKnownAt tells: that record is the one found there.
    bool AddFirstAt(size_t position)
    {
        // The index holds no null: a place within it holds a record, which is not read here
        // (a pass over a million rows read every one).
        if (position >= fProject.Records().size() || Taken(position)) return false;
        MarkTaken(position);
        return true;
    }
    // AddFirstAt for the 64 records at `position` on, at once (TBSynchronisedRows::IsKnownBlockAt):
    // false, nothing done, where any lies past the index or was taken.
    bool AddFirstBlockAt(size_t position)
    {
        constexpr uint64 kAll = ~uint64{0};
        const size_t word = position >> 6;
        const size_t bit = position & 63;
        if (position + 64 > fProject.Records().size() || (position + 63) >> 6 >= fTaken.size()) return false;
        if (bit == 0) {
            if (fTaken[word] != 0) return false;
            fTaken[word] = kAll;
            return true;
        }
        const uint64 low = kAll << bit;
        const uint64 high = kAll >> (64 - bit);
        if ((fTaken[word] & low) != 0 || (fTaken[word + 1] & high) != 0) return false;
        fTaken[word] |= low;
        fTaken[word + 1] |= high;
        return true;
    }
    // The positions of the project's index a row was taken under, a bit each from position 0,
    // 64 to a word, the bits past the last position clear: handed over, the keys no longer
    // asked anything.
    std::vector<uint64> TakeTaken() { return std::move(fTaken); }

private:
    bool Taken(size_t at) const { return (fTaken[at >> 6] >> (at & 63) & 1) != 0; }
    void MarkTaken(size_t at) { fTaken[at >> 6] |= uint64{1} << (at & 63); }

    const TBRecordKeyIndex& fProject;
    std::vector<uint64> fTaken;                           // by position in the project's index
    std::unordered_map<size_t, ITBRecord*> fFirstOthers;  // by position, where not the record there
    TBRecordKeyIndex fOthers;
};

class TBSynchroniseRows : public ITBDeliveredRowFilter {
public:
    // `project` indexes the project's records by key, `known` holds the hashes of their rows
    // known so far; all outlive the delivery.
    TBSynchroniseRows(const TBRecordKeyIndex& project, ITBFieldDefinitionList* definitions,
                      const TBDeliveredRowHashes& known);

    bool Start(const std::vector<ITBFieldDefinition*>& columns) override;
    bool Keep(ITBRecord* record) override;
    // A row that holds the cells of the project's record under its key, and would be neither
    // cleansed nor dropped as blank, stands for that record without a record made of it.
    bool SettleCells(const std::vector<std::string_view>& cells) override;
    // The same, where a row known by its bytes' hash (TBDeliveredRowHashes::OfRow) is settled
    // by that hash, and one settled by its cells is noted by it.
    bool SettleCellsOfRow(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row) override;
    // Bytes whose hash the project's next record holds stand for that record, unread.
    bool SettleRow(const TBDeliveredRowBytes& row) override;
    // A row whose cells differ from its record's (or whose key the project does not have) is
    // held in its place, its record taken later (KeepPutOff), where Keep would take it as made.
    bool PutOffKeep(const std::vector<std::string_view>& cells) override;
    bool KeepPutOff(ITBRecord* record) override;
    // Bytes stand for a record only where the project has some.
    bool SettlesRows() const override { return fProject.Size() > 0; }
    RowSettle RowSettler() const override { return &SettleRowOf; }

    // Started: every row delivered was offered, and Rows() stands for all of them.
    bool Started() const { return fStarted; }
    // A row held control characters, which were cleansed away before it was compared.
    bool Cleansed() const { return fCleansed; }
    // In the order delivered, blank rows left out: the project's record where the row was the
    // same as it, otherwise the row kept.
    const TBSynchronisedRows& Rows() const { return fRows; }
    // The hashes of the rows settled, stamped: to be taken once the merge of the rows kept has
    // made its changes, and before anything else may change the records. `known` is the list
    // of hashes the filter was made with, which they replace: its words are taken over.
    TBDeliveredRowHashes TakeSettledHashes(TBDeliveredRowHashes& known);

private:
    static bool SettleRowOf(void* filter, std::string_view bytes, char delimiter);
    // SettleRow of the bytes, as the plain function gives them.
    [[gnu::always_inline]] inline bool SettleBytes(std::string_view bytes, char delimiter);
    bool Settle(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes* row);
    // The project's record after the last one found holds the row of `hash`: settled. In its
    // callers: a call apiece showed over a million rows.
    [[gnu::always_inline]] inline bool SettledByHash(uint64 hash);
    // Asks for the memory of the project's records the next rows will most likely be compared
    // with, in stages: the records a way ahead, then the cells of nearer ones, then their texts.
    void PrefetchAhead() const;

    const TBRecordKeyIndex& fProject;
    ITBFieldDefinitionList* fDefinitions;
    const TBDeliveredRowHashes& fKnownHashes;
    TBDeliveredRowHashes fSettledHashes;
    TBOfferedRowHash fOffered;
    // The project's store whose rows SettledByHash found last to have known hashes, and those;
    // the one it found last to have none. Neither the store nor the hashes change while the
    // rows are read.
    const TBValueStore* fHashedStore = nullptr;
    TBDeliveredRowHashes::RowsOf fHashedRows;
    const TBValueStore* fUnhashedStore = nullptr;
    bool fByHash = false;  // the known hashes are of this source's rows
    bool fStarted = false;
    bool fCleansed = false;
    TBSynchronisedRows fRows;
    size_t fNext = 0;  // where the project's record after the last one found stands
    size_t fColumns = 0;
    std::vector<size_t> fKeyColumns;  // in their order, as a record builds its key
    std::u16string fKey;              // the key of the cells settled last
    // Where Settle last looked fKey up, from fNext as it stood (fGuess), and found no record
    // or one whose cells differ: the record made of those cells next is then not looked up again.
    struct Looked {
        bool fValid = false;
        size_t fGuess = 0;
        int64 fAt = -1;
    };
    Looked fLooked;
    // The rows put off, in their order: the entry each holds in fRows and the place its key
    // found (-1 for none). The first fPutOffTaken have their records.
    struct PutOff {
        size_t fLater;
        int64 fAt;
    };
    std::vector<PutOff> fPutOff;
    size_t fPutOffTaken = 0;
};
