/*
 * Remembers a digest for each row of the value stores from one save to the next. Begin opens a
 * save, Note and NoteEvery file digests under the store's serial, and End turns the rows seen into
 * the rows known. Digests lie in a shared array, with a few newer ones beside it, or in a vector
 * of the entry's own that End makes into such an array.
 */
#include "TBRowDigestMemo.h"

#include "TBValueStore.h"

#include <algorithm>

void TBRowDigestMemo::Forget()
{
    fEntries.clear();
    fLast = nullptr;
    fFields = -1;
}

void TBRowDigestMemo::Begin(int32 fields)
{
    // A change in the number of fields drops all digests kept.
    if (fields != fFields) Forget();
    fFields = fields;
    // Zero means not touched in this save: EntryOf sets the mark on first use, and End drops the
    // entries still at zero.
    for (const std::unique_ptr<Entry>& entry : fEntries) entry->fSaveMark = 0;
}

TBRowDigestMemo::Entry& TBRowDigestMemo::EntryOf(const TBValueStore& store)
{
    // Calls for the same store in a row skip the search. fLast points at the Entry itself, which
    // stays put when the vector of pointers grows.
    if (!fLast || fLast->fSerial != store.Serial()) {
        const auto found = std::find_if(fEntries.begin(), fEntries.end(), [&](const std::unique_ptr<Entry>& entry) {
            return entry->fSerial == store.Serial();
        });
        if (found != fEntries.end()) {
            fLast = found->get();
        } else {
            fEntries.push_back(std::make_unique<Entry>());
            fLast = fEntries.back().get();
            fLast->fSerial = store.Serial();
        }
    }
    // Whatever changes the store from now on is stamped past this save's mark.
    if (fLast->fSaveMark == 0) {
        fLast->fSaveMark = store.TakeEditMark();
        // One bit for each row, rounded up to whole words: 65 rows take 2.
        fLast->fSeen.assign((store.CountRows() + 63) / 64, 0);
    }
    return *fLast;
}

void TBRowDigestMemo::MakeOwn(Entry& entry, const TBValueStore& store)
{
    const size_t shared = entry.fDigests ? entry.fDigests->size() : 0;
    // Sized for the larger of the two, so the copy below fits even where the store has fewer rows
    // than the shared array.
    entry.fOwn.assign(std::max<size_t>(store.CountRows(), shared), 0);
    if (shared) std::copy(entry.fDigests->data(), entry.fDigests->data() + shared, entry.fOwn.begin());
    // After the copy, since a noted digest is newer than the shared one for its row.
    for (const auto& [row, digest] : entry.fNoted) {
        if (row >= entry.fOwn.size()) entry.fOwn.resize(size_t{row} + 1, 0);
        entry.fOwn[row] = digest;
    }
    entry.fDigests.reset();
    entry.fNoted.clear();
    entry.fNotedRows.clear();
}

void TBRowDigestMemo::Note(const TBValueStore& store, uint32 row, uint64 digest)
{
    // Rows noted up to this share of those shared lie beside them.
    constexpr size_t kNotedShare = 32;
    Entry& entry = EntryOf(store);
    // With 3200 shared digests the limit is 3200 / 32 + 1 = 101 noted rows; the next Note copies
    // everything into fOwn, which then takes all further notes of this save.
    if (entry.fOwn.empty() && entry.fDigests && !entry.fDigests->empty() &&
        entry.fNoted.size() < entry.fDigests->size() / kNotedShare + 1) {
        entry.fNoted[row] = digest;
        if (row / 64 >= entry.fNotedRows.size())
            entry.fNotedRows.resize(std::max<size_t>((store.CountRows() + 63) / 64, row / 64 + 1), 0);
        entry.fNotedRows[row / 64] |= uint64{1} << (row % 64);
    } else {
        if (entry.fOwn.empty()) MakeOwn(entry, store);
        if (row >= entry.fOwn.size()) entry.fOwn.resize(std::max<size_t>(store.CountRows(), size_t{row} + 1), 0);
        entry.fOwn[row] = digest;
    }
    if (row / 64 >= entry.fSeen.size()) entry.fSeen.resize(row / 64 + 1, 0);
    entry.fSeen[row / 64] |= uint64{1} << (row % 64);
}

void TBRowDigestMemo::NoteEvery(const TBValueStore& store, TBSharedDigests digests)
{
    Entry& entry = EntryOf(store);
    // Counted before the move below empties the pointer; nil digests leave no row known.
    const size_t rows = digests ? digests->size() : 0;
    entry.fDigests = std::move(digests);
    entry.fNoted.clear();
    entry.fNotedRows.clear();
    entry.fOwn.clear();
    // Only the rows the digests reach are known, whatever the save found or noted before.
    entry.fSeen.assign((rows + 63) / 64, ~uint64{0});
    // Clears the bits past the last row: 70 rows take 2 words, the second keeping (1 << 6) - 1 =
    // 63, rows 64 to 69.
    if (rows % 64) entry.fSeen.back() = (uint64{1} << (rows % 64)) - 1;
}

void TBRowDigestMemo::End()
{
    std::erase_if(fEntries, [](const std::unique_ptr<Entry>& entry) { return entry->fSaveMark == 0; });
    // The rows this save found were unchanged since the mark they were known at: they and the
    // rows it noted are known as of its own.
    for (const std::unique_ptr<Entry>& entry : fEntries) {
        entry->fKnown.swap(entry->fSeen);
        entry->fSeen.clear();
        entry->fSeen.shrink_to_fit();
        entry->fMark = entry->fSaveMark;
        if (!entry->fOwn.empty()) {
            entry->fDigests = std::make_shared<TBSpillableWords>(std::move(entry->fOwn));
            entry->fOwn = std::vector<uint64>();
        }
    }
    // The entry it pointed to may have just been erased.
    fLast = nullptr;
}

void TBRowDigestMemo::Spill()
{
    // Only the shared arrays are spilled; noted digests and bit maps stay as they are.
    for (const std::unique_ptr<Entry>& entry : fEntries)
        if (entry->fDigests) entry->fDigests->Spill();
}
