// The formatted-content cache's column form as a save writes it (TBRecord::WriteFormattedColumns)
// and the digests of its entries (TBRecord::FormattedColumnDigests). A column is written from
// the stores' arrays as they lie, a few bytes a record held aside (its formatted state and flag
// byte): an entry of some forty bytes a record, made for a column before it was written, took a
// fifth of a first load's peak.

#include "TBRecord.h"

#include "ITBField.h"
#include "TBColumnTexts.h"
#include "TBColumnWorkers.h"
#include "TBLargeBlockAllocator.h"
#include "TBRowDigestMemo.h"
#include "TBRowHash.h"
#include "TBSpillableWords.h"
#include "TBStreamBlocks.h"
#include "TBValueStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>
#include <vector>

// The cache's entry of field `index` of a plain record, as WriteFormattedColumns writes it.
struct TBRecord::FormattedColumnEntry {
    TBValueStore::eFormatted fState = TBValueStore::kFormattedNone;
    ITBField::Flags fFlags = 0;
    double fReal = 0.0;
    TBTextArena::Text fShown;                // a cell's text
    const PMString* fObjectShown = nullptr;  // an object's
};

namespace {

// A cell's shown text is a formatted text of its own: the cell is not in error, its formatted
// text is valid and kept aside of its content.
bool FormattedColumnShowsAside(ITBField::Flags flags, TBValueStore::eFormatted stored)
{
    return (flags & (ITBField::kErroneous | ITBField::kFormattedValid)) == ITBField::kFormattedValid &&
           stored == TBValueStore::kFormattedAside;
}

// The formatted state a cell's entry takes, as a record's form reads it back: none for an empty
// shown text, the content for a shown text equal to it, else a text aside. The shown text is
// nothing for a cell in error, its formatted text while that is valid, else its content; only a
// text aside (`aside`, read by the caller where FormattedColumnShowsAside) is compared with the
// content (the others are the content itself or empty).
TBValueStore::eFormatted FormattedColumnCellState(const TBValueStore& store, uint32 row, int32 column,
                                                  ITBField::Flags flags, TBValueStore::eFormatted stored,
                                                  const TBTextArena::Text& aside)
{
    if (flags & ITBField::kErroneous) return TBValueStore::kFormattedNone;
    // An empty content is told by its reference where the column's contents allow it
    // (TBValueStore::ContentsArePlainAtEnds, a file's first load): reading each text took most of
    // the cache's write.
    if (!(flags & ITBField::kFormattedValid) || stored == TBValueStore::kFormattedIsContent)
        return store.ContentIsEmpty(row, column) ? TBValueStore::kFormattedNone : TBValueStore::kFormattedIsContent;
    if (stored != TBValueStore::kFormattedAside || aside.IsEmpty()) return TBValueStore::kFormattedNone;
    // Every arena answers the empty reference with the empty text: that text is not read.
    const TBTextArena::Ref ref = store.GetContentRef(row, column);
    const TBTextArena::Text content = ref == TBTextArena::kEmpty ? TBTextArena::Text() : store.Texts(column).Get(ref);
    return aside.Equals(content) ? TBValueStore::kFormattedIsContent : TBValueStore::kFormattedAside;
}

// The formatted text of a cell that FormattedColumnShowsAside, else nothing.
TBTextArena::Text FormattedColumnAsideText(const TBValueStore& store, uint32 row, int32 column, ITBField::Flags flags,
                                           TBValueStore::eFormatted stored)
{
    return FormattedColumnShowsAside(flags, stored) ? store.GetFormattedText(row, column) : TBTextArena::Text();
}

// The records of a column form as every column reads them, gathered once (the records lie apart
// from the columns): for each record whose fields are all cells, its store among a few and its
// row; any other record is read through itself. Records of more stores than a byte tells are
// read through themselves too, as records of objects. The common list, rows of one store in
// their order (a first load's), keeps no arrays: they took 5 MB of a million records' save.
class FormattedColumnRecords {
public:
    // `workers`, when given, tell the common list on their threads.
    FormattedColumnRecords(ITBRecord* const* first, ITBRecord* const* last, int32 columns,
                           TBColumnWorkers* workers = nullptr)
        : fFirst(first), fCount(static_cast<size_t>(last - first))
    {
        if (workers && OneStoresRowsInOrder(columns, *workers)) return;
        const TBValueStore* lastStore = nullptr;
        uint8 lastPlace = 0;
        for (size_t p = 0; p < fCount; ++p) {
            const TBRecord* record = TBRecord::PlainOf(first[p]);
            const TBValueStore* store = record->GetStore();
            const bool cells = record->HoldsOnlyCells() && store->CountColumns() >= columns;
            if (p == 0 && cells) {
                fStores.push_back(store);
                fFirstRow = record->GetRow();
            }
            if (fPlaces.empty() && cells && store == fStores.front() && record->GetRow() == fFirstRow + p) continue;
            if (fPlaces.empty()) Spread(p);
            fRows[p] = record->GetRow();
            if (cells && store != lastStore) {
                lastStore = store;
                lastPlace = PlaceOf(store);
            }
            if (cells) fPlaces[p] = lastPlace;
            // A record read through itself is told once: each column asked for it again, and a
            // record of a class made from TBRecord is told only by a cast through the hierarchy.
            if (fPlaces[p] == 0) {
                fRows[p] = static_cast<uint32>(fObjects.size());
                fObjects.push_back(record);
            }
        }
    }
    size_t Count() const { return fCount; }
    // The store of record `p` when its fields are all cells, else nil.
    const TBValueStore* StoreOf(size_t p) const
    {
        if (fPlaces.empty()) return fStores.front();
        return fPlaces[p] ? fStores[fPlaces[p] - 1u] : nullptr;
    }
    // The row of record `p` when its fields are all cells (StoreOf).
    uint32 RowOf(size_t p) const { return fPlaces.empty() ? fFirstRow + static_cast<uint32>(p) : fRows[p]; }
    // Record p is row RowOf(0) + p of the one store, for every record.
    bool AreOneStoresRowsInOrder() const { return fCount > 0 && fPlaces.empty(); }
    // Record p is row p of the one store, for every record.
    bool AreTheStoresRows() const { return fCount > 0 && fPlaces.empty() && fFirstRow == 0; }
    const TBRecord& RecordOf(size_t p) const
    {
        return !fPlaces.empty() && fPlaces[p] == 0 ? *fObjects[fRows[p]] : *TBRecord::PlainOf(fFirst[p]);
    }

private:
    // Whether every record holds only cells of the first record's store, of its rows in order
    // from the first's on, told a run of records a task; then that store and row are kept.
    bool OneStoresRowsInOrder(int32 columns, TBColumnWorkers& workers)
    {
        if (fCount == 0) return false;
        const TBRecord* head = TBRecord::PlainOf(fFirst[0]);
        const TBValueStore* store = head->GetStore();
        if (!head->HoldsOnlyCells() || store->CountColumns() < columns) return false;
        const uint32 row = head->GetRow();
        constexpr size_t kTaskRecords = size_t{1} << 16;
        std::atomic<bool> inOrder{true};
        workers.Run((fCount + kTaskRecords - 1) / kTaskRecords, [&](size_t task) {
            const size_t to = std::min(fCount, (task + 1) * kTaskRecords);
            for (size_t p = task * kTaskRecords; p < to && inOrder.load(std::memory_order_relaxed); ++p) {
                const TBRecord* record = TBRecord::PlainOf(fFirst[p]);
                if (!record->HoldsOnlyCells() || record->GetStore() != store || record->GetRow() != row + p)
                    inOrder = false;
            }
        });
        if (!inOrder) return false;
        fStores.push_back(store);
        fFirstRow = row;
        return true;
    }
    // The arrays, the records before `p` taken as the rows of the first store in their order.
    void Spread(size_t p)
    {
        fPlaces.assign(fCount, 0);
        fRows.assign(fCount, 0);
        for (size_t q = 0; q < p; ++q) {
            fPlaces[q] = 1;
            fRows[q] = fFirstRow + static_cast<uint32>(q);
        }
    }
    uint8 PlaceOf(const TBValueStore* store)
    {
        for (size_t s = 0; s < fStores.size(); ++s)
            if (fStores[s] == store) return static_cast<uint8>(s + 1);
        if (fStores.size() == 255) return 0;
        fStores.push_back(store);
        return static_cast<uint8>(fStores.size());
    }

