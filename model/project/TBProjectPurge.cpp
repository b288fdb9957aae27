// Purging the records the last synchronisation marked deleted: they leave the record list
// and the snapshot is written without them.

#include "TBProject.h"

#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBPrefetch.h"
#include "TBRecord.h"
#include "TBRecordList.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <limits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

// Every record's status is read and the records lie anywhere in memory: the one this far
// ahead is asked for while the current one is read.
constexpr uint32 kPurgeRecordsAhead = 16;

// A record's status and index, read in place for the common record rather than by two calls
// through its table.
struct PurgeRead {
    ITBRecord::eSynchroniseStatus fStatus;
    int32 fIndex;
};
[[gnu::always_inline]] inline PurgeRead PurgeReadOf(const ITBRecord* record)
{
    if (typeid(*record) == typeid(TBRecord)) {
        const auto* plain = static_cast<const TBRecord*>(record);
        return {plain->TBRecord::GetSynchroniseStatus(), plain->TBRecord::GetIndex()};
    }
    return {record->GetSynchroniseStatus(), record->GetIndex()};
}

// Takes the records marked deleted out of `records`, the others keeping their order and the
// references the list holds on them (a list built anew took and dropped a reference on each of
// a million survivors): `positions` gets where each stood, `gone` a reference on each, taken
// before the list drops its own. One pass finds them and closes the list up, where a pass to
// find them and another to take them out each read the whole list. Answers whether the records
// kept stand in ascending index (records of one index in any order), read on the same pass;
// `fingerprint` gets the key index's fingerprint of the list left (TBRecordKeyIndex::Fingerprint),
// summed while its records are at hand, where the index read the whole list again for it.
bool PurgeTakeOut(ITBRecordList& records, std::vector<uint32>& positions, TBRefCountedList<ITBRecord>& gone,
                  uint64& fingerprint)
{
    ITBRecord* const* first = records.begin();
    const auto count = static_cast<uint32>(records.end() - first);
    bool ordered = true;
    int32 last = std::numeric_limits<int32>::min();
    const auto keep = [&](int32 index) {
        ordered = ordered && index >= last;
        last = index;
    };
    // Read only up to the first record that goes: a list that loses none is not changed.
    uint32 position = 0;
    for (; position < count; ++position) {
        if (position + kPurgeRecordsAhead < count) TBPrefetch(first[position + kPurgeRecordsAhead]);
        const PurgeRead read = PurgeReadOf(first[position]);
        if (read.fStatus == ITBRecord::kDeleted) break;
        keep(read.fIndex);
    }
    if (position == count) return ordered;
    // The records before the first that goes keep their places: a list that loses none (after
    // a first load) is spared the sum.
    fingerprint = TBRecordKeyIndex::Fingerprint(first, 0, position);
    TBRefCountedList<ITBRecord>& list = records.GetList();
    ITBRecord** items = list.begin();
    size_t kept = position;
    for (; position < count; ++position) {
        // Ahead of the records kept so far: not yet written over.
        if (position + kPurgeRecordsAhead < count) TBPrefetch(items[position + kPurgeRecordsAhead]);
        ITBRecord* record = items[position];
        const PurgeRead read = PurgeReadOf(record);
        if (read.fStatus == ITBRecord::kDeleted) {
            positions.push_back(position);
            gone.Append(record);
            continue;
        }
        keep(read.fIndex);
        fingerprint += TBRecordKeyIndex::FingerprintTerm(record, kept);
        items[kept++] = record;
    }
    // The list's references on the records that go, moved behind the survivors, go last.
    for (size_t g = 0; g < positions.size(); ++g) items[kept + g] = gone.GetAt(static_cast<uint32>(g));
    for (size_t i = count; i > kept; --i) list.Remove(static_cast<uint32>(i - 1));
    return ordered;
}

// Puts the records PurgeTakeOut took out back where they stood.
void PurgePutBack(TBRefCountedList<ITBRecord>& list, const std::vector<uint32>& positions,
                  const TBRefCountedList<ITBRecord>& gone)
{
    TBRefCountedList<ITBRecord> whole;
    const auto count = static_cast<size_t>(list.Length() + gone.Length());
    whole.Reserve(static_cast<int32>(count));
    size_t next = 0;
    uint32 from = 0;
    for (size_t i = 0; i < count; ++i) {
        if (next < positions.size() && positions[next] == i)
            whole.Append(gone.GetAt(static_cast<uint32>(next++)));
        else
            whole.Append(list.GetAt(from++));
    }
    list.Swap(whole);
}

}  // namespace

