// Purging the records the last synchronisation marked deleted: they leave the record list
// and the snapshot is written without them.

#include "TBProject.h"

#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <unordered_set>
#include <vector>

int32 TBProject::PurgeDeleted(PMString& error)
{
    try {
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (!records) throw TBError(__FILE__, __LINE__);
        FlushProductCache();
        const int32 before = records->Length();
        // An index of the list as it stands loses only the records that go: rebuilding it read
        // the key of every record again.
        const bool indexed = IndexHoldsList(records);
        // One pass that keeps the survivors in order, instead of removing entries one by
        // one from the middle of the list.
        TBRefCountedList<ITBRecord> kept;
        std::vector<uint32> gone;
        uint32 position = 0;
        for (ITBRecord* record : *records) {
            if (record->GetSynchroniseStatus() != ITBRecord::kDeleted)
                kept.Append(record);
            else
                gone.push_back(position);
            ++position;
        }
        if (kept.Length() != before) {
            const bool synchronised = fSaveLeftToPurge;
            fSaveLeftToPurge = false;
            // The list takes the survivors' references as they are, and `kept` the whole list
            // until the save is through: copying a million references twice cost more than the
            // purge itself.
            records->GetList().Swap(kept);
            // Only the records change: the configuration in memory, saved or not, stays. After
            // a synchronise this is its save too, of everything.
            try {
                _SaveThese(synchronised ? eAllParts : eRecords | eFormattedContent, kFalse);
            } catch (...) {
                // As when the synchronise's own save failed: the records marked deleted stay.
                if (synchronised) records->GetList().Swap(kept);
                throw;
            }
        }
        // Groups of related records may still hold the records that went.
        ClearRelatedRecordsCache();
        if (indexed)
            DropFromIndex(gone);
        else
            BuildIndex();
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

ITBRecordList* TBProject::QueryDisplayRecords() const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    return records.forget();
}
