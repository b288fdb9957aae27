#pragma once
// ITBProject on the project boss: a named data source in the session workspace, its load
// state and counters (kept with the boss), the sorted index of the records of the boss's
// record list with a one-entry lookup cache, the consistency checks and keys, and its
// script events.

#include "ITBProject.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBDeliveredRowHashes.h"
#include "TBLocalUpdateIndex.h"
#include "TBRecordKeyIndex.h"
#include "TBRecordStoreRuns.h"
#include "TBRefCountedList.h"
#include "TBRowDigestMemo.h"
#include "TBStoredChanges.h"
#include "TBStoredRowHashes.h"
#include "TBTabularDataCacheMap.h"
#include "base/GlobalTime.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class IDFile;
class ITBDSV;
class ITBDSVFieldViewList;
class ITBDSVUtils;
class ITBXMLClassMapper;
class IXMLOutStream;
class IPMStream;
class ITBXMLParser;
class RangeProgressBar;
class TBError;
class TBDeliveredKeys;
class TBLUADataOptions;
class TBStreamBlockReader;
class TBValueStore;
class TBSynchronisedRows;

class TBProject : public CPMUnknown<ITBProject> {
public:
    explicit TBProject(IPMUnknown* boss);
    ~TBProject() override;
    TBProject(const TBProject&) = delete;
    TBProject& operator=(const TBProject&) = delete;