int32 TBProject::PurgeDeleted(PMString& error)
{
    try {
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (!records) throw TBError(__FILE__, __LINE__);
        FlushProductCache();
        // An index of the list as it stands loses only the records that go: rebuilding it read
        // the key of every record again.
        const bool indexed = IndexHoldsList(records);
        std::vector<uint32> gone;
        // Held until the save is through.
        TBRefCountedList<ITBRecord> purged;
        uint64 fingerprint = 0;
        const bool ordered = PurgeTakeOut(*records, gone, purged, fingerprint);
        if (!gone.empty()) {
            const bool synchronised = fSaveLeftToPurge;
            fSaveLeftToPurge = false;
            // Only the records change: the configuration in memory, saved or not, stays. After
            // a synchronise this is its save too, of everything.
            try {
                _SaveThese(synchronised ? eAllParts : eRecords | eFormattedContent, kFalse);
            } catch (...) {
                // As when the synchronise's own save failed: the records marked deleted stay.
                if (synchronised) PurgePutBack(records->GetList(), gone, purged);
                throw;
            }
        }
        // Groups of related records may still hold the records that went.
        ClearRelatedRecordsCache();
        if (indexed)
            DropFromIndex(gone, purged, fingerprint);
        else
            BuildIndex();
        // The records that went are let go before the event, as when the index was rebuilt.
        purged.EmptyList();
        NoteListInIndexOrder(records, ordered);
        _ExecuteScriptEvent(PMString("PostPurgeDeleted", PMString::kDontTranslateDuringCall));
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

void TBProject::PurgeDeletedRecords(TBRefCountedList<ITBRecord>& purged)
{
    try {
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (!records) throw TBError(__FILE__, __LINE__);
        FlushProductCache();
        std::unordered_set<const ITBRecord*> going;
        K2Vector<PMString> keys;
        for (ITBRecord* record : purged)
            if (record && record->GetSynchroniseStatus() == ITBRecord::kDeleted) going.insert(record);
        TBRefCountedList<ITBRecord> kept;
        for (ITBRecord* record : *records) {
            if (going.count(record) == 0) {
                kept.Append(record);
                continue;
            }
            keys.push_back(record->GetUniqueIdentifier());
        }
        if (!keys.empty()) records->Copy(kept);
        PurgePersistedTabularDataOfThis(keys);
        // The configuration in memory, saved or not, stays as it is: reading it again from its
        // files would drop the edits not saved yet.
        _SaveThese(eRecords | eFormattedContent, kFalse);
        ClearRelatedRecordsCache();
        BuildIndex();
        _ExecuteScriptEvent(PMString("PostPurgeDeleted", PMString::kDontTranslateDuringCall));
        InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
        if (!utils) throw TBError(__FILE__, __LINE__);
        utils->RebuildDSVs();
    } catch (const TBError& failure) {
        CAlert::ErrorAlert(failure.GetErrorText());
        ClearRelatedRecordsCache();
        BuildIndex();
    }
}

void TBProject::NoteListInIndexOrder(ITBRecordList* records, bool ordered)
{
    const auto* list = dynamic_cast<const TBRecordList*>(records);
    fInIndexOrderLength = list && ordered ? list->Length() : -1;
    fInIndexOrderReorders = list ? list->CountReorders() : 0;
}

bool TBProject::ListKnownInIndexOrder(ITBRecordList* records) const
{
    // Records appended since, or any other change of the list, may stand out of order. The
    // records' indexes are the synchronisation's, which takes the note of its own purge alone.
    const auto* list = dynamic_cast<const TBRecordList*>(records);
    return list && fInIndexOrderLength >= 0 && list->Length() == fInIndexOrderLength &&
           list->CountReorders() == fInIndexOrderReorders;
}

ITBRecordList* TBProject::QueryDisplayRecords() const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    return records.forget();
}
