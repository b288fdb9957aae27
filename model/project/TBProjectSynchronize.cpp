// Synchronising a project with its data source: the source is read into a fresh record
// list, its fields reconciled with the project's and its records compared with the
// project's and marked; the project is then saved, its deleted records purged and its
// views redrawn, between the project's synchronise script events.

#include "TBProject.h"

#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBRecord.h"
#include "TBRecordList.h"
#include "TBUntranslatable.h"
#include "TBValueStore.h"
#include "base/HostClock.h"
#include "base/IDFile.h"
#include "TBDebugIndent.h"
#include "TBPrefetch.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBRowHashRecorder.h"
#include "TBSynchroniseRows.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool HostIsRunning()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return false;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application && application->GetApplicationState() == IApplication::kRunning;
}

void LogStamped(const std::string& text)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLogTimestamp("%s", text.c_str());
}

void LogSynchronise(ITBDebugUtils::eSeverityLevel level, const char* text)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog(level, "%s", text);
}

// Until a synchronisation reaches the point where the project takes what was read, the
// project's definitions (which may have gained an automatic key field or cleaned names)
// and its tabular local updates go back to how they were when it fails or is cancelled.
class TBSynchroniseRollback {
public:
    TBSynchroniseRollback(ITBFieldDefinitionList* definitions, std::vector<TBProject::TBRecordFieldUpdates>& updates)
        : fDefinitions(definitions), fLocalUpdates(updates), fSavedUpdates(updates), fDirty(definitions->GetDirty())
    {
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            fSaved.Append(definition);
            fNames.push_back(definition ? definition->GetName() : PMString());
        }
    }
    ~TBSynchroniseRollback()
    {
        if (fCommitted) return;
        fDefinitions->EmptyList();
        for (int32 i = 0; i < fSaved.Length(); ++i) {
            ITBFieldDefinition* definition = fSaved.GetAt(static_cast<uint32>(i));
            if (!definition) continue;
            if (!(definition->GetName() == fNames[static_cast<size_t>(i)])) definition->SetName(fNames[static_cast<size_t>(i)]);
            fDefinitions->Append(definition);
        }
        fDefinitions->SetDirty(fDirty, kFalse);
        fLocalUpdates = std::move(fSavedUpdates);
    }
    TBSynchroniseRollback(const TBSynchroniseRollback&) = delete;
    TBSynchroniseRollback& operator=(const TBSynchroniseRollback&) = delete;

    void Commit() { fCommitted = true; }

private:
    ITBFieldDefinitionList* fDefinitions;
    TBRefCountedList<ITBFieldDefinition> fSaved;
    std::vector<PMString> fNames;
    std::vector<TBProject::TBRecordFieldUpdates>& fLocalUpdates;
    std::vector<TBProject::TBRecordFieldUpdates> fSavedUpdates;
    bool16 fDirty;
    bool fCommitted = false;
};

}  // namespace