    ITBRecord* const* fFirst;
    size_t fCount;
    std::vector<const TBValueStore*> fStores;
    uint32 fFirstRow = 0;
    // Empty while every record is the row of the first store after the one before it; else for
    // each record 0, or 1 + its store among fStores, and its row (for 0, its place in fObjects).
    // In large blocks of their own:
    // made afresh by every save after a synchronisation (its new records and purged rows break
    // the order), a million records' were faulted in 4 KB at a time, some 1,300 faults a save.
    std::vector<uint8, TBLargeBlockAllocator<uint8>> fPlaces;
    std::vector<uint32, TBLargeBlockAllocator<uint32>> fRows;
    std::vector<const TBRecord*> fObjects;
};

constexpr uint8 kFormattedColumnInArrays = TBRecord::FormattedEntries::kColumnInArrays;
constexpr uint8 kFormattedColumnAsContents = TBRecord::FormattedEntries::kColumnAsContents;

// Writes the column of `states` and `flags` (no number among them) as kFormattedColumnAsContents
// where it fits and takes fewer bytes than its arrays; else writes nothing and answers false.
// `flagsAlike` tells that every flag byte is known to be the first.
bool WriteFormattedColumnAsContents(TBStreamBlockWriter& writer, const std::vector<uint8>& states,
                                    const std::vector<uint8>& flags, bool flagsAlike)
{
    const size_t count = states.size();
    if (count == 0 || (!flagsAlike && !TBValueStore::BytesAllAre(flags.data(), count, flags.front()))) return false;
    // Each entry that is nothing costs four bytes: past a half of them the arrays are shorter.
    size_t nothing = 0;
    for (const uint8 state : states) {
        if (state == TBValueStore::kFormattedNone) {
            if (++nothing > count / 2) return false;
        } else if (state != TBValueStore::kFormattedIsContent) {
            return false;
        }
    }
    writer.Byte(kFormattedColumnAsContents);
    writer.Byte(flags.front());
    writer.Int32(static_cast<int32>(nothing));
    for (size_t p = 0; nothing > 0 && p < count; ++p)
        if (states[p] == TBValueStore::kFormattedNone) writer.Int32(static_cast<int32>(p));
    return true;
}

// Records from which a cache's digests are taken on threads.
constexpr size_t kFormattedColumnsOnThreads = size_t{1} << 14;

// The column `c` of the `count` rows of `store` from `first` on, whose cells share the flag byte
// `flags` and show their contents, as kFormattedColumnAsContents, its entries that are nothing
// told by their references alone (TBValueStore::ContentIsEmpty): the states and flags of
// every row were written into arrays of their own first and then read again. False, nothing
// written, where more than half are nothing (the arrays are shorter then).
// `empties`, when given, is their count, already known.
bool WriteSharedFormattedColumn(TBStreamBlockWriter& writer, const TBValueStore& store, int32 c, uint32 first,
                                size_t count, ITBField::Flags flags, const size_t* empties)
{
    size_t nothing = 0;
    if (empties)
        nothing = *empties;
    else
        for (size_t p = 0; p < count; ++p) nothing += store.ContentIsEmpty(first + static_cast<uint32>(p), c) ? 1 : 0;
    if (count == 0 || nothing > count / 2) return false;
    writer.Byte(kFormattedColumnAsContents);
    writer.Byte(flags);
    writer.Int32(static_cast<int32>(nothing));
    for (size_t p = 0; nothing > 0 && p < count; ++p)
        if (store.ContentIsEmpty(first + static_cast<uint32>(p), c)) writer.Int32(static_cast<int32>(p));
    return true;
}

}  // namespace