    PMString GetProjectName() const override { return fName; }
    // The workspace project manager's images folder of this project.
    PMString GetImageFolderLocation() const override;
    PMString GetAssetFolderLocation() const override;
    PMString GetDataFolderLocation() const override;
    PMString GetLocalDataFolderLocation() const override;
    PMString GetProjectNamePart() const override;
    // ---- Questions about the records, the views and the caches (TBProjectQueries.cpp).
    int32 GetFirstRecordNumberOfFields() const override;
    int64 GetUnformattedContentCount() const override;
    int64 GetFormattedContentCount() const override;
    void GetDSVNames(K2Vector<PMString>& names) const override;
    void GetProviderName(PMString& name) const override;
    void GetFieldsBasedOnDependencies(K2Vector<PMString>& names) const override;
    int32 GetTabularDataPersistedCache(std::vector<std::pair<PMString, PMString>>& pairs) const override;
    int32 GetTabularDataTransientCache(std::vector<std::pair<PMString, PMString>>& pairs) const override;
    // The provider's event log, forwarded.
    ErrorCode SetLoggingStatement(const PMString& statement) override;
    PMString GetLoggingStatement() const override;
    bool16 IsLogging() const override;
    ErrorCode LogEvent(eEventType type, const PMString& text, ITBProductGroupWrapper* wrapper) const override;
    // "-year-month-day-seconds since midnight" of the time now in UTC, numbers without
    // leading zeros: a name suffix that orders by time.
    static void GetTimeStampSuffix(PMString& suffix);
    PMString GetLastSynchroniseTimeAsString() const override;
    int32 CountRecords(ITBRecord::eSynchroniseStatus status) const override;
    int32 CountRecordsOnDocument() const override;
    int32 CountRecordsDifferentToDocument() const override;
    bool16 HasScriptEventFile(const PMString& eventName) const override;
    ITBRecord* FindRecord(const PMString& key) const override;
    ITBRecord* QueryRecord(const PMString& key) const override;
    ITBRecord* QueryRecordIgnoreWhiteSpace(const PMString& key) const override;
    // Placements of tabular cells are counted in memory per field name and cell identity (the
    // record's key, or its group-path criteria key, followed by the cell key), with the last
    // status given.
    bool16 GetTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                       int16& status) const override;
    void AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey, int16 increment,
                                        int16 status) override;
    void SetTabularFieldStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey, int16 status) override;
    void FreeTabularFieldPlacedStatus() override { fTabularPlacedStates.clear(); }
    // Fields written back from documents (TBProjectDocumentUpdates.cpp).
    void AddFieldToUpdatedQueue(const PMString& fieldName) override;
    void ClearUpdatedFieldsQueue() override { fUpdatedFieldsQueue.clear(); }
    void FlushUpdatedFieldContentQueue(int16 allCustomFields, int16 rebuildPanels, int32 saveAfterwards) override;
    void FlushUpdatedFieldOptionsQueue(int16 allCustomFields, int16 rebuildPanels, int32 saveAfterwards) override;
    const K2Vector<PMString>& GetUpdatedFieldsQueue() const { return fUpdatedFieldsQueue; }
    void RegisterTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command,
                                    const PMString& text) override;
    void RemoveTabularLocalUpdate(ITBRecord* record, ITBField* field, const PMString& command) override;
    void RemoveTemporaryTabularData(ITBRecord* record, ITBField* field) override;
    // The content of a cell's local update that is not removed; flag 0 (the user's edit).
    bool16 GetLocalUpdateContent(ITBRecord* record, ITBField* field, const PMString& command, PMString& content,
                                 int16& flag) const override;
    // Tables of tabular fields by record key (or group-path key) and field name: the
    // persisted cache, written with the formatted content, holds the tables of grouped
    // computations; the transient one what fields build on demand.
    ITBTabularData* QueryCachedTabularData(const PMString& key, const PMString& fieldName) const override;
    ITBTabularData* QueryTransientTabularData(const PMString& key, const PMString& fieldName) const override;
    void CacheTabularData(const PMString& key, const PMString& fieldName, ITBTabularData* data) override;
    void CachePersistedTabularData(const PMString& key, const PMString& fieldName, ITBTabularData* data);
    // One table under every key given, stored once.
    void CachePersistentTabularData(const PMString& fieldName, const K2Vector<PMString>& keys,
                                    ITBTabularData* data) override;
    ITBTabularData* QueryPersistentTabularData(ITBRecord* record, const PMString& fieldName) const;
    int32 CountPersistedTabularData() const override { return fPersistedTabularData.CountKeys(); }
    // The field's persisted entry under each key; keys left without entries stay.
    void PurgePersistedTabularOf(const PMString& fieldName, const K2Vector<PMString>& keys) override;
    void PurgePersistedTabularDataOfThis(const K2Vector<PMString>& keys);
    void FreePersistedTabularDataCache() { fPersistedTabularData.Free(); }
    // Writes the persisted cache, or replaces it by the stream's block: 1, or 0 when the
    // block read is damaged (the cache is then empty).
    int16 ReadWritePersistedTabularData(IPMStream* stream) override;
    bool16 FindRecordPositionsByField(int32 fieldIndex, const PMString& content,
                                      K2Vector<int32>& positions) const override;
    bool16 FindRecordPositionsByKey(const PMString& key, K2Vector<int32>& positions) const override;
    // Lets go of every cached table.
    void FlushTabularDataCache();
    // The same for this project and every project of the session, whose tables may read
    // this one's records.
    void FlushAllTabularDataCaches();
    // The event's host script (".jsx") when there is one, else its Lua script (".lua").
    TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                               IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) override;
    TBError ExecutePaginationScriptEvent(const PMString& eventName, int32 stepIndex, int32 stepCount,
                                         const PMString& stepMessage, bool16& found) override;

    // True when a ".jsx" file for the event exists, in the project's "Scripts" folder or
    // else in the workspace's; `file` then names it.
    bool16 GetScriptFile(const PMString& eventName, IDFile& file) const override;

    void SetProjectName(const PMString& name);
    // Appends `record` to the boss's record list and rebuilds the index.
    void AddRecord(ITBRecord* record);

    // Load state: 0 not loaded, 1 loading, 3 loaded, 4 loading failed.
    void SetLoadState(int32 state) { fLoadState = state; }
    int32 GetLoadState() const override { return fLoadState; }
    bool16 IsLoaded() const override { return fLoadState == 3 ? kTrue : kFalse; }
    void SetRevisionNumber(uint32 revision);
    uint32 GetRevisionNumber() const override { return fRevisionNumber; }
    void SetSynchroniseCount(uint32 count);
    uint32 GetSynchroniseCount() const override { return fSynchroniseCount; }
    GlobalTime GetLastSynchroniseTime() const override { return fLastSynchroniseTime; }
    bool16 GetLastSynchroniseCounts(SynchroniseCounts& counts) const override
    {
        counts = fLastSynchroniseCounts;
        return fHasSynchronised ? kTrue : kFalse;
    }
    void SetSynchroniseTimeAsNow();

    // ---- Record index. The index is current while it is as long as the record list;
    // whoever adds or removes records calls BuildIndex before the next lookup.
    void BuildIndex() override;
    // The same for a list that still begins with the records the index holds, in its order, and
    // whose keys did not change: only the records after them are added (built whole otherwise).
    void ExtendIndex();
    // The index holds the records of `records` as they stand, in their order: it is what
    // BuildIndex would make of them.
    bool IndexHoldsList(ITBRecordList* records) const;
    // The index reads `records` (AddList), which still begins with the records indexed, in
    // their order.
    bool IndexReadsList(ITBRecordList* records) const;
    // BuildIndex, left out (the lookups' caches emptied as it empties them) while the index
    // holds the list and no record's key changed since it was built.
    void RefreshIndex();
    // `byKey`, an index of the records of `records` in their order built while the count of key
    // changes was `keyChanges`, becomes the project's index when it still holds them: no record
    // and no key changed since (else the index stays as it was).
    void TakeIndex(ITBRecordList* records, TBRecordKeyIndex& byKey, uint64 keyChanges);
    // The same as BuildIndex for an index that held the list (as the caller found) before the
    // records at `positions` (ascending) left it, `gone` holding them in that order, the others keeping
    // their order and keys; `fingerprint` the list's as the index sums it
    // (TBRecordKeyIndex::Fingerprint), taken as they left.
    void DropFromIndex(const std::vector<uint32>& positions, const TBRefCountedList<ITBRecord>& gone,
                       uint64 fingerprint);
    // FindRecord among the project's own records only (a combined project's rows).
    ITBRecord* FindIndexedRecord(const PMString& key) const;
    ITBRecord* FindRecordIgnoreWhiteSpace(const PMString& key) const override;
    // The source record of a combined project whose identifier equals `key`, exactly or with
    // white space left out of both, the first by identifier of several; borrowed, or nil.
    ITBRecord* FindProxyRecordIgnoreWhiteSpace(const PMString& key) const;
    void ForgetStrippedExternalKeys() const;
    // Numbers the records of `list` 0, 1, 2, ... in list order.
    void IndexRecords(ITBRecordList* list);
    void ReleaseIndex();
    void FlushProductCache() const;

    // ---- Consistency checks; each throws TBError.
    // 0x5351B naming at most 20 identifiers that occur more than once. `byKey`, when given,
    // takes the index of the records by key the check builds.
    void _CheckUniqueIdentifiers(ITBRecordList* records, TBRecordKeyIndex* byKey = nullptr);
    // _HandleRemoveDuplicates, then _CheckUniqueIdentifiers leaving `byKey`, for records whose
    // keys were built from their fields by `definitions`.
    void _RemoveDuplicatesAndCheckKeys(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                       TBRecordKeyIndex& byKey);
    // The error naming the repeated keys (each once, in order, the first twenty).
    [[noreturn]] void _ThrowRepeatedIdentifiers(std::vector<PMString>& repeated);
    // 0x5351C naming the first field name that repeats, case ignored.
    void _CheckFieldNamesAreUnique(ITBFieldDefinitionList* definitions);
    // 0x5350E describing the first record whose field count differs from the definitions'.
    void _CheckFieldsAreConsistent(ITBRecordList* records, ITBFieldDefinitionList* definitions);
    void BuildUniqueIdentifiers(ITBRecordList* records) override;
    // Every record's fields take the definitions in order, and its identifier is rebuilt.
    void _ReplaceTBRecordFieldDefinitionsAndBuildKeys(ITBRecordList* records,
                                                      const std::vector<ITBFieldDefinition*>& definitions);
    // The same from a list, after _CheckFieldsAreConsistent (0x5350E on a mismatch).
    void _ReplaceTBRecordFieldDefinitionsAndBuildKeys(ITBRecordList* records, ITBFieldDefinitionList* definitions);
    // Key fields by name; rebuilds identifiers and index; 0, 0x5351B on colliding keys, or
    // the save's error (the project is then reloaded).
    int32 SetKeys(K2Vector<PMString>& names);
    // "||"-separated key field names. 0x53512 when a name is not a field (nothing changed);
    // on any other failure the previous keys are restored.
    int32 ChangeKeys(const PMString& keys);
    // A new record of status new, its key fields filled from the "||"-separated items;
    // nil when a record of that key exists. Borrowed: the record list holds it.
    ITBRecord* AddNewEmptyRecord(const PMString& keys) override;

    // ---- Custom fields.
    int32 AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list,
                         ITBRecordList* records) override;
    // Adds to the project's own lists, then computes, saves and tells the views; 1 when a
    // field of that name exists, else the follow-up's code.
    int32 AddCustomField(ITBFieldDefinition* definition) override;
    // The custom fields of `from` that `to` lacks by name are added to `to` and `records`.
    // Always 1.
    int32 CopyCustomFields(ITBFieldDefinitionList* from, ITBFieldDefinitionList* to, ITBRecordList* records);
    int32 RemoveCustomField(ITBFieldDefinition* definition, int16 notify) override;
    int32 CustomFieldsAddedOrRemoved() override;
    int32 AdoptFieldDefinitionsToAllDSVs() override;
    // (name, command text) of the custom fields: ordinary ones, and those with an explicit
    // dependency list; answers how many pairs were appended.
    using CustomFieldTexts = std::vector<std::pair<PMString, PMString>>;
    int32 GetCustomFieldsData(CustomFieldTexts& ordinary, CustomFieldTexts& withDependencies) const;
    // The view takes the project's definitions (and, with `dirtyFieldViews`, marks its
    // columns for rebuilding); a view that cannot is left as it is.
    void AdoptFieldDefinitionsInView(const UIDRef& view, bool16 dirtyFieldViews);
    void RecreateFormattedContent(int16 flag) override;
    // Writes the parts of `selection` (eProjectParts): "Datasource.xml" (8), "Fields.xml"
    // (4), "Snapshot.dat" (1), "DynamicData.xml" (0x40, when there are factories). A file
    // whose content did not change is left as it is. 0, or the failure's code and message.
    int32 Save(int32 selection, PMString& message, int16 force) override;
    // Computes the fields that need the field command language, over every record: custom
    // fields of update type 2 only with `includeOnRequestFields`, every custom field's program
    // with `allCustomFields`; then rebuilds the panels and saves records and formatted content
    // (part flags `saveAfterwards`) when asked.
    void CreateFormattedContentForCustomFields(int16 includeOnRequestFields, int16 allCustomFields,
                                               int16 rebuildPanels, int32 saveAfterwards) override;
    // The same over the listed fields only.
    void CreateFormattedContentForCustomFields(TBRefCountedList<ITBFieldDefinition>& fields,
                                               int16 includeOnRequestFields, int16 allCustomFields,
                                               int16 rebuildPanels, int32 saveAfterwards) override;
    // After the named fields changed: their content and that of every field computed from
    // them, over the records from `first` up to `last` (all when null); Lua custom fields over
    // every record. Custom field programs run as their update type asks unless
    // `allCustomFields` is set.
    void TheseFieldsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields = kFalse,
                                    int16 rebuildPanels = kFalse, int32 saveAfterwards = 0,
                                    ITBRecord* const* first = nullptr, ITBRecord* const* last = nullptr) override;
    // After the named fields' options changed: their dependencies are rebuilt, then their
    // content and that of every field computed from them.
    void TheseFieldOptionsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields = kFalse,
                                          int16 rebuildPanels = kFalse, int32 saveAfterwards = 0) override;
    // The same for the content-creation custom fields, limited to the given records.
    void RebuildContentCreationCustomFields(ITBRecord* const* first, ITBRecord* const* last) override;
    // ---- Related records and the source records of a combined project.
    // The records of the record list, not deleted, whose group-path criteria of `field` equal
    // `record`'s; the list is kept by key until ClearRelatedRecordsCache.
    ITBRecordList* GetRelatedRecords(ITBRecord* record, ITBField* field, PMString& error) override;
    bool16 ClearRelatedRecordsCache() override;
    bool16 FlushRelatedRecordsCache() override { return ClearRelatedRecordsCache(); }
    bool16 IsCombined() const override;
    // Appends the source records to the external data index by their identifiers.
    void BuildExternalDataIndex(ITBRecordList* sourceRecords) override;
    void ReleaseExternalDataIndex();
    // Borrowed, or nil.
    ITBRecord* FindInExternalDataIndex(const PMString& key) const;
    ITBRecord* FindProxyRecordContainingActualRecord(ITBRecord* record, const PMString& fieldName) override;
    ITBRecord* FindRecordForSiblingField(ITBRecord* record, const PMString& fieldName) override;
    // Replaces `names` by the data sources the fields' programs read in the last full build,
    // then those of tabular fields drawn from other data sources.
    void GetExternalDataSourcesUsed(K2Vector<PMString>& names) const override;
    bool16 ReadWriteExternalDataSourcesUsed(IPMStream* stream) override;

    // ---- Field updates from outside the synchronisation, and the views' pending updates.
    bool16 UpdateFieldContent(ITBRecord* record, ITBField* field, const PMString& content) override;
    int32 RenameCustomField(PMString& oldName, PMString& newName) override;
    // Applies the gathered reasons to the views of this project while it is loaded; an
    // unloaded project keeps them for later.
    void FlushPendingUpdates() override;
    void AddPendingViewUpdates(int32 flags) { fPendingViewUpdates |= flags; }
    int32 GetPendingViewUpdates() const { return fPendingViewUpdates; }
    void PurgeDeletedRecords(TBRefCountedList<ITBRecord>& records) override;
    ITBRecordList* QueryDisplayRecords() const override;
    // `count` names of that block; false when the stream ends first.
    static bool16 ReadExternalDataSourceNames(IPMStream* stream, int32 count, K2Vector<PMString>& names);

    // ---- Synchronisation with the data source. 0, or the failure's code with its message
    // in `error` (2 and no message when the user cancelled); the counters receive what
    // changed. A successful one ends with the deleted records purged.
    int32 DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated, uint32& deleted,
                        PMString& error, eSynchronizeType type, int16 flag) override;
    // Purges the deleted records when the settings ask for it (they always do); raises the
    // purge's failure.
    void AutoPurgeDeletedIfNeeded();
    bool16 ShouldAutoPurgeDeleted() const { return kTrue; }
    void SortRecordListByIndex();
    // A pass over the whole list found its records in ascending index (`ordered`), or not: the
    // sort by index takes that word while the list stays as it is.
    void NoteListInIndexOrder(ITBRecordList* records, bool ordered);
    bool ListKnownInIndexOrder(ITBRecordList* records) const;
    // Removes the records the last synchronisation marked deleted and saves the records; the
    // configuration in memory stays as it is. 0, or the failure's code and message.
    int32 PurgeDeleted(PMString& error) override;
    int32 Delete(PMString& error) override;
    int32 GetRecordsAssetFile(ITBRecord* record, IDFile& file, PMString& error) override;
    int32 SynchronizeAssets() override;

    // ---- Comparing records read from the source with the project's (fields by position).
    void UpdateRecordSynchronizeStatus(ITBRecordList* projectRecords, ITBRecordList* newRecords, uint32& unchanged,
                                       uint32& newCount, uint32& updated, uint32& deleted);
    // The same when the fields changed (fields by name): the new records are marked, and
    // the project's records the source no longer has join them as deleted.
    void _CompareRecordSets(ITBRecordList* newRecords, ITBFieldDefinitionList* newDefinitions, uint32& unchanged,
                            uint32& newCount, uint32& updated, uint32& deleted);
    void _PurgeEmptyRecords(ITBRecordList* records);
    // Before the project takes `newRecords` (their keys built): when they would delete more
    // of its records than the setting "MaxPercentDeletedBySynchronize" of the scope
    // "Tabrova" allows (default 50%), or every one of them because none was read, asks the
    // user naming the count (default No; a silent synchronisation cannot ask and fails).
    // Throws kCancel or kTBMessageErr with the count when the answer is no. `delivered`, when
    // given, is the index of `newRecords` by key (as _CheckUniqueIdentifiers leaves it).
    void _ConfirmDeletions(ITBRecordList* newRecords, eSynchronizeType type,
                           const TBRecordKeyIndex* delivered = nullptr);
    void _TimeStampAsNow(ITBRecordList* records);
    void _FillDownFields(ITBFieldDefinitionList* definitions, ITBRecordList* records) const;
    void _HandleRemoveDuplicates(ITBRecordList* records);
    // Logs the records a synchronisation dropped as duplicates and tells the user.
    void _ReportRemovedDuplicates(ITBRecord* const* first, ITBRecord* const* last);
    // The rows compared as they were read (TBSynchroniseRows::Rows) but their duplicates, in
    // their order, `delivered` noting their keys; throws as _CheckUniqueIdentifiers when
    // rows that differ share a key. True when every row is taken: `taken` is then left empty
    // (the rows are what they would hold), else it holds the rows taken.
    bool _TakeDeliveredRows(const TBSynchronisedRows& rows, TBDeliveredKeys& delivered, TBSynchronisedRows& taken);
    // The counts of a synchronisation and the next record index, as its comparison goes.
    struct TBSynchroniseCounts {
        uint32& fUnchanged;
        uint32& fNew;
        uint32& fUpdated;
        uint32& fDeleted;
        int32 fIndex;
        // The marks an unchanged row clears, a column at a time, for the store they were
        // worked out for: the definitions decide them, and a row of cells has its store's.
        const TBValueStore* fMarksStore = nullptr;
        std::vector<ITBField::Flags> fClearedMarks;
        // Whether any of fClearedMarks is left to clear in that store's cells.
        bool fAnyMarks = true;
        // The marks of each store met so far, so that records that alternate between stores
        // look at each store's cells once.
        std::unordered_map<const TBValueStore*, std::vector<ITBField::Flags>> fMarksOf;
        // The project's records still hold the statuses they had before the synchronisation:
        // each one's form before it (statuses 0-3 as 4-7) is taken as the merge meets it.
        bool fStatusesAsBefore = false;
        // The stores of the project's records met by the merge and the marking, where noted.
        bool fNoteStores = false;
        const TBValueStore* fLastStore = nullptr;
        std::unordered_set<const TBValueStore*> fStores;
    };
    // One record read, or the project's record a row read stood for, merged into the project;
    // `guess` is where its key most likely stands in the project's index.
    void _MergeDeliveredRecord(ITBRecordList* projectRecords, ITBRecord* fresh, TBSynchroniseCounts& counts,
                               size_t guess = ~size_t{0});
    // A project's record merged with a row read that held its cells (TBSynchronisedRow::fKnown).
    void _MergeUnchangedRecord(ITBRecordList* projectRecords, ITBRecord* known, TBSynchroniseCounts& counts);
    // The rows taken (TBDeliveredKeys) merged in their order: each row that stands for its
    // record merged as _MergeUnchangedRecord, each other as _MergeDeliveredRecord.
    void _MergeTakenRows(ITBRecordList* projectRecords, const TBSynchronisedRows& taken, TBSynchroniseCounts& counts);
    // The project's records no record read was merged into become deleted.
    // `leaveSparseStores`: on the same pass, every record whose store has most of its rows gone
    // leaves it (TBRecord::LeaveSparseStores).
    void _MarkUndeliveredAsDeleted(ITBRecordList* projectRecords, TBSynchroniseCounts& counts,
                                   bool leaveSparseStores = false);
    // _ConfirmDeletions where `delivered` tells whether a row was read under the key of the
    // project's record at that position of its list.
    void _ConfirmDeletionsOf(bool noneRead, eSynchronizeType type,
                             const std::function<bool(const ITBRecord*, size_t)>& delivered);
    // The same for a list whose records stand where the project's index has them, each key
    // once: `taken` holds a bit for each position a row was read under (64 to a word).
    void _ConfirmDeletionsOfUntaken(bool noneRead, eSynchronizeType type, const std::vector<uint64>& taken);
    // Asks (or refuses) as _ConfirmDeletions does, for `gone` of the `held` records.
    void _AskToConfirmDeletions(bool noneRead, eSynchronizeType type, int64 held, int64 gone);
    // _MarkUndeliveredAsDeleted of such a list's first `indexed` records, those at the
    // positions of `taken` left clear alone, whose statuses are still those of before the
    // synchronisation; then the records of sparse stores leave them, as it does.
    void _MarkUntakenAsDeleted(ITBRecordList* projectRecords, TBSynchroniseCounts& counts,
                               const std::vector<uint64>& taken, size_t indexed);
    // The end of a synchronisation whose rows were compared as they were read (`rows`, see
    // TBSynchroniseRows), `newRecords` holding the rows kept, linked to the project's fields.
    void _SynchroniseRowsAsRead(ITBRecordList* records, ITBRecordList* newRecords,
                                const TBSynchronisedRows& rows,
                                eSynchronizeType type, uint32& unchanged, uint32& newCount, uint32& updated,
                                uint32& deleted);
    ITBRecord* FindLowerBound(const PMString& key) const override;
    // Statuses 0-3 become their "before this synchronisation" forms 4-7.
    void _SetPreSynchroniseStates(ITBRecordList* records);
    void _ResetUpdatedByUserFlag(ITBRecordList* records);
    // Raw contents field by field: -1, 0 or 1; a record whose fields are a prefix of the
    // other's compares equal.
    static int32 QuickCompare(const ITBRecord* lhs, const ITBRecord* rhs);
    // Removes all but one of the records with equal contents; answers how many.
    int32 _RemoveDuplicates(ITBRecordList* list, TBRefCountedList<ITBRecord>* removed);

    // ---- Reconciling the source's fields with the project's. The checks throw TBError.
    int16 _FieldSetsMatch(ITBFieldDefinitionList* a, ITBFieldDefinitionList* b);
    void _DoSynchronizeFieldMismatch(int16 compare, ITBRecordList* projectRecords,
                                     ITBFieldDefinitionList* projectDefinitions, ITBRecordList* newRecords,
                                     ITBFieldDefinitionList* newDefinitions, uint32& unchanged, uint32& newCount,
                                     uint32& updated, uint32& deleted, eSynchronizeType type);
    void _CreateNewFieldDefinitions(ITBFieldDefinitionList* newDefinitions);
    void _MarkNewFieldsAsUpdated(ITBRecordList* newRecords, ITBFieldDefinitionList* projectDefinitions,
                                 ITBFieldDefinitionList* newDefinitions);
    void _SyncFieldsWithWhiteSpaceMismatch(ITBFieldDefinitionList* projectDefinitions,
                                           ITBFieldDefinitionList* newDefinitions);
    void _HandleCleanupFieldNames(ITBFieldDefinitionList* definitions);
    int16 _CleanupFieldNames(ITBFieldDefinitionList* definitions);
    void _CheckForEmptyFieldNames(ITBFieldDefinitionList* definitions);
    int16 _AddCustomKeyFieldIfNeeded(ITBFieldDefinitionList* definitions, ITBRecordList* records);
    int16 _SetCustomKeyFieldValues(ITBFieldDefinitionList* definitions, ITBRecordList* records);
    void _CopyCustomFieldContent(ITBFieldDefinitionList* projectDefinitions, ITBRecordList* projectRecords,
                                 ITBFieldDefinitionList* newDefinitions, ITBRecordList* newRecords);
    // Runs the project's "createcontent" Lua script over the records read, when it has one.
    void _ExecuteCreateContentLUA(ITBRecordList* newRecords, ITBFieldDefinitionList* projectDefinitions,
                                  ITBFieldDefinitionList* newDefinitions);
    // True when a ".lua" file for the event exists, where GetScriptFile looks.
    bool16 GetLUAScriptFile(const PMString& eventName, IDFile& file) const override;

    // The event's script; its failure is thrown as TBError.
    void _ExecuteScriptEvent(const PMString& eventName);
    // Every field cleansed; with `warn`, a warning when anything was.
    // `cleansed`: records not in the list were cleansed already, which the warning counts.
    void _CleanseFields(ITBRecordList* records, int16 warn, bool cleansed = false);
    // The records just read, in one walk: each cleansed (with the warning), dropped when every
    // field is blank, checked to have a field per definition and stamped as now, as
    // _CleanseFields, _PurgeEmptyRecords, _CheckFieldsAreConsistent and _TimeStampAsNow in turn.
    void _SettleDeliveredRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, bool cleansed);

    // ---- Snapshot ("Snapshot.dat"): the records, counters and local updates, so that a
    // project opens without reading its data source. Both raise TBError.
    void _WriteSnapshot();
    // After a save of the records: their row hashes kept beside the snapshot (TBStoredRowHashes).
    void _KeepRowHashesBesideSnapshot() const;
    // After a reopen, once the records' keys are built: what the row hashes kept beside the
    // snapshot read are for; the next synchronisation takes them (TBStoredRowHashes::Restore).
    void _NoteRowHashesKeptBesideSnapshot();
    void _TakeRowHashesKeptBesideSnapshot();
    // The snapshot to `file` (`path` names it in messages), replaced whole.
    void _WriteSnapshotTo(const IDFile& file, const PMString& path);
    // `fieldCount` is the number of the project's field definitions; `version` receives the
    // version read.
    void _ReadSnapshot(int32 fieldCount, int32& version);
    // The whole of one of the project's files, read at once; raises TBError when it is
    // missing, unreadable or too large for memory.
    std::vector<uint8> _ReadWholeFile(const IDFile& file, const PMString& path) const;
    // Version 6 is needed for local updates, data fields and contents over 65,535 characters.
    bool16 NeedSnapshot_V3() const;
    // The single-source layout to an open stream; 1 on success.
    int16 _WriteSnapshot_Internal(IPMStream* stream);
    // The combined layout: the source records once, then the rows naming them by position,
    // then the local updates. 1 on success.
    int16 _WriteSnapshot_Internal_Multi(IPMStream* stream);
    // Raises 0x5352C on any other version or a damaged file, 0x5350E when a record's fields
    // do not fit the definitions; the lists change only when the whole file was read.
    void _ReadSnapshot_Internal_Multi(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version);
    // `endsTheStream`: the snapshot is the whole stream, as in its file, so nothing may follow
    // it; an archive carries more after it.
    void _ReadSnapshot_Internal(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version,
                                bool16 endsTheStream = kTrue);

    // ---- Tabular local updates: cells of tabular fields edited in documents, per record.
    struct TBFieldUpdate {
        PMString fFieldName;
        PMString fCellKey;
        PMString fContent;
        bool16 fRemoved = kFalse;
    };
    struct TBRecordFieldUpdates {
        PMString fRecordKey;
        std::vector<TBFieldUpdate> fUpdates;
    };
    // Whoever takes the list may change it: the lookup index is made again at the next lookup.
    std::vector<TBRecordFieldUpdates>& GetTabularLocalUpdates()
    {
        fLocalUpdateIndex.fValid = false;
        return fLocalUpdates;
    }
    void FreeTabularLocalUpdate()
    {
        fLocalUpdateIndex.fValid = false;
        fLocalUpdates.clear();
    }
    // Writes the list, or appends the stream's entries to it.
    int16 ReadWriteLocalChanges(IPMStream* stream);

    // ---- View presets: files in the project's "Configurations" folder.
    PMString GetFullPathToPreset(const PMString& name) const override;
    // True when the panel's view matches every section the preset holds, or when the
    // comparison cannot be made; false at the first section that differs.
    bool16 CompareView(const UIDRef& panel, const PMString& presetName) override;
    // Parsed presets by name, each held once; flushed when a preset is saved.
    void ViewCache_Add(ITBXMLParser* parser, const PMString& name);
    // One reference for the caller, or nil.
    ITBXMLParser* ViewCache_Query(const PMString& name) const;
    void ViewCache_Flush();
    // The preset's `section` read into the scratch view's T and compared with the panel's.
    template <class T>
    bool16 _Compare(ITBXMLParser* preset, IPMUnknown* scratch, IPMUnknown* panel, const char* section);
    // The preset's `section` read into a new object of `partClass` and compared with the
    // view project's T (its text tags, its pagination options).
    template <class T>
    bool16 _CompareProjectPart(ITBXMLParser* preset, ITBProject* viewProject, ClassID partClass, const char* section);

    // ---- Parts of a project, as selected by the masks of _LoadAll and Save.
    enum eProjectParts : int32 {
        eRecords = 0x01,
        ePagination = 0x02,
        eFieldDefinitions = 0x04,
        eDatasource = 0x08,
        eTags = 0x10,
        eUserDataSourceData = 0x20,
        eDynamicData = 0x40,
        eFormattedContent = 0x100,
        eAllParts = 0xFFFF,
    };

    // ---- Loading and saving. Load reads every part (state 1 while loading, then 3, or 4
    // with the failure's code and message); the records come from the snapshot, or from the
    // data source when the snapshot cannot be used.
    int32 Load(PMString& error) override;
    bool16 LoadFromWorkspaceIfNeeded(int16 flag) override;
    // Through the new-view command, which reports its own failure.
    UIDRef CreateEmptyPanel(const PMString& name, bool16 loadDefaults, bool16 openPanel) override;
    // Every configuration part but not the records: state 2, or 4 with the failure.
    int32 LoadConfiguration(PMString& error);
    // Forgets the records; the project loads again on its next lookup.
    int32 Unload();
    // Reads the parts of `flags` (eProjectParts); raises TBError.
    void _LoadAll(int32 flags);
    // The older generation's "Info.pif" in the data folder (empty without a manager).
    IDFile GetPIFFile() const;
    // Reads "Info.pif" into the project: 0, kTBFileNotFoundErr when there is none,
    // kTBErrorLoadingProjectErr when it cannot be read whole (the project is then as it
    // was), kTBNotEnoughMemoryErr, kCancel when the user stopped its progress bar.
    int32 _ReadFromOldPIF();
    // The project block of "Info.pif" (version 2): revision, synchronise count, name and
    // synchronise time among texts nobody reads; the load state is 0 after reading.
    void ReadWritePre21(IPMStream* stream, ImplementationID implementation);
    // Converts a project of the older generation into the current files and deletes
    // "Info.pif"; nothing without one. Raises TBError, leaving the old file in place.
    void _ConvertPIF();
    // Writes the parts of `mask`; raises TBError. A save that replaces Fields.xml and the
    // snapshot together replaces both or neither, as far as its files go: a save cut short
    // between the two is finished by the next load or save (see TBProjectSaveJournal.cpp).
    void _SaveThese(int32 mask, int16 force);
    // The parts of _SaveThese after the field definitions; with `fieldsStaged` the new
    // Fields.xml waits to take its place with the snapshot.
    void _SaveTheseAfterFields(int32 mask, int16 force, bool fieldsStaged);
    // Where the new content of one of the project's files waits before it takes its place (beside
    // the file a link stands for, which is the one replaced).
    static std::filesystem::path StagedPathOf(const std::filesystem::path& file);
    // Threads that read a large snapshot's columns, each column from a stream of its own: 0 (the
    // default) for as many as the machine has cores and the snapshot has columns, 1 for none.
    // Another count is taken for snapshots of any size, so that a test compares the two reads.
    static void SetSnapshotColumnReaders(int32 readers);
    // The staged file of `selector` moved over the file; raises TBError when it cannot be.
    void _ReplaceByStagedFile(ITBProjectManager::eFileSelector selector) const;
    // Fields.xml and the snapshot, both staged, take their places together.
    void _ReplaceFieldsAndSnapshotTogether();
    // Finishes a save of both files that was cut short; raises TBError when it cannot.
    void _FinishInterruptedSave() const;
    // Removes what cut-short writes left of the project's files; in the shared folder of a
    // multi-user workspace only what no other machine can still be writing.
    void _RemoveStaleTemporaries() const;
    // A full refresh from the data source, raising its failure.
    void _LoadDataFromSource(eSynchronizeType type);
    // The same when the snapshot could not be used (`failure` says why): the file is kept
    // beside its place under a name of its own and the user told what the records lost;
    // when the refresh fails the file is put back and the failure raised.
    void _LoadDataFromSourceKeepingUnusableSnapshot(const TBError& failure);
    bool16 IsConfigurationEncrypted() const { return fConfigurationEncrypted; }

    // ---- Configuration encryption: while the flag is set every configuration file is
    // written encrypted with the configuration key.
    bool16 GetIsEncrypted(PMString* key) const override;
    // The key the configuration files of the named data source are encrypted with.
    static PMString ConfigurationKeyFor(const PMString& projectName);
    // With `saveNow` every configuration file and view preset is rewritten at once; false,
    // the old flag back, when that save failed or was cancelled.
    bool16 SetIsEncrypted(bool16 encrypt, bool16 saveNow) override;
    bool16 EncryptDecryptConfigurations(bool16 encrypt);
    void EncryptDecryptXMLFile(const IDFile& file, bool16 encrypt);
    // ---- Script encryption with a key the caller gives. Messages replace what `message`
    // held; with several problems it names the last one. Nothing to do is a success.
    bool16 LUAScriptEncryption(PMString& key, PMString& message, bool16& otherKeyFound) override;
    bool16 LUAScriptDecryption(PMString& key, PMString& message) override;
    bool16 ScriptFilesEncryptionLUA(PMString& key, PMString& message, bool16& otherKeyFound);
    bool16 ScriptFilesDecryptionLUA(PMString& key, PMString& message, bool16* wrongKey);
    bool16 FieldsEncryptionLUA(PMString& key, PMString& message, bool16& otherKeyFound);
    bool16 FieldsDecryptionLUA(PMString& key, PMString& message, bool16* wrongKey);
    // ---- Script files: the files below the project's "Scripts" folder, none whose name begins
    // with ".", sorted by relative path without regard to case, added to `files`; with an
    // extension only the names ending in "." and it, in any case. False when the folder
    // cannot be listed.
    IDFile GetScriptsFolder() const;
    bool16 GetScriptFiles(K2Vector<IDFile>& files, const PMString* extension) const override;
    // Their full paths; false also when there are none.
    bool16 GetScriptFiles(K2Vector<PMString>& paths, const PMString* extension) const override;
    // The Lua options of "Options.xml" in the "Data" folder, kept between questions until
    // SetNeedToRefreshOptions(true) (TBProjectScriptOptions.cpp).
    bool16 LUAGetOption(PMString& name, PMString& value) override;
    void SetNeedToRefreshOptions(bool16 refresh) override { fNeedToRefreshOptions = refresh; }
    // The Lua data options of the project object's script options; they live as long as it.
    TBLUADataOptions* GetLUADataOptions() override;
    // "Info.pif" of the "Data" folder, joined with the platform's separator; empty without a
    // project manager.
    PMString GetPIFPath() const;
    // The files of the subfolder `menuName` of "Scripts", one item each, named by the file
    // name without a ".lua" ending.
    void GetDynamicMenus(const PMString& menuName, K2Vector<PMString>& itemNames,
                         K2Vector<IDFile>& itemFiles) const override;

    // ---- Archives: the project's field definitions, records and formatted content as they
    // stood after a synchronise, in "Archive (<synchronise time>)" of its "Data" folder.
    // All raise TBError.
    // Writes the archive of the last synchronise; nothing for a project never synchronised.
    void _SaveArchiveIfNeeded();
    // Where _SaveArchiveIfNeeded writes; empty without a workspace.
    PMString GetArchivePath() const;
    // `path` only names the archive in messages.
    void _ArchiveToStream(const PMString& path, IPMStream* stream);
    // A new free-standing project holding the archive's data, with one reference.
    ITBProject* _QueryArchive(const PMString& path);
    // This project's field definitions and records replaced by the archive's; its counters
    // stay.
    void _ApplyArchive(const PMString& path);
    // The same from another project, with its record caches, tabular data and local updates.
    void _RestoreArchive(ITBProject* source);

    // ---- The companion publishing module, when installed, attaches its options and its
    // publisher to the project object. Without it every hook does nothing; each answers 0.
    bool16 IsMeridaneLoaded() const;
    // Publishes when the module's options ask for publishing on synchronise.
    ErrorCode DoPublishOnSynchronizeIfNeeded(const PMString& name);
    // Updates the publication when the module has it under `name`, else publishes anew.
    ErrorCode DoPublishToMeridane(const PMString& name);
    ErrorCode DoDeleteFromMeridane();
    // ---- View presets: view files directly in the "Configurations" folder, named by the
    // file name; and the view defaults "View.xml" in the "Data" folder.
    // The names of the presets (none beginning with "."), in composed form, added to `names`
    // and sorted with them without regard to case; 0x5350F when the folder is unusable.
    ErrorCode GetListOfPresets(K2Vector<PMString>& names) const override;
    // A name names a file of the presets folder: not empty, not beginning with ".", without
    // "/" or ":".
    static bool16 IsUsablePresetName(const PMString& name);
    // The presets folder, made when missing; empty when it cannot be.
    IDFile GetPresetsFolder() const;
    PMString GetPresetsFolderLocation() const override;
    // 0, 2 when the user kept an existing preset of that name, 0x53517 for an unusable
    // name, or the write's failure (the earlier file then stays).
    ErrorCode SaveViewPreset(const PMString& name, const UIDRef& view, PMString& errorText, int32 flags) override;
    bool16 DoesViewPresetExist(const PMString& name) const override;
    // 0, or 0x53518 when there is no such preset or it cannot be deleted.
    ErrorCode DeletePreset(const PMString& name, const UIDRef& view) override;
    ErrorCode LoadViewPreset(const PMString& name, const UIDRef& view, PMString& errorText, bool16 redraw) override;
    IDFile GetViewDefaultsFile() const;
    // Writes the view's columns, sort, grouping and filters as the defaults; the record
    // viewer's columns are read again at its next question.
    ErrorCode SaveViewDefaults(const UIDRef& view, PMString& errorText) override;
    ErrorCode LoadViewDefaults(const UIDRef& view, PMString& errorText) override;
    // The record viewer's columns: those of the defaults' "fields" section, then the fields
    // they do not name, visible. Built once until the defaults are saved again; nil without
    // defaults, and nil with the message in `errorText` for defaults that do not parse or
    // whose "fields" section is malformed. One reference for the caller.
    ITBDSVFieldViewList* QueryRecordViewerFieldViewList(PMString& errorText) override;

    // ---- View files (TBProjectSavedViews.cpp). The view forms answer every failure as its
    // code and message; the reference forms raise the internal error for a reference that is
    // not a view.
    ErrorCode SaveViewToStream(ITBDSV* view, PMString& errorText, IXMLOutStream* out, int32 flags) override;
    ErrorCode SaveViewToStream(const UIDRef& view, PMString& errorText, IXMLOutStream* out, int32 flags);
    ErrorCode SaveView(ITBDSV* view, const IDFile& file, PMString& errorText, int32 flags);
    ErrorCode SaveView(const UIDRef& view, const IDFile& file, PMString& errorText, int32 flags) override;
    // A view file or a package applies its view sections only: the project's sections (field
    // definitions, text tags, pagination) of a panel file, a package or the view defaults
    // leave the data source as it is.
    ErrorCode LoadView(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw) override;
    ErrorCode LoadBBView(ITBDSVUtils* viewUtils, ITBXMLParser* parser, PMString& errorText) override;
    enum eProjectSections { kViewSectionsOnly, kAskForProjectSections };
    // LoadView; with kAskForProjectSections, for a view file the user loads, the project's
    // sections too, once the user agreed to the changes they make, named in the question.
    ErrorCode LoadViewFile(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw,
                           eProjectSections projectSections);
    // The sections in their fixed order: field definitions merged into the view's project,
    // then grouping, columns, current filter, status filters and sort through the view's
    // adopting, the saved filters, text tags and pagination (saved at once); the project's
    // sections only as `projectSections` says, the question naming the file `fileName`.
    // Raises TBError.
    void _LoadView(ITBDSVUtils* viewUtils, ITBXMLParser* parser, const PMString& sourcePath, bool16 adoptByCommand,
                   eProjectSections projectSections, const PMString& fileName);
    // The section read into the scratch view's I and handed to the view; nothing when the
    // document lacks it. `beforeAdopt` runs between the two.
    template <class I, class BeforeAdopt>
    void _ReadAndAdopt(ITBXMLParser* parser, IPMUnknown* scratchView, ITBDSVUtils* viewUtils, const char* sectionName,
                       const PMString& sourcePath, bool16 adoptByCommand, BeforeAdopt&& beforeAdopt);
    template <class I>
    void _ReadAndAdopt(ITBXMLParser* parser, IPMUnknown* scratchView, ITBDSVUtils* viewUtils, const char* sectionName,
                       const PMString& sourcePath, bool16 adoptByCommand);
    int32 GetKeyFieldNames(K2Vector<PMString>& names) override;
    ErrorCode RemoveAllCustomFields() override;

    // ---- The project's name in XML (TBProjectNameXML.cpp).
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    ErrorCode LoadProjectNameFromXML(const IDFile& file, PMString& errorText) override;
    // Whether the parsed document has the root "tabrova" with an element `nodeName` (an empty
    // name asks for the root only).
    static bool16 CanReadTopLevelNode(ITBXMLParser* parser, const PMString& nodeName);
    // The project's field definitions from the document's "fielddefinitions"; raises TBError.
    void _ReadFieldDefinitions(ITBXMLParser* parser, const PMString& fileName);
    ErrorCode ProcessLoadConfigurationCommand(const UIDRef& view, const PMString& configurationName,
                                              PMString& errorText) override;

    // ---- Configuration files: one interface I of `object` to and from its XML file. All
    // raise TBError: 0x53518 a missing file, 0x53528 an unreadable one or a missing element,
    // 0x53517 an element that cannot be written, 0x5352B a file that cannot be written.
    // True when the file was stored encrypted.
    template <class I>
    bool16 _ReadXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector);
    // In a multi-user workspace, only a changed part or a missing file needs writing.
    template <class I>
    bool16 _ShouldWriteXML(ITBProjectManager::eFileSelector selector);
    // The file is replaced only when its content changes (or `force`), and then whole.
    template <class I>
    void _WriteXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector,
                   bool16 encrypt, bool16 force);
    // The first half of _WriteXML: the new content is written beside the file (StagedPathOf)
    // and true answered when it is to replace it; an unchanged file has nothing staged.
    template <class I>
    bool16 _StageXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector,
                     bool16 encrypt, bool16 force);
    // _ReadXML when the project carries I; a missing file leaves I as it is.
    template <class I>
    void _ReadOptionalXML(const char* nodeName, ITBProjectManager::eFileSelector selector);
    template <class I>
    void _SetXMLTimestampFromFile(IPMUnknown* object, ITBProjectManager::eFileSelector selector);
    template <class I>
    void _ReadInterfaceFromXML(ITBXMLParser* parser, IPMUnknown* object, const char* nodeName,
                               const PMString& fileName);
    template <class I>
    void _WriteInterfaceToXML(ITBXMLParser* parser, IPMUnknown* object, const char* nodeName);
    // The project's file of `selector`, parsed (one reference); raises as _ReadXML.
    ITBXMLParser* _QueryParsedXML(ITBProjectManager::eFileSelector selector, bool16 decrypt,
                                  bool16* wasEncrypted) const;
    // The same for any file, decrypted with the configuration key when `decrypt` is set.
    ITBXMLParser* _QueryParsedXMLFile(const IDFile& file, bool16 decrypt, bool16* wasEncrypted) const;
    bool16 _IsMultiUserWorkspace() const;

    // ---- The formatted content cache, "SnapshotFormatting.dat". Whether it is used at all
    // is decided once per process from the preference "CacheFormattedData".
    static bool16 ShouldCacheFormattedData();
    void _WriteFormattedContent();
    // `digests`, when given, receives the digests of the records written in the column form
    // (TBRecord::FormattedColumnDigests), taken as they are written.
    int16 _WriteFormattedContent_ToStream(IPMStream* stream, const PMString* path,
                                          TBSharedDigests* digests = nullptr);
    // The records' changes since the cache file was written whole, appended to it; false (the
    // file as it was) when the file or the records cannot take an append.
    bool _AppendFormattedChanges(const IDFile& file);
    // The blocks that follow the cache's entries, as written.
    std::vector<uint8> _FormattedContentTail();
    // True when the whole form fits the records (version, synchronise count, record count,
    // every field, nothing left over); the records change only then.
    bool16 _ReadFormattedContent();
    bool16 _ReadFormattedContent_Stream(ITBProject* project, IPMStream* stream);
    // The column form with changes after its version and the whole write's synchronise count;
    // `start` is the stream position of the cache's first byte; `namedTexts`: the texts aside
    // have their repeats named (TBColumnTexts.h); `columnForms`: each column tells its form
    // (TBRecord::FormattedEntries::ReadColumnForms).
    bool16 _ReadFormattedChanges(ITBProject* project, IPMStream* stream, int64 start, int32 wholeCount,
                                 bool namedTexts, bool columnForms = false);
    void RecreateFormattedContentForErroneousFields();
    // The field's table in the persisted cache, under every record that holds one.
    void RemovePersistentTabularData(const PMString& fieldKey);
    // Runs the project's "createformattedcontent.lua", which makes the content of tabular
    // custom fields, when it has one; its failure is shown to the user.
    void ExecuteLUAContentBuilderScript();
    // The numbers the pass read that do not fit their field's separators, each field told once.
    void TellNumbersThatMisfitTheirSeparators();
    // RecreateFormattedContent(1) leaving out the stored cells whose formatting is current.
    void RecreateFormattedContentKeepingCurrentCells();
    // Every record's time stamp becomes the whole part of its first field whose definition is
    // flagged as the record's time stamp; nothing changes without such a definition.
    static void UpdateUserSuppliedTimeStamp(ITBRecordList* records, ITBFieldDefinitionList* definitions);

    // ---- Configuration changed on disk (multi-user workspaces). Times are compared strictly.
    // Datasource.xml or Fields.xml newer than Snapshot.dat; false without a project manager.
    bool16 ConfigurationFilesNewerThanSnapshot() const;
    // The file newer than what was read from it; raise the internal error without the part.
    bool16 _FieldOptionsFileChangedSinceRead() const;
    bool16 _DataProviderConfigChangedSinceRead() const;
    // Fields.xml, Datasource.xml or Tags.xml changed since read, in a multi-user workspace
    // only; never raises.
    bool16 HasConfigurationFileChangedSinceLoad(ITBProjectManager::eFileSelector selector) const;
    bool16 HasConfigurationFileChangedSinceLoad(int32 selector) const override
    {
        return HasConfigurationFileChangedSinceLoad(static_cast<ITBProjectManager::eFileSelector>(selector));
    }
    PMString GetTagFilePath() const override;
    // Makes the snapshot at least as new as every configuration file written before it.
    void TouchSnapshotFile() const;
    // In a multi-user workspace whose Fields.xml or Datasource.xml changed since read: reads
    // the configuration again (not the records) and answers true.
    bool16 _ReloadConfigurationIfChanged();
    // The modification time of the project's file; 0 when there is none.
    uint64 ProjectFileTime(ITBProjectManager::eFileSelector selector) const;
    // The file's modification time in nanoseconds; 0 when it has none.
    static uint64 FileModificationTime(const IDFile& file);

    // The persistent block: name, revision, synchronise count and time; the load state is
    // 0 after reading. The records are not part of it.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    // Revision, synchronise count and time, also embedded in the snapshot file.
    void ReadWriteSnapshotInfo(IPMStream* stream, ImplementationID implementation);