void TBProject::_ExecuteScriptEvent(const PMString& eventName)
{
    const TBError result = ExecuteScriptEvent(eventName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (result.GetErrorCode() != kSuccess) throw result;
}

void TBProject::_CleanseFields(ITBRecordList* records, int16 warn, bool cleansed)
{
    if (!records) return;
    for (ITBRecord* record : *records) {
        if (!record) throw TBError(__FILE__, __LINE__);
        if (TBRecord::CleanseContents(record)) cleansed = true;
    }
    if (cleansed && warn == 1) CAlert::WarningAlert(PMString("0x53500kTBDataContainsIllegalControlChars"));
}

void TBProject::_SettleDeliveredRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, bool cleansed)
{
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);
    // Four walks over a million records read, each touching every record again, took as long
    // as the key index: one walk does what each did to a record, in their order.
    const int32 expected = definitions->Length();
    const auto now = static_cast<uint32>(HostClock::Now().GetUnixTime());
    TBRefCountedList<ITBRecord>& list = records->GetList();
    ITBRecord* const* const first = list.begin();
    const auto count = static_cast<size_t>(list.Length());
    std::vector<uint32> blank;
    bool consistent = true;
    constexpr size_t kRecordsAhead = 16;
    for (size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) TBPrefetch(first[i + kRecordsAhead]);
        ITBRecord* record = first[i];
        if (!record) throw TBError(__FILE__, __LINE__);
        // Every position counts, the first one too: a blank first row is as empty as any other.
        int32 fields = 0;
        if (TBRecord::CleanseAndTellBlank(record, cleansed, fields)) {
            blank.push_back(static_cast<uint32>(i));
            continue;
        }
        if (fields != expected) consistent = false;
        record->SetTimeStamp(now);
    }
    if (cleansed) CAlert::WarningAlert(PMString("0x53500kTBDataContainsIllegalControlChars"));
    if (!blank.empty()) {
        // The others keep their order and the references the list holds; the blank ones go
        // from the end, where removing them moves nothing.
        ITBRecord** items = list.begin();
        std::vector<ITBRecord*> gone;
        gone.reserve(blank.size());
        size_t kept = 0;
        size_t next = 0;
        for (size_t i = 0; i < count; ++i) {
            if (next < blank.size() && blank[next] == i) {
                gone.push_back(items[i]);
                ++next;
                continue;
            }
            items[kept++] = items[i];
        }
        for (size_t g = 0; g < gone.size(); ++g) items[kept + g] = gone[g];
        for (size_t i = count; i > kept; --i) list.Remove(static_cast<uint32>(i - 1));
    }
    // The first record left without a field per definition is named, as the check names it.
    if (!consistent) _CheckFieldsAreConsistent(records, definitions);
}

