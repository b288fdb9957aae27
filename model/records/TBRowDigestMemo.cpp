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
    for (const std::unique_ptr<Entry>& entry : fEntries) entry->fMark = 0;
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
    if (fLast->fMark == 0) fLast->fMark = store.TakeEditMark();
    return *fLast;
}

bool TBRowDigestMemo::Find(const TBValueStore& store, uint32 row, uint64& digest)
{
    const Entry& entry = EntryOf(store);
    if (row >= entry.fMarks.size()) return false;
    const uint32 noted = entry.fMarks[row];
    if (noted == 0 || store.RowEditedSince(row, noted)) return false;
    digest = entry.fDigests[row];
    return true;
}

void TBRowDigestMemo::Note(const TBValueStore& store, uint32 row, uint64 digest)
{
    Entry& entry = EntryOf(store);
    if (row >= entry.fMarks.size()) {
        const size_t rows = std::max<size_t>(store.CountRows(), size_t{row} + 1);
        entry.fMarks.resize(rows, 0);
        entry.fDigests.resize(rows, 0);
    }
    entry.fMarks[row] = entry.fMark;
    entry.fDigests[row] = digest;
}

void TBRowDigestMemo::End()
{
    std::erase_if(fEntries, [](const std::unique_ptr<Entry>& entry) { return entry->fMark == 0; });
    fLast = nullptr;
}