private:
    void _ReadSnapshotRecords(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version,
                              bool16 endsTheStream);
    void _ReadCombinedSnapshotRecords(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version);
    // The records of a snapshot in the column form, into new rows of `store` (nil without
    // fields); throws `failed()` for a file that ends early or is laid out otherwise.
    // `namedTexts`: the columns give their texts as TBColumnTexts writes them.
    // `missingIndex` tells whether a record read has no index (-1).
    void _ReadSnapshotColumns(TBStreamBlockReader& reader, TBValueStore* store, int32 count, int32 fieldCount,
                              bool namedTexts, TBRefCountedList<ITBRecord>& read, bool& missingIndex,
                              const std::function<TBError()>& failed);
    // The change blocks of the column form with changes (TBStoredChanges.h) after its rows, up
    // to its commit field; `start` is the stream position of the snapshot's first byte. `read`
    // becomes the records of the last block, the counters its own.
    void _ReadSnapshotChanges(TBStreamBlockReader& reader, TBValueStore* store, int32 fieldCount, int64 start,
                              bool namedTexts, TBRefCountedList<ITBRecord>& read, bool& missingIndex,
                              const std::function<TBError()>& failed);
    // The records' changes since the snapshot file was written whole, appended to it; false
    // (the file as it was) when the file or the records cannot take an append.
    bool _AppendSnapshotChanges(const IDFile& file);
    void _DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated, uint32& deleted,
                        eSynchronizeType type, int16 flag);
    // The synchronisation of a combined project: its sources are gathered (each synchronised
    // first when it asks for it) and joined into the rows the project shows; the counters
    // compare the new rows with the old ones by key.
    // The end both drivers share: index, formatted content, counters and revision renewed,
    // everything saved. `keepCurrentCells` leaves the cells whose formatting is current as they
    // are (a synchronise whose field sets matched: the definitions are the project's own).
    // `indexKept`: the project's records stayed where they were under the same keys and the
    // new ones were appended, so the index takes on only those.
    void _FinishSynchronize(bool keepCurrentCells = false, bool indexKept = false);
    // The save a synchronise left to the purge that ends it, made now when the purge did not.
    void _SaveLeftToPurge();
    void _DoSynchronize_Combined(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                                 uint32& deleted, eSynchronizeType type, int16 flag);
    // Gathers the external sources into the lists, then stamps the records and gives them keys
    // over all sources; throws the gathering's failure (code 2 when cancelled in `bar`).
    void _LoadExternalData(ITBRecordList* records, ITBFieldDefinitionList* definitions, RangeProgressBar* bar);
    // The fields of the new source records flagged against the source records of the previous
    // load, found by identifier in the external data index and their fields by name.