int32 TBProject::DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                               uint32& deleted, PMString& error, eSynchronizeType type, int16 flag)
{
    LogStamped("Starting synchronize of " + fName.GetUTF8String() + "\r\n");
    // Tables of tabular fields were made from records as they were, this project's and those
    // that other projects' tables read, and so were the groups of related records: none may
    // outlive the synchronisation.
    struct TabularTablesDropper {
        TBProject* fProject;
        ~TabularTablesDropper()
        {
            fProject->FlushAllTabularDataCaches();
            fProject->FlushRelatedRecordsCache();
        }
    } dropTables{this};
    try {
        // What another machine changed is read first; the records then follow it whole.
        if (_ReloadConfigurationIfChanged()) type = eForceRefresh;
        LogStamped("_ExecuteScriptEvent(TBScriptEventKey::kPreSynchronizeWithDataSource) starts\r\n");
        _ExecuteScriptEvent(Untranslatable("PreSynchronizeWithDataSource"));
        LogStamped("_ExecuteScriptEvent(TBScriptEventKey::kPreSynchronizeWithDataSource) ends\r\n");
        LogStamped("_DoSynchronize starts\r\n");
        // Saving the synchronised records and then the purged ones wrote a large project twice:
        // with records to purge, the one save is the purge's (PurgeDeleted).
        struct PurgeFollows {
            TBProject* fProject;
            ~PurgeFollows() { fProject->fPurgeFollows = false; }
        } purgeFollows{this};
        fPurgeFollows = ShouldAutoPurgeDeleted();
        fSaveLeftToPurge = false;
        _DoSynchronize(fieldsChanged, unchanged, newCount, updated, deleted, type, flag);
        fPurgeFollows = false;
        LogStamped("_DoSynchronize ends\r\n");
        InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
        try {
            if (!utils) throw TBError(__FILE__, __LINE__);
            LogStamped("_ExecuteScriptEvent(TBScriptEventKey::kPostSynchronizeWithDataSource) starts\r\n");
            _ExecuteScriptEvent(Untranslatable("PostSynchronizeWithDataSource"));
            LogStamped("_ExecuteScriptEvent(TBScriptEventKey::kPostSynchronizeWithDataSource) ends\r\n");
            InterfacePtr<ITBUserDataProviderData> settings(this, IID_ITBUSERDATAPROVIDERDATA);
            Utils<ITBImageURLCaching> imageCache;
            if (settings && settings->GetDeleteOnSynchronize() && imageCache) {
                LogStamped("Utils<ITBImageURLCaching>()->DeleteUnusedImages starts\r\n");
                imageCache->DeleteUnusedImages(this);
                LogStamped("Utils<ITBImageURLCaching>()->DeleteUnusedImages ends\r\n");
            }
            AutoPurgeDeletedIfNeeded();
        } catch (...) {
            // The synchronised records are saved whatever stopped the steps after them; a failed
            // save is what the synchronisation reports, as when it came first.
            _SaveLeftToPurge();
            throw;
        }
        _SaveLeftToPurge();
        SortRecordListByIndex();
        LogStamped("projectUtils->RedrawDSVs starts\r\n");
        utils->RedrawDSVs(0x38);
        LogStamped("projectUtils->RedrawDSVs ends\r\n");
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    fLastSynchroniseCounts = SynchroniseCounts{unchanged, newCount, updated, deleted};
    // A first load or a refresh takes the source's records without comparing them.
    fHasSynchronised = fHasSynchronised || (type != eForceRefresh && type != eReplace);
    LogStamped("Ending synchronize of " + fName.GetUTF8String() + "\r\n");
    return kSuccess;
}

void TBProject::AutoPurgeDeletedIfNeeded()
{
    // The merge numbered the records anew: only this purge's pass may tell their order.
    NoteListInIndexOrder(nullptr, false);
    if (!ShouldAutoPurgeDeleted()) return;
    PMString error;
    const int32 purged = PurgeDeleted(error);
    if (purged != kSuccess) throw TBError(purged, error, kTrue);
}

void TBProject::SortRecordListByIndex()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return;
    const auto* list = dynamic_cast<const TBRecordList*>(records.get());
    // The purge's pass over every record just found them in order, the list unchanged since.
    const bool ordered = ListKnownInIndexOrder(records);
    NoteListInIndexOrder(nullptr, false);
    if (ordered) return;
    if (!list || !IndexHoldsList(records)) return records->SortByIndex();
    // The index reads the list where it holds the records: it follows the rearrangement rather
    // than placing every record again. The order is the list's own sort's (ascending index,
    // records of one index in list order).
    const TBRefCountedList<ITBRecord>& held = list->Records();
    ITBRecord* const* const first = held.begin();
    const auto count = static_cast<size_t>(held.Length());
    const auto before = [first](size_t a, size_t b) { return first[a]->GetIndex() < first[b]->GetIndex(); };
    // The records lie anywhere in memory: the one a few places on is asked for meanwhile.
    constexpr size_t kRecordsAhead = 16;
    bool sorted = true;
    for (size_t i = 1; sorted && i < count; ++i) {
        if (i + kRecordsAhead < count) TBPrefetch(first[i + kRecordsAhead]);
        sorted = !before(i, i - 1);
    }
    if (sorted) return;
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), before);
    if (!records->GetList().Permute(0, order)) throw TBError(__FILE__, __LINE__);
    if (!fRecordIndex.FollowReorder(order)) return BuildIndex();
    fIndexReorders = list->CountReorders();
}

void TBProject::_SnapshotUsingDataProvider(ITBRecordList* records, ITBFieldDefinitionList* definitions, int16 flag,
                                           eSynchronizeType& type)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBUIDataProvider> ui(this, IID_ITBUIDATAPROVIDER);
    PMString message;
    int32 result = 0;
    if (ui && type != eSilent && HostIsRunning())
        result = ui->LoadRecordsWithUI(records, definitions, type, flag);
    else
        result = provider->LoadRecords(records, definitions, type, &message);
    switch (result) {
    case 0:
        // The reading's batches and the threads' scratch are free now but held by the heap
        // in the threads' own arenas, where the catalogue's next steps (formatting, the key
        // index, the save) never take them: given back, they no longer add to the peak.
        malloc_trim(0);
        return;
    case 6:
        if (!message.IsEmpty()) throw TBError(kTBSyncErr, message);
        throw TBError(kTBSilentErr);
    case 2:
        throw TBError(kTBSilentErr);
    case 4:
        throw TBError(kCancel);
    default:
        throw TBError(kTBSyncErr, provider->GetSpecifier());
    }
}