void TBRecord::FormattedColumnEntryOf(const TBRecord& record, int32 c, FormattedColumnEntry& entry)
{
    entry.fFlags = record.FlagsOf(c);
    if (const ITBField* field = record.GetFieldObject(c)) {
        entry.fObjectShown = &field->GetFormattedContent();
        entry.fReal = ::ToDouble(field->GetContentAsReal());
        entry.fState = entry.fObjectShown->IsEmpty()                              ? TBValueStore::kFormattedNone
                       : entry.fObjectShown->Units() == field->GetContent().Units() ? TBValueStore::kFormattedIsContent
                                                                                      : TBValueStore::kFormattedAside;
        return;
    }
    const TBValueStore& store = *record.fStore;
    entry.fObjectShown = nullptr;
    entry.fReal = (entry.fFlags & ITBField::kRealValid) ? store.GetReal(record.fRow, c) : 0.0;
    const TBValueStore::eFormatted stored = store.GetFormattedState(record.fRow, c);
    const TBTextArena::Text aside = FormattedColumnAsideText(store, record.fRow, c, entry.fFlags, stored);
    entry.fState = FormattedColumnCellState(store, record.fRow, c, entry.fFlags, stored, aside);
    entry.fShown = entry.fState == TBValueStore::kFormattedAside ? aside : TBTextArena::Text();
}

