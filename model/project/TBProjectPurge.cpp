// Purging the records the last synchronisation marked deleted: they leave the record list
// and the snapshot is written without them.

#include "TBProject.h"

#include "ITBRecordList.h"
#include "TBError.h"
#include "objectmodel/InterfacePtr.h"

int32 TBProject::PurgeDeleted(PMString& error)
{
    try {
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (!records) throw TBError(__FILE__, __LINE__);
        FlushProductCache();
        const int32 before = records->Length();
        // One pass that keeps the survivors in order, instead of removing entries one by
        // one from the middle of the list.
        TBRefCountedList<ITBRecord> kept;
        for (ITBRecord* record : *records)
            if (record->GetSynchroniseStatus() != ITBRecord::kDeleted) kept.Append(record);
        if (kept.Length() != before) {
            records->Copy(kept);
            // Only the records change: the configuration in memory, saved or not, stays.
            _SaveThese(eRecords | eFormattedContent, kFalse);
        }
        BuildIndex();
        _ExecuteScriptEvent(PMString("PostPurgeDeleted", PMString::kDontTranslateDuringCall));
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}