void TBProject::_ExecuteCreateContentLUA(ITBRecordList* newRecords, ITBFieldDefinitionList* definitions,
                                         ITBFieldDefinitionList* newDefinitions)
{
    IDFile script;
    if (!GetLUAScriptFile(Untranslatable("createcontent"), script)) return;
    Utils<ITBUtils> utils;
    PMString program;
    if (!utils || !utils->LoadLuaFile(script, program)) return;

    // The script sees the records with the project's settings for the fields it knows. A
    // project without definitions yet has no key settings to give, so the source's stay:
    // clearing them would leave a first load without keys.
    const int32 count = newDefinitions->Length();
    std::vector<ITBFieldDefinition*> chosen;
    chosen.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* fresh = newDefinitions->GetByIndex(static_cast<uint32>(i));
        ITBFieldDefinition* known = definitions->GetByName(fresh->GetName());
        if (definitions->Length() > 0) fresh->SetKeyField(known && known->IsKeyField() ? kTrue : kFalse);
        chosen.push_back(known ? known : fresh);
    }
    for (ITBRecord* record : *newRecords) {
        int32 position = 0;
        for (ITBField* field : *record) {
            if (position >= count) break;
            field->SetFieldDefinition(chosen[static_cast<size_t>(position++)]);
        }
    }

    ITBUtils::Variables variables;
    variables.push_back(TBLUARunValues::Variable(Untranslatable("records"), newRecords, newDefinitions));
    PMString error;
    if (utils->RunLUACommand(program, variables, this, nullptr, nullptr, &error, TBLUARunValues::kAllCommands))
        return;
    PMString message("Error in createcontent.lua:\n\n", PMString::kDontTranslateDuringCall);
    message.Append(error);
    throw TBError(kTBMessageErr, message, kTrue);
}