// Records whose fields are all cells are digested from their stores, named by store and
// reference (TBValueStore.h); the others by their entries. Each digest is taken on in its own
// word.
class TBRecord::FormattedColumnDigester {
public:
    // `held` false keeps no digests here, for a caller that has them taken on threads and
    // written out a run at a time (CellsOnThreads).
    FormattedColumnDigester(const FormattedColumnRecords& records, int32 columns, bool held = true)
        : fRecords(records), fColumns(columns), fDigests(held ? records.Count() : 0)
    {
        for (size_t p = 0; p < fDigests.size(); ++p) Start(p);
    }
    void Start(size_t p) { fDigests[p] = StartOf(fRecords.StoreOf(p), fColumns); }
    // What decides a cell's entry: its flags, formatted state, number and content, and a text
    // of its own (FormattedColumnAsideText), named by its reference as the content is: reading
    // the texts aside of a million records took most of a synchronisation's digests.
    void Cell(size_t p, const TBValueStore& store, uint32 row, int32 c, ITBField::Flags flags,
              TBValueStore::eFormatted state, double real)
    {
        CellIn(fDigests[p], store, row, c, flags, state, real);
    }
    // Cell() of a cell whose number is 0 and whose state is not kFormattedAside.
    void CellShown(size_t p, TBTextArena::Ref ref, uint64 tag) { CellShownIn(fDigests[p], ref, tag); }
    void Entry(size_t p, const FormattedColumnEntry& entry) { EntryIn(fDigests[p], entry); }
    TBSpillableWords::LargeWords Digests()
    {
        for (uint64& digest : fDigests) digest = TBRowHash::Resume(digest).Value();
        return std::move(fDigests);
    }
    // Every column's cells of records that are the rows of `store` from `first` on, in order,
    // each record's digest begun and finished here, on the threads of `workers`, a run of
    // records a task and a block of them at a time through every column: the same digests as
    // Cell and CellShown of every column in turn on one thread, which held the write of a large
    // cache on it. Each task's run goes to `digests` once finished, the digester (made without
    // holding them) keeping none: built whole, the list was held in full where the save peaked.
    // Answers, for each column whose cells share their flags and state, the count of its cells
    // whose content is empty (TBValueStore::ContentIsEmpty), taken on the same pass.
    std::vector<size_t> CellsOnThreads(const TBValueStore& store, uint32 first, TBColumnWorkers& workers,
                                       TBSpillableWords::Filling& digests)
    {
        // A column whose cells share their flags and state (ColumnSharesItsCells) adds the same
        // tag for each, as CellShown; the others are read cell by cell.
        std::vector<uint64> tags(static_cast<size_t>(fColumns));
        std::vector<bool> shown(static_cast<size_t>(fColumns));
        for (int32 c = 0; c < fColumns; ++c) {
            ITBField::Flags flags = 0;
            TBValueStore::eFormatted state = TBValueStore::kFormattedNone;
            shown[c] = store.ColumnSharesItsCells(c, flags, state) && state != TBValueStore::kFormattedAside;
            tags[c] = static_cast<uint64>(state) << 8 | flags;
        }
        constexpr size_t kTaskRecords = size_t{1} << 16;
        constexpr size_t kBlock = 2048;
        const size_t count = fRecords.Count();
        const size_t tasks = (count + kTaskRecords - 1) / kTaskRecords;
        // Each task's counts apart, summed once all are done.
        std::vector<size_t> empties(tasks * static_cast<size_t>(fColumns));
        workers.Run(tasks, [&](size_t task) {
            size_t* const taskEmpties = empties.data() + task * static_cast<size_t>(fColumns);
            const size_t from = task * kTaskRecords;
            const size_t to = std::min(count, from + kTaskRecords);
            std::vector<uint64> run(to - from);
            uint64* const at = run.data() - from;
            for (size_t begin = from; begin < to; begin += kBlock) {
                const size_t end = std::min(to, begin + kBlock);
                for (size_t p = begin; p < end; ++p) at[p] = StartOf(&store, fColumns);
                for (int32 c = 0; c < fColumns; ++c) {
                    size_t none = 0;
                    if (shown[c]) {
                        for (size_t p = begin; p < end; ++p) {
                            const uint32 row = first + static_cast<uint32>(p);
                            CellShownIn(at[p], store.GetContentRef(row, c), tags[c]);
                            none += store.ContentIsEmpty(row, c) ? 1 : 0;
                        }
                    } else {
                        for (size_t p = begin; p < end; ++p) {
                            const uint32 row = first + static_cast<uint32>(p);
                            CellIn(at[p], store, row, c, store.GetFlags(row, c), store.GetFormattedState(row, c),
                                   store.GetReal(row, c));
                        }
                    }
                    taskEmpties[c] += none;
                }
                for (size_t p = begin; p < end; ++p) at[p] = TBRowHash::Resume(at[p]).Value();
            }
            digests.Put(from, run.data(), run.size());
        });
        std::vector<size_t> counts(static_cast<size_t>(fColumns));
        for (size_t task = 0; task < tasks; ++task)
            for (size_t c = 0; c < counts.size(); ++c) counts[c] += empties[task * counts.size() + c];
        return counts;
    }

