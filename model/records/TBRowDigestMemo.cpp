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
    if (fields != fFields) Forget();
    fFields = fields;
    for (const std::unique_ptr<Entry>& entry : fEntries) entry->fSaveMark = 0;
}

TBRowDigestMemo::Entry& TBRowDigestMemo::EntryOf(const TBValueStore& store)
{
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
        fLast->fSeen.assign((store.CountRows() + 63) / 64, 0);
    }
    return *fLast;
}

void TBRowDigestMemo::Note(const TBValueStore& store, uint32 row, uint64 digest)
{
    Entry& entry = EntryOf(store);
    // Digests held elsewhere too stay as they are.
    if (!entry.fDigests)
        entry.fDigests = std::make_shared<std::vector<uint64>>();
    else if (entry.fDigests.use_count() > 1)
        entry.fDigests = std::make_shared<std::vector<uint64>>(*entry.fDigests);
    std::vector<uint64>& digests = *entry.fDigests;
    if (row >= digests.size()) digests.resize(std::max<size_t>(store.CountRows(), size_t{row} + 1), 0);
    if (row / 64 >= entry.fSeen.size()) entry.fSeen.resize(row / 64 + 1, 0);
    digests[row] = digest;
    entry.fSeen[row / 64] |= uint64{1} << (row % 64);
}

void TBRowDigestMemo::NoteEvery(const TBValueStore& store, TBSharedDigests digests)
{
    Entry& entry = EntryOf(store);
    const size_t rows = digests ? digests->size() : 0;
    entry.fDigests = std::move(digests);
    // Only the rows the digests reach are known, whatever the save found or noted before.
    entry.fSeen.assign((rows + 63) / 64, ~uint64{0});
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
    }
    fLast = nullptr;
}
