#pragma once
// ITBProject on the project boss: so far a named data source in the session workspace with
// records kept in memory, and its script events. Loading, synchronising, views and field
// definitions come with the project core.

#include "ITBProject.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

#include <map>
#include <tuple>
#include <utility>

class IDFile;
class IPMStream;

class TBProject : public CPMUnknown<ITBProject> {
public:
    explicit TBProject(IPMUnknown* boss);
    ~TBProject() override;
    TBProject(const TBProject&) = delete;
    TBProject& operator=(const TBProject&) = delete;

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
    // Tables of tabular fields, kept in memory by key and field name; no table is
    // persisted with the project yet, so the transient cache is the only one.
    ITBTabularData* QueryCachedTabularData(const PMString& key, const PMString& fieldName) const override;
    ITBTabularData* QueryTransientTabularData(const PMString& key, const PMString& fieldName) const override;
    void CacheTabularData(const PMString& key, const PMString& fieldName, ITBTabularData* data) override;
    // Lets go of every cached table.
    void FlushTabularDataCache();
    // Only host scripts (".jsx") run so far; a Lua script of the event is not looked for.
    TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                               IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) override;

    // True when a ".jsx" file for the event exists, in the project's "Scripts" folder or
    // else in the workspace's; `file` then names it.
    bool16 GetScriptFile(const PMString& eventName, IDFile& file) const;

    void SetProjectName(const PMString& name);
    // Appends `record`, taking a reference (records are not saved with the project yet); the
    // boss's record list, when it has one, gets it as well.
    void AddRecord(ITBRecord* record);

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

    // The name; the records are rebuilt in memory.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    // The given fields of the records from `first` up to `last`, in dependency order.
    void CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields, ITBRecord* const* first,
                                              ITBRecord* const* last);

    PMString fName;
    TBRefCountedList<ITBRecord> fRecords;
    std::map<std::tuple<PMString, PMString, PMString>, int32> fTabularPlacedCounts;
    // One reference held on each table.
    std::map<std::pair<PMString, PMString>, ITBTabularData*> fTabularDataCache;
};