    // A record's digest begun: of the cells of `store`, or of its entries where that is nil.
    static uint64 StartOf(const TBValueStore* store, int32 columns)
    {
        TBRowHash hash;
        hash.Add(static_cast<uint64>(columns) | (store ? uint64{1} << 40 : 0));
        if (store) hash.Add(store->Serial());
        return hash.State();
    }
    static void EntryIn(uint64& digest, const FormattedColumnEntry& entry)
    {
        TBRowHash hash = TBRowHash::Resume(digest);
        hash.Add(std::bit_cast<uint64>(entry.fReal));
        const uint64 tag = static_cast<uint64>(entry.fState) | static_cast<uint64>(entry.fFlags) << 8;
        if (entry.fState != TBValueStore::kFormattedAside)
            hash.Add(tag);
        else if (entry.fObjectShown)
            hash.AddUnits(std::u16string_view(entry.fObjectShown->Units()), tag);
        else
            hash.AddText(entry.fShown, tag);
        digest = hash.State();
    }
    static void CellIn(uint64& digest, const TBValueStore& store, uint32 row, int32 c, ITBField::Flags flags,
                       TBValueStore::eFormatted state, double real)
    {
        TBRowHash hash = TBRowHash::Resume(digest);
        // Most cells hold no number: theirs is left out, so that a cell's digest takes one round
        // (the digests are the process's own, every way of taking them alike).
        if (const uint64 bits = std::bit_cast<uint64>(real)) hash.Add(bits);
        hash.Add(static_cast<uint64>(store.GetContentRef(row, c)) << 16 | static_cast<uint64>(state) << 8 | flags);
        if (FormattedColumnShowsAside(flags, state)) hash.Add(store.GetFormattedRef(row, c));
        digest = hash.State();
    }
    static void CellShownIn(uint64& digest, TBTextArena::Ref ref, uint64 tag)
    {
        TBRowHash hash = TBRowHash::Resume(digest);
        hash.Add(static_cast<uint64>(ref) << 16 | tag);
        digest = hash.State();
    }

private:
    const FormattedColumnRecords& fRecords;
    int32 fColumns;
    TBSpillableWords::LargeWords fDigests;
};