public:
    void _CompareFields_Multi(ITBRecordList* newSources);
    // The new rows' statuses and the counters against the rows of before (found through the
    // record index, which still holds them); `missing` receives the rows no longer there.
    // `deleted` starts from 0 and leaves out rows already marked deleted; the others add up.
    void _CompareCombinedRecords_Multi(ITBRecordList* rows, ITBRecordList* projectRows, uint32& unchanged,
                                       uint32& newCount, uint32& updated, uint32& deleted,
                                       TBRefCountedList<ITBRecord>& missing);

private:
    // Reads the data source into the fresh lists, through the user-interface side of the
    // provider when the host runs and the kind allows; throws the read's failure.
    void _SnapshotUsingDataProvider(ITBRecordList* records, ITBFieldDefinitionList* definitions, int16 flag,
                                    eSynchronizeType& type);

    // The project's "Scripts" folder first, then the workspace's.
    bool16 FindEventScript(const PMString& eventName, const char* extension, IDFile& file) const;
    // Whether `script` came with a package and may not reach the system; the first time in a
    // run, the user is told which scripts of the data source run so and how to let them.
    bool IsConfinedPackagedScript(const IDFile& script) const;
    // The event's Lua `script` run without access to the system; as the utility service's runs.
    int16 RunConfinedEventScript(const IDFile& script, ITBUtils::Variables& variables, ITBRecord* record,
                                 ITBField* field, ITBProductGroupWrapper* wrapper, PMString& message);
    // The record of exactly `like`'s key in the index as it stands, current or not.
    ITBRecord* FindInIndex(const ITBRecord* like) const;
    // The last lookup is now `record` under `key`.
    void CacheLookup(const PMString& key, ITBRecord* record) const;

    // The given fields of the records from `first` up to `last`, in dependency order. A
    // custom field's program runs when `allCustomFields` is set, when its update type is 1, or
    // when it is 2 and `includeOnRequestFields` is set; otherwise its stored content is kept.
    // While the host starts up, a list with a field whose commands cannot run yet is built
    // whole at idle time instead; `dropPlainFieldsAtStartup` leaves out the fields that use no
    // embedded functions meanwhile. Afterwards the panels are rebuilt with `rebuildPanels`, and the parts `saveAfterwards`
    // saved when it is not 0 (the save's outcome is not the caller's concern). With
    // `keepCurrentCells`, stored cells whose formatting is current are left out (TBValueStore.h).
    void CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields, ITBRecord* const* first,
                                              ITBRecord* const* last, bool16 includeOnRequestFields = kTrue,
                                              bool16 allCustomFields = kTrue, bool16 rebuildPanels = kFalse,
                                              int32 saveAfterwards = 0, bool16 dropPlainFieldsAtStartup = kFalse,
                                              bool16 keepCurrentCells = kFalse);

    // The key of the session's security settings for this project's name.
    PMString ConfigurationKey() const;

    int32 fLoadState = 0;
    bool16 fConfigurationEncrypted = kFalse;
    PMString fName;
    PMString fSecondPersistedString;
    uint32 fRevisionNumber = 1;
    uint32 fSynchroniseCount = 0;
    GlobalTime fLastSynchroniseTime;
    SynchroniseCounts fLastSynchroniseCounts;
    bool fHasSynchronised = false;
    // Set by a synchronise whose purge follows: with records to purge, its save waits for the
    // purge's, which then writes everything once (fSaveLeftToPurge).
    bool fPurgeFollows = false;
    bool fSaveLeftToPurge = false;
    // Formatted-content caches written whole, so that a load from the source whose
    // synchronisation saved one does not write the same cache again.
    uint32 fFormattedContentWrites = 0;
    // What the snapshot file holds, for a save that appends only the changes; the commit
    // field of the last whole write in the column form (offsets from the snapshot's start).
    TBStoredChanges fSnapshotChanges;
    // The same for the formatted-content cache, with the digest of the blocks that follow its
    // entries (tabular data, external sources): an append is made only while they are the same.
    TBStoredChanges fCacheChanges;
    bool fCacheWrittenInColumns = false;
    int64 fCacheCommitAt = 0;
    int64 fCacheCommitted = 0;
    uint64 fCacheWrittenTail = 0;
    uint64 fCacheTail = 0;
    bool fSnapshotWrittenInColumns = false;
    // The file a snapshot is read from while it is, its columns read on threads from streams of
    // their own; empty for a snapshot in another stream (an archive's).
    std::filesystem::path fSnapshotReadFile;
    int64 fSnapshotCommitAt = 0;
    int64 fSnapshotCommitted = 0;
    TBSharedDigests fSnapshotWrittenDigests;  // of the records written, in order
    // The digests of the rows the last saves of the snapshot and of the cache took, for the
    // next saves to take again where the rows did not change.
    TBRowDigestMemo fSnapshotDigestMemo;
    TBRowDigestMemo fCacheDigestMemo;
    // Where the records lie, told by the snapshot's append for the cache's and the row hashes'
    // saves after it; known only within the save that told it (_SaveThese), where nothing
    // changes the records.
    TBRecordStoreRuns fRecordPlacesOfSave;
    // Emptied by a full build of the formatted content, filled by the builds that follow.
    K2Vector<PMString> fExternalDataSourcesUsed;
    K2Vector<PMString> fUpdatedFieldsQueue;
    // The lookups are const to their callers; the cache is theirs to change.
    mutable PMString fLastLookupKey;
    mutable ITBRecord* fLastLookupRecord = nullptr;  // one reference
    // The indexed records by their keys with white space left out: the hash of each record's key
    // so stripped beside its position in the index, in the order of the hashes (a look-up reads
    // the keys of the records of its hash alone); made at the first such look-up after the index
    // or a key changed, so that each look-up is one search rather than a walk over every key. A
    // table of the stripped keys' strings took over a hundred bytes a record, and every stored
    // record's key made a string of its own.
    mutable std::vector<std::pair<uint32, uint32>> fStrippedKeys;
    mutable bool fStrippedKeysMade = false;
    mutable uint64 fStrippedKeysKeyChanges = 0;
    mutable uint64 fStrippedKeysReorders = 0;  // the list's TBRecordList::CountReorders then
    // Reads the record list where it holds the records; one reference per record only where it
    // keeps a copy of its own (a list holding a null).
    TBRecordKeyIndex fRecordIndex;
    uint64 fIndexKeyChanges = 0;  // TBRecord::CountKeyChanges when BuildIndex built it
    // The list's count of changes (TBRecordList::CountReorders) when the index last knew it
    // to begin with its records.
    mutable uint64 fIndexReorders = 0;
    // The list's count of changes and its length when a pass found its records in ascending
    // index (NoteListInIndexOrder); a length of -1 when none did since.
    uint64 fInIndexOrderReorders = 0;
    int32 fInIndexOrderLength = -1;
    // The hashes of the rows the last delivery or synchronisation found the records to hold.
    TBDeliveredRowHashes fRowHashes;
    // What the snapshot file was when the records were last read from it, and the reopen's note
    // for the row hashes kept beside it, till a synchronisation takes them.
    TBStoredRowHashes::SnapshotStamp fSnapshotReadStamp;
    TBStoredRowHashes::Reopened fRowHashesKept;
    // A combined project's source records by the identifier built over their sources, one
    // reference each, sorted by it.
    using IndexEntry = std::pair<PMString, ITBRecord*>;
    std::vector<IndexEntry> fExternalDataIndex;
    // The positions in fExternalDataIndex by the hash of the identifier stripped of white
    // space, (hash, position) sorted; made at the first look-up that needs it, dropped with
    // every change of that index.
    mutable std::vector<std::pair<uint32, uint32>> fStrippedExternalKeys;
    mutable bool fStrippedExternalKeysMade = false;
    // Group path and values to their related records; one reference per list.
    std::unordered_map<std::u16string, ITBRecordList*> fRelatedRecords;
    std::vector<std::pair<PMString, ITBXMLParser*>> fViewCache;  // one reference per parser
    std::vector<TBRecordFieldUpdates> fLocalUpdates;
    // Where each record's entries and each cell's updates stand in fLocalUpdates, by a hash
    // of their keys (TBProjectDocumentUpdates.cpp). Made for the list's storage and length of
    // that time: a list replaced or grown from outside is indexed again.
    struct LocalUpdateIndex {
        bool fValid = false;
        const void* fData = nullptr;
        size_t fSize = 0;
        TBLocalUpdateIndex fPositions;
    };
    LocalUpdateIndex fLocalUpdateIndex;
    void IndexLocalUpdates();
    size_t FindLocalUpdateEntry(const PMString& recordKey);
    // The first update of the cell in list order, its place in `where` when asked.
    TBFieldUpdate* FindLocalUpdate(const PMString& recordKey, const PMString& fieldName, const PMString& cellKey,
                                   std::pair<size_t, size_t>* where = nullptr);
    // A combined project's rows by the source records behind them, in row order
    // (TBProjectRelatedRecords.cpp). Each row is held, so that no row made later can take a
    // listed one's address: the length and the first and last rows tell the index current.
    struct SourceRowIndex {
        bool fValid = false;
        bool fUsable = false;
        int32 fRowCount = 0;
        const ITBRecord* fFirstRow = nullptr;
        const ITBRecord* fLastRow = nullptr;
        TBRefCountedList<ITBRecord> fRows;
        std::unordered_map<const ITBRecord*, std::vector<ITBRecord*>> fBySource;
    };
    SourceRowIndex fSourceRowIndex;
    // The rows using `source`, in row order; nil when the rows cannot be indexed.
    const std::vector<ITBRecord*>* RowsUsing(ITBRecord* source, ITBRecordList* rows);
    struct TBTabularFieldPlacedState {
        int32 fCount = 0;
        int16 fStatus = 0;
    };
    // Field name to cell identity to state; a field's map stays once made, even empty.
    std::map<PMString, std::map<PMString, TBTabularFieldPlacedState>> fTabularPlacedStates;
    static PMString TabularCellIdentity(ITBRecord* record, ITBField* field, const PMString& cellKey);
    int32 fPendingViewUpdates = 0;
    bool16 fNeedToRefreshOptions = kFalse;
    bool16 fRecordViewerListBuilt = kFalse;
    ITBDSVFieldViewList* fRecordViewerList = nullptr;  // one reference
    TBTabularDataCacheMap fTransientTabularData;
    TBTabularDataCacheMap fPersistedTabularData;
    // By field position: the positions of the records holding each formatted content, made at
    // the first question about the field, for the length of the record list it was made from.
    struct FieldContentIndex {
        int32 fRecordCount = 0;
        std::unordered_map<PMString, K2Vector<int32>> fPositions;
    };
    mutable std::map<int32, FieldContentIndex> fFieldContentIndexes;
};