void TBProject::_DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                               uint32& deleted, eSynchronizeType type, int16 flag)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (provider && provider->IsCombined()) {
        _DoSynchronize_Combined(fieldsChanged, unchanged, newCount, updated, deleted, type, flag);
        return;
    }
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog("_DoSynchronize for project %s\r\n", fName.GetUTF8String().c_str());
    TBDebugIndent indent;
    fieldsChanged = 0;
    unchanged = newCount = updated = deleted = 0;

    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRecordList> newRecords(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> newDefinitions(newRecords, IID_ITBFIELDDEFINITIONLIST);
    if (!newRecords || !newDefinitions) throw TBError(__FILE__, __LINE__);
    newRecords->Reserve(records->Length());

    // Where the steps below cannot tell the rows kept from the whole set, the source's rows are
    // compared with the project's records as they are read, and only the new and changed ones
    // are held beside the project's (see TBSynchroniseRows.h).
    // A delivery taken whole notes what its records hold, for the next synchronisation.
    IDFile contentScript;
    // The rows are compared with the records where the index finds them in the list it reads.
    if (fRecordIndex.Borrows() && !IndexHoldsList(records)) BuildIndex();
    _TakeRowHashesKeptBesideSnapshot();
    TBSynchroniseRows rows(fRecordIndex, definitions, fRowHashes);
    TBRowHashRecorder recorder;
    if ((type == eNormal || type == eSilent) && definitions->Length() > 0 &&
        !GetLUAScriptFile(Untranslatable("createcontent"), contentScript))
        newRecords->SetDeliveryFilter(&rows);
    else
        newRecords->SetDeliveryFilter(&recorder);
    struct FilterDetacher {
        ITBRecordList* fList;
        ~FilterDetacher() { fList->SetDeliveryFilter(nullptr); }
    } detach{newRecords};
    LogStamped("_SnapshotUsingDataProvider starts\r\n");
    _SnapshotUsingDataProvider(newRecords, newDefinitions, flag, type);
    LogStamped("_SnapshotUsingDataProvider ends\r\n");
    newRecords->SetDeliveryFilter(nullptr);
    const bool asRead = rows.Started();
    TBDeliveredRowHashes delivered = recorder.Take();
    // Whether the project takes the records delivered, and with them their hashes.
    bool takesDelivered = false;
    _ExecuteCreateContentLUA(newRecords, definitions, newDefinitions);

    TBSynchroniseRollback rollback(definitions, fLocalUpdates);
    LogStamped("FreeTabularLocalUpdate starts\r\n");
    FreeTabularLocalUpdate();
    LogStamped("FreeTabularLocalUpdate ends\r\n");
    if (newDefinitions->Length() > 0) {
        LogStamped("CopyCustomFields starts\r\n");
        CopyCustomFields(definitions, newDefinitions, newRecords);
        LogStamped("CopyCustomFields ends\r\n");
    }
    if (!(newDefinitions->Length() > 0 && definitions->Length() == 0)) {
        if (_AddCustomKeyFieldIfNeeded(definitions, newRecords)) newDefinitions->Clone(definitions);
        if (_SetCustomKeyFieldValues(definitions, newRecords)) type = eForceRefresh;
    }
    _HandleCleanupFieldNames(newDefinitions);
    _CleanupFieldNames(definitions);
    if (newDefinitions->Length() == 0) newDefinitions->Clone(definitions);
    // The names matched below leave the number of definitions as it is.
    _SettleDeliveredRecords(newRecords, newDefinitions, asRead && rows.Cleansed());
    _SyncFieldsWithWhiteSpaceMismatch(definitions, newDefinitions);
    _CheckFieldNamesAreUnique(newDefinitions);
    // The filter started only where these steps keep the kind and the fields as they were.
    if (asRead && ((type != eNormal && type != eSilent) || !_FieldSetsMatch(definitions, newDefinitions)))
        throw TBError(__FILE__, __LINE__);

    bool keepCurrentCells = false;
    if (type == eForceRefresh) {
        LogSynchronise(ITBDebugUtils::kLogWarning, "pSynchronizeType == eForceRefresh");
        LogStamped("_DoSynchronizeFieldMismatch starts\r\n");
        _DoSynchronizeFieldMismatch(kFalse, records, definitions, newRecords, newDefinitions, unchanged, newCount,
                                    updated, deleted, type);
        LogStamped("_DoSynchronizeFieldMismatch ends\r\n");
        fieldsChanged = 1;
        takesDelivered = true;
    } else if (!_FieldSetsMatch(definitions, newDefinitions)) {
        const bool first = GetSynchroniseCount() == 0;
        if (!first && type != eSilent) {
            LogSynchronise(ITBDebugUtils::kLogWarning, "Field sets don't match\r\n");
            const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBFieldsUpdatedWarning"), PMString("Yes"),
                                                    PMString("No"), PMString(), 1, CAlert::kWarningIcon);
            if (answer != 1) throw TBError(kCancel, PMString(), kTrue);
        }
        if (!first) _MarkNewFieldsAsUpdated(newRecords, definitions, newDefinitions);
        LogStamped("_DoSynchronizeFieldMismatch starts\r\n");
        _DoSynchronizeFieldMismatch(kTrue, records, definitions, newRecords, newDefinitions, unchanged, newCount,
                                    updated, deleted, type);
        LogStamped("_DoSynchronizeFieldMismatch ends\r\n");
        definitions->SetDirty(kTrue, kFalse);
        fieldsChanged = 1;
        takesDelivered = true;
    } else {
        _ReplaceTBRecordFieldDefinitionsAndBuildKeys(newRecords, definitions);
        _FillDownFields(definitions, newRecords);
        _CheckForEmptyFieldNames(definitions);
        if (asRead) {
            _SynchroniseRowsAsRead(records, newRecords, rows.Rows(), type, unchanged, newCount, updated, deleted);
            // Stamped where the merge has made its changes: whatever changes the records from
            // here on leaves the hashes unused.
            fRowHashes = rows.TakeSettledHashes(fRowHashes);
            rollback.Commit();
            // The rows were matched through the index: its records kept their keys and places.
            _FinishSynchronize(true, true);
            return;
        }
        TBRecordKeyIndex delivered;
        _RemoveDuplicatesAndCheckKeys(newRecords, definitions, delivered);
        _ConfirmDeletions(newRecords, type, &delivered);
        delivered.Clear();
        _SetPreSynchroniseStates(records);
        if (type == eReplace) {
            // The records taken are numbered in the source's order, which the sort by index
            // after the purge keeps.
            _ResetUpdatedByUserFlag(newRecords);
            IndexRecords(newRecords);
            // Traded rather than copied; the project's records of before go with the other list.
            records->GetList().Swap(newRecords->GetList());
            newRecords->EmptyList();
            takesDelivered = true;
        } else {
            _ResetUpdatedByUserFlag(newRecords);
            UpdateRecordSynchronizeStatus(records, newRecords, unchanged, newCount, updated, deleted);
            // The source's records the project did not take go before the content is built and
            // saved, and the few it took let go of the source's store.
            newRecords->EmptyList();
            TBRecord::LeaveSparseStores(records->begin(), records->end());
        }
        keepCurrentCells = true;
    }
    rollback.Commit();
    if (takesDelivered) fRowHashes = std::move(delivered);
    _FinishSynchronize(keepCurrentCells);
}