void TBRecord::WriteFormattedColumns(ITBRecord* const* first, ITBRecord* const* last, TBStreamBlockWriter& writer,
                                     TBSharedDigests* digests, TBRowDigestMemo* memo)
{
    const auto count = static_cast<size_t>(last - first);
    const int32 columns = count > 0 ? (*first)->GetNumberOfFields() : 0;
    writer.Int32(columns);
    // A large store's records are told and digested on threads: on the loading thread, they
    // held the end of a first load.
    const size_t beside =
        digests && count >= kFormattedColumnsOnThreads ? TBColumnWorkers::Beside(TBColumnWorkers::kMostBeside) : 0;
    std::optional<TBColumnWorkers> workers;
    if (beside > 0) workers.emplace(beside);
    const FormattedColumnRecords records(first, last, columns, workers ? &*workers : nullptr);
    const TBValueStore* one = records.AreOneStoresRowsInOrder() ? records.StoreOf(0) : nullptr;
    // The digests of one store's rows are taken first, each begun there, with the count of each
    // column's empty contents; the columns then written without them.
    const bool digestedApart = workers && one;
    std::optional<FormattedColumnDigester> digester;
    if (digests) digester.emplace(records, columns, !digestedApart);
    std::vector<size_t> empties;
    std::optional<TBSpillableWords::Filling> digestedRuns;
    if (digestedApart) {
        digestedRuns.emplace(count);
        empties = digester->CellsOnThreads(*one, records.RowOf(0), *workers, *digestedRuns);
    }
    // The workers stay for the numbers of one store's columns (below), read on their threads: a
    // number may be its content read again (TBColumnNumbers.h), which on the loading thread
    // held the end of a first load.
    if (!one) workers.reset();
    std::vector<double> reals;
    FormattedColumnDigester* const digesting = digestedApart || !digester ? nullptr : &*digester;
    // The states and flag bytes of a column, written after all its states; the texts aside are
    // told by their states.
    // Made at the first column that needs them: a first load's columns of contents need none.
    std::vector<uint8> states;
    std::vector<uint8> flagBytes;
    const auto arrays = [&] {
        states.resize(count);
        flagBytes.resize(count);
    };
    std::vector<uint32> asides;
    FormattedColumnEntry entry;
    for (int32 c = 0; c < columns; ++c) {
        bool numbers = false;
        // A column whose rows share their flags and state and hold no numbers, as a file's
        // first load leaves a text column formatted as its contents: each cell's state is told
        // by its reference (TBValueStore::ContentIsEmpty), its flags and digest from the
        // column's, without asking the store for each cell's arrays.
        ITBField::Flags shared = 0;
        TBValueStore::eFormatted sharedState = TBValueStore::kFormattedNone;
        bool asidesMayBe = true;
        if (one && one->ColumnSharesItsCells(c, shared, sharedState) && sharedState != TBValueStore::kFormattedAside) {
            const uint64 tag = static_cast<uint64>(sharedState) << 8 | shared;
            const bool content = !(shared & ITBField::kErroneous) &&
                                 (!(shared & ITBField::kFormattedValid) || sharedState == TBValueStore::kFormattedIsContent);
            const uint32 first = records.RowOf(0);
            if (!digesting && content &&
                WriteSharedFormattedColumn(writer, *one, c, first, count, shared, empties.empty() ? nullptr : &empties[c]))
                continue;
            arrays();
            // The references a run of rows at a time (TBValueStore::CopyContentRefs).
            constexpr size_t kRun = 1024;
            TBTextArena::Ref refs[kRun];
            for (size_t from = 0; from < count; from += kRun) {
                const size_t now = std::min(kRun, count - from);
                one->CopyContentRefs(c, first + static_cast<uint32>(from), static_cast<uint32>(now), refs);
                for (size_t k = 0; k < now; ++k) {
                    const size_t p = from + k;
                    if (digesting) digesting->CellShown(p, refs[k], tag);
                    states[p] = content && !one->ContentRefIsEmpty(c, refs[k]) ? TBValueStore::kFormattedIsContent
                                                                                : TBValueStore::kFormattedNone;
                }
            }
            std::fill(flagBytes.begin(), flagBytes.end(), shared);
            asidesMayBe = false;
        } else {
            arrays();
            for (size_t p = 0; p < count; ++p) {
                const TBValueStore* store = records.StoreOf(p);
                if (!store) {
                    FormattedColumnEntryOf(records.RecordOf(p), c, entry);
                    if (digesting) digesting->Entry(p, entry);
                    states[p] = entry.fState;
                    flagBytes[p] = entry.fFlags;
                    numbers = numbers || std::bit_cast<uint64>(entry.fReal) != 0;
                    continue;
                }
                // The digest takes the cell's arrays while they are read for the writing: a pass of
                // its own read them all again.
                const uint32 row = records.RowOf(p);
                const ITBField::Flags flags = store->GetFlags(row, c);
                const TBValueStore::eFormatted stored = store->GetFormattedState(row, c);
                // Past the first number, the writing below reads the numbers: a number may be
                // its content read again (TBColumnNumbers.h).
                const double real =
                    digesting || (!numbers && (flags & ITBField::kRealValid)) ? store->GetReal(row, c) : 0.0;
                const TBTextArena::Text aside = FormattedColumnAsideText(*store, row, c, flags, stored);
                if (digesting) digesting->Cell(p, *store, row, c, flags, stored, real);
                states[p] = FormattedColumnCellState(*store, row, c, flags, stored, aside);
                flagBytes[p] = flags;
                numbers = numbers || ((flags & ITBField::kRealValid) && std::bit_cast<uint64>(real) != 0);
            }
        }
        if (!numbers && WriteFormattedColumnAsContents(writer, states, flagBytes, !asidesMayBe)) continue;
        writer.Byte(kFormattedColumnInArrays);
        writer.Bytes(states.data(), count);
        writer.Bytes(flagBytes.data(), count);
        writer.Byte(numbers ? 1 : 0);
        if (numbers && workers) {
            // A run of rows a thread, a few runs at a time, then written in turn.
            constexpr size_t kRun = size_t{1} << 15;
            const size_t runs = beside + 1;
            reals.resize(std::min(count, kRun * runs));
            const uint32 firstRow = records.RowOf(0);
            for (size_t from = 0; from < count; from += reals.size()) {
                const size_t now = std::min(reals.size(), count - from);
                workers->Run((now + kRun - 1) / kRun, [&](size_t run) {
                    const size_t begin = run * kRun;
                    const size_t end = std::min(now, begin + kRun);
                    for (size_t k = begin; k < end; ++k) {
                        const uint32 row = firstRow + static_cast<uint32>(from + k);
                        reals[k] = (flagBytes[from + k] & ITBField::kRealValid) ? one->GetReal(row, c) : 0.0;
                    }
                });
                for (size_t k = 0; k < now; ++k) writer.Real(reals[k]);
            }
        } else if (numbers) {
            for (size_t p = 0; p < count; ++p) {
                if (const TBValueStore* store = records.StoreOf(p)) {
                    writer.Real((flagBytes[p] & ITBField::kRealValid) ? store->GetReal(records.RowOf(p), c) : 0.0);
                    continue;
                }
                FormattedColumnEntryOf(records.RecordOf(p), c, entry);
                writer.Real(entry.fReal);
            }
        }
        // The texts aside with their repeats named (TBColumnTexts.h), when there are any.
        asides.clear();
        for (size_t p = 0; asidesMayBe && p < count; ++p)
            if (states[p] == TBValueStore::kFormattedAside) asides.push_back(static_cast<uint32>(p));
        uint64 bytes = 0;
        if (!asides.empty()) {
            bytes = TBColumnTexts::Write(writer, asides.size(), [&](size_t k) {
                const size_t p = asides[k];
                // A cell's text aside is its formatted text (FormattedColumnAsideText).
                if (const TBValueStore* store = records.StoreOf(p))
                    return TBColumnTexts::Cell(store->GetFormattedText(records.RowOf(p), c));
                FormattedColumnEntryOf(records.RecordOf(p), c, entry);
                return entry.fObjectShown ? TBColumnTexts::Cell(std::u16string_view(entry.fObjectShown->Units()))
                                          : TBColumnTexts::Cell(entry.fShown);
            });
        }
        writer.Int64(static_cast<int64>(bytes));
    }
    if (!digester) return;
    *digests = std::make_shared<TBSpillableWords>(digestedApart ? digestedRuns->Done()
                                                                : TBSpillableWords(digester->Digests()));
    if (!memo) return;
    memo->Begin(columns);
    // The store's rows in order share their digests with the file's records (TBStoredChanges).
    if (records.AreTheStoresRows())
        memo->NoteEvery(*records.StoreOf(0), *digests);
    else
        for (size_t p = 0; p < count; ++p)
            if (const TBValueStore* store = records.StoreOf(p)) memo->Note(*store, records.RowOf(p), (**digests)[p]);
    memo->End();
}

