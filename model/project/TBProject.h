#pragma once
// ITBProject on the project boss: a named data source in the session workspace, its load
// state and counters (kept with the boss), the sorted index of the records of the boss's
// record list with a one-entry lookup cache, the consistency checks and keys, and its
// script events.

#include "ITBProject.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "base/GlobalTime.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

class IDFile;
class IPMStream;

class TBProject : public CPMUnknown<ITBProject> {
public:
    explicit TBProject(IPMUnknown* boss);

    ~TBProject();

    PMString GetProjectName() const override { return fName; }
    // The workspace project manager's images folder of this project.
    PMString GetImageFolderLocation() const override;
    ITBRecord* FindRecord(const PMString& key) const override;
    ITBRecord* QueryRecord(const PMString& key) const override;
    ITBRecord* QueryRecordIgnoreWhiteSpace(const PMString& key) const override;
    // Placements of tabular cells are counted in memory per record key, field name and
    // tabular key.
    bool16 GetTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                       int16& status) const override;
    void AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                        int16 increment, int16 contentDiffers) override;
    // Only host scripts (".jsx") run so far; a Lua script of the event is not looked for.
    TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                               IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) override;

    // True when a ".jsx" file for the event exists, in the project's "Scripts" folder or
    // else in the workspace's; `file` then names it.
    bool16 GetScriptFile(const PMString& eventName, IDFile& file) const;

    void SetProjectName(const PMString& name);
    // Appends `record` to the boss's record list and rebuilds the index.
    void AddRecord(ITBRecord* record);

    // Load state: 0 not loaded, 1 loading, 3 loaded, 4 loading failed.
    void SetLoadState(int32 state) { fLoadState = state; }
    int32 GetLoadState() const { return fLoadState; }
    bool16 IsLoaded() const { return fLoadState == 3 ? kTrue : kFalse; }
    void SetRevisionNumber(uint32 revision);
    uint32 GetRevisionNumber() const { return fRevisionNumber; }
    void SetSynchroniseCount(uint32 count);
    uint32 GetSynchroniseCount() const { return fSynchroniseCount; }
    GlobalTime GetLastSynchroniseTime() const { return fLastSynchroniseTime; }
    void SetSynchroniseTimeAsNow();

    // ---- Record index. The index is current while it is as long as the record list;
    // whoever adds or removes records calls BuildIndex before the next lookup.
    void BuildIndex();
    ITBRecord* FindRecordIgnoreWhiteSpace(const PMString& key) const;
    // Numbers the records of `list` 0, 1, 2, ... in list order.
    void IndexRecords(ITBRecordList* list);
    void ReleaseIndex();
    void FlushProductCache() const;

    // ---- Consistency checks; each throws TBError.
    // 0x5351B naming at most 20 identifiers that occur more than once.
    void _CheckUniqueIdentifiers(ITBRecordList* records);
    // 0x5351C naming the first field name that repeats, case ignored.
    void _CheckFieldNamesAreUnique(ITBFieldDefinitionList* definitions);
    // 0x5350E describing the first record whose field count differs from the definitions'.
    void _CheckFieldsAreConsistent(ITBRecordList* records, ITBFieldDefinitionList* definitions);
    void BuildUniqueIdentifiers(ITBRecordList* records);
    // Key fields by name; rebuilds identifiers and index; 0, 0x5351B on colliding keys, or
    // the save's error (the project is then reloaded).
    int32 SetKeys(K2Vector<PMString>& names);
    // "||"-separated key field names. 0x53512 when a name is not a field (nothing changed);
    // on any other failure the previous keys are restored.
    int32 ChangeKeys(const PMString& keys);
    // A new record of status new, its key fields filled from the "||"-separated items;
    // nil when a record of that key exists. Borrowed: the record list holds it.
    ITBRecord* AddNewEmptyRecord(const PMString& keys);

    void AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list,
                        ITBRecordList* records) override;
    void RemoveCustomField(ITBFieldDefinition* definition, int16 flag) override;
    void CustomFieldsAddedOrRemoved() override;
    void RecreateFormattedContent(int16 flag) override;
    // The views adopt definitions by command on their own; nothing is kept here to adopt.
    void AdoptFieldDefinitionsToAllDSVs() override {}
    // Field definitions go to the project's "Fields.xml" when they changed or `force` is set,
    // dynamic data to "DynamicData.xml" when there are factories; the other parts of a
    // project are not stored yet.
    int32 Save(int32 selection, PMString& message, int16 force) override;
    // Computes the given fields of every record in dependency order; a custom field caught in
    // a circular dependency gets the cycle's description as its content and is marked in error.
    void CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields);
    // The same for the content-creation custom fields, limited to the given records.
    void RebuildContentCreationCustomFields(ITBRecord* const* first, ITBRecord* const* last) override;

    // The persistent block: name, revision, synchronise count and time; the load state is
    // 0 after reading. The records are not part of it.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    // Revision, synchronise count and time, also embedded in the snapshot file.
    void ReadWriteSnapshotInfo(IPMStream* stream, ImplementationID implementation);

private:
    // The last lookup is now `record` under `key`.
    void CacheLookup(const PMString& key, ITBRecord* record) const;

    // The given fields of the records from `first` up to `last`, in dependency order.
    void CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields, ITBRecord* const* first,
                                              ITBRecord* const* last);

    using IndexEntry = std::pair<PMString, ITBRecord*>;

    int32 fLoadState = 0;
    PMString fName;
    PMString fSecondPersistedString;
    uint32 fRevisionNumber = 1;
    uint32 fSynchroniseCount = 0;
    GlobalTime fLastSynchroniseTime;
    // The lookups are const to their callers; the cache is theirs to change.
    mutable PMString fLastLookupKey;
    mutable ITBRecord* fLastLookupRecord = nullptr;  // one reference
    std::vector<IndexEntry> fRecordIndex;    // one reference per record, sorted by key
    std::map<std::tuple<PMString, PMString, PMString>, int32> fTabularPlacedCounts;
};