void TBProject::_SynchroniseRowsAsRead(ITBRecordList* records, ITBRecordList* newRecords,
                                       const TBSynchronisedRows& rows, eSynchronizeType type, uint32& unchanged,
                                       uint32& newCount, uint32& updated, uint32& deleted)
{
    // The rows stand for records of the index by their positions in the project's list, which
    // the index reads: the list must still begin with the records it had when they were read
    // (records appended below leave those where they are).
    if (fRecordIndex.Borrows() && !IndexReadsList(records)) throw TBError(__FILE__, __LINE__);
    TBSynchronisedRows kept(fRecordIndex);
    bool all = true;
    // Where the index's positions are the list's and each key is one record's, a row taken
    // under a record's key is taken at that record's place: the positions taken tell the
    // records delivered, and the passes over every record that asked each one go.
    const size_t indexed = fRecordIndex.Size();
    const bool byPlace = fRecordIndex.Borrows() && IndexHoldsList(records) && !fRecordIndex.HasRepeatedKeys();
    std::vector<uint64> takenPlaces;
    {
        TBDeliveredKeys delivered(fRecordIndex);
        all = _TakeDeliveredRows(rows, delivered, kept);
        const bool noneRead = all ? rows.empty() : kept.empty();
        if (byPlace) {
            takenPlaces = delivered.TakeTaken();
            _ConfirmDeletionsOfUntaken(noneRead, type, takenPlaces);
        } else {
            _ConfirmDeletionsOf(noneRead, type,
                                [&delivered](const ITBRecord* record, size_t at) { return delivered.Has(record, at); });
        }
    }
    const TBSynchronisedRows& taken = all ? rows : kept;
    // Taken by place, each record's status before the synchronisation is worked out as it is
    // merged or marked, each record once.
    if (!byPlace) _SetPreSynchroniseStates(records);
    _ResetUpdatedByUserFlag(newRecords);
    TBSynchroniseCounts counts{unchanged, newCount, updated, deleted, 0,       nullptr, {},
                               true,      {},       byPlace, byPlace, nullptr, {}};
    _MergeTakenRows(records, taken, counts);
    // The source's records the project did not take go first: the stores they leave sparse are
    // then told as the records are marked.
    newRecords->EmptyList();
    if (byPlace)
        _MarkUntakenAsDeleted(records, counts, takenPlaces, indexed);
    else
        _MarkUndeliveredAsDeleted(records, counts, true);
}

void TBProject::_FinishSynchronize(bool keepCurrentCells, bool indexKept)
{
    // The custom fields built below may read tables of tabular fields: not the old ones.
    FlushAllTabularDataCaches();
    // An index taken with the records (TakeIndex) is left as it is.
    if (indexKept)
        ExtendIndex();
    else
        RefreshIndex();
    SetSynchroniseTimeAsNow();
    if (keepCurrentCells)
        RecreateFormattedContentKeepingCurrentCells();
    else
        RecreateFormattedContent(1);
    SetSynchroniseCount(GetSynchroniseCount() + 1);
    SetLoadState(3);
    SetRevisionNumber(GetRevisionNumber() + 1);
    if (fPurgeFollows) {
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        if (records && std::any_of(records->begin(), records->end(), [](const ITBRecord* record) {
                return record && record->GetSynchroniseStatus() == ITBRecord::kDeleted;
            })) {
            fSaveLeftToPurge = true;
            return;
        }
    }
    _SaveThese(eAllParts, kFalse);
}

void TBProject::_SaveLeftToPurge()
{
    if (!fSaveLeftToPurge) return;
    fSaveLeftToPurge = false;
    _SaveThese(eAllParts, kFalse);
}