TBSpillableWords::LargeWords TBRecord::FormattedColumnDigests(ITBRecord* const* first, ITBRecord* const* last,
                                                              TBRowDigestMemo* memo, bool* fit)
{
    // Filled a block at a time, each word written once: the list's pages are fresh at every save.
    TBSpillableWords::LargeWords digests;
    digests.reserve(static_cast<size_t>(last - first));
    const bool done = FormattedColumnDigestBlocks(first, last, memo, fit, [&digests](const uint64* block, size_t n) {
        digests.insert(digests.end(), block, block + n);
        return true;
    });
    if (!done) return {};
    return digests;
}

bool TBRecord::FormattedColumnDigestBlocks(ITBRecord* const* first, ITBRecord* const* last, TBRowDigestMemo* memo,
                                           bool* fit, const std::function<bool(const uint64*, size_t)>& take,
                                           const TBRecordStoreRuns* places)
{
    if (fit) *fit = false;
    if (first == last) return false;
    const int32 columns = (*first)->GetNumberOfFields();
    const auto count = static_cast<size_t>(last - first);
    if (memo) memo->Begin(columns);
    // Until a record does not: the records a stopped pass looked at fit.
    if (fit) *fit = true;
    // The stores of the records whose fields are all cells, in the order they are met, as
    // FormattedColumnRecords tells them apart (a record of a store past the last it names is
    // digested through its entries, as the write takes it).
    std::vector<const TBValueStore*> stores;
    const TBValueStore* lastStore = nullptr;
    bool lastNamed = false;
    // A block of records at a time through every column: the block's digests stay in the
    // nearest cache, where a pass of all records for each column read and wrote every digest
    // from memory again for each of them. Each record is looked at once, in its block, for its
    // store and row and for whether it fits the column form: a list of them made first, and a
    // pass of its own for the fit, each fetched every record of a large project again.
    constexpr size_t kBlock = 2048;
    // On the heap: some 70 KB, more than a thread's stack should be asked for.
    std::vector<const TBRecord*> plains(kBlock);
    std::vector<const TBValueStore*> blockStores(kBlock);
    std::vector<uint32> rows(kBlock);
    std::vector<uint64> block(kBlock);
    // The block's records whose digests are taken here, the others' found in `memo`.
    std::vector<size_t> taken(kBlock);
    FormattedColumnEntry entry;
    const auto name = [&](const TBValueStore* store) {
        if (store == lastStore) return;
        lastStore = store;
        lastNamed = std::find(stores.begin(), stores.end(), store) != stores.end();
        if (!lastNamed && stores.size() < 255) {
            stores.push_back(store);
            lastNamed = true;
        }
    };
    // The run of `places` that holds or follows the record looked at.
    const std::vector<TBRecordStoreRuns::Run>* runs = places ? &places->Runs() : nullptr;
    size_t run = 0;
    for (size_t begin = 0; begin < count; begin += kBlock) {
        const size_t length = std::min(count - begin, kBlock);
        for (size_t k = 0; k < length;) {
            const size_t at = begin + k;
            while (runs && run < runs->size() && (*runs)[run].fAt + (*runs)[run].fCount <= at) ++run;
            // Records of cells only where `places` tells their store and rows: those of as many
            // columns fit as they would read; any other is read to be asked.
            if (runs && run < runs->size() && (*runs)[run].fAt <= at &&
                (*runs)[run].fStore->CountColumns() == columns) {
                const TBRecordStoreRuns::Run& told = (*runs)[run];
                name(told.fStore);
                const size_t n = std::min(length - k, told.fAt + told.fCount - at);
                const uint32 row = told.fRow + static_cast<uint32>(at - told.fAt);
                for (size_t i = 0; i < n; ++i) {
                    blockStores[k + i] = lastNamed ? told.fStore : nullptr;
                    // A record digested through its entries is read.
                    plains[k + i] = lastNamed ? nullptr : PlainOf(first[at + i]);
                    rows[k + i] = row + static_cast<uint32>(i);
                }
                k += n;
                continue;
            }
            const TBRecord* plain = PlainOf(first[at]);
            const TBValueStore* store = plain ? plain->GetStore() : nullptr;
            const bool cells = plain && plain->HoldsOnlyCells() && store->CountColumns() >= columns;
            // The common record, all cells of a store of as many columns, fits without a call.
            if (fit && !(cells && store->CountColumns() == columns) &&
                (!plain || !FormattedEntries::ColumnFields(*plain, columns))) {
                // What was noted here is not what a whole write of another form would find.
                if (memo) memo->Forget();
                *fit = false;
                return false;
            }
            if (cells) name(store);
            plains[k] = plain;
            blockStores[k] = cells && lastNamed ? store : nullptr;
            rows[k] = plain->GetRow();
            ++k;
        }
        // The memo is asked a run of a store's rows one after another at a time.
        size_t takenCount = 0;
        TBRowDigestMemo::FindEachRun(memo, blockStores.data(), rows.data(), length, block.data(), [&](size_t k) {
            block[k] = FormattedColumnDigester::StartOf(blockStores[k], columns);
            taken[takenCount++] = k;
        });
        for (int32 c = 0; c < columns; ++c) {
            for (size_t t = 0; t < takenCount; ++t) {
                const size_t k = taken[t];
                if (const TBValueStore* store = blockStores[k]) {
                    const uint32 row = rows[k];
                    FormattedColumnDigester::CellIn(block[k], *store, row, c, store->GetFlags(row, c),
                                                    store->GetFormattedState(row, c), store->GetReal(row, c));
                } else {
                    FormattedColumnEntryOf(*plains[k], c, entry);
                    FormattedColumnDigester::EntryIn(block[k], entry);
                }
            }
        }
        for (size_t t = 0; t < takenCount; ++t) {
            const size_t k = taken[t];
            block[k] = TBRowHash::Resume(block[k]).Value();
            if (memo && blockStores[k]) memo->Note(*blockStores[k], rows[k], block[k]);
        }
        // A pass stopped here keeps in `memo` what it found and noted so far, all of it true.
        if (!take(block.data(), length)) {
            if (memo) memo->End();
            return false;
        }
    }
    if (memo) memo->End();
    return true;
}
