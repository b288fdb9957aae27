// Purging the records the last synchronisation marked deleted: they leave the record list,
// the snapshot is written without them and the configuration is read again.

#include "TBProject.h"

#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// A project of a session without a workspace folder lives in memory only.
bool HasStorage(const PMString& name)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return false;
    PMString path;
    manager->GetPathToFile(name, ITBProjectManager::eDatasourceFile, &path, nullptr);
    return !path.IsEmpty();
}

}  // namespace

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
            _SaveThese(eRecords | eFormattedContent, kFalse);
            if (HasStorage(fName)) _LoadAll(eAllParts & ~(eRecords | eFormattedContent));
        }
        BuildIndex();
        _ExecuteScriptEvent(PMString("PostPurgeDeleted", PMString::kDontTranslateDuringCall));
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}
