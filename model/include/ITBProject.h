#pragma once
// A data source (project) open in the workspace: a host object carrying its records, its
// field definitions and its provider.
//
// Only what the subsystems built so far call is declared; the project subsystem gives
// the project the rest of its operations.

#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "TBID.h"
#include "TBError.h"
#include "TBRefCountedList.h"
#include "base/GlobalTime.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <utility>
#include <vector>

class IDFile;
class IDocument;
class IPMStream;
class ITBDSV;
class ITBDSVFieldViewList;
class ITBDSVUtils;
class ITBXMLClassMapper;
class ITBXMLParser;
class IXMLOutStream;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBRecordList;
class ITBTabularData;
class TBLUADataOptions;

class ITBProject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECT;

    // The kind of a synchronisation with the data source.
    enum eSynchronizeType : int32 {
        eNormal = 0,
        eForceRefresh = 1,
        eReplace = 2,
        eSilent = 3,
    };
    // The kind of a logged event, passed on unchanged to the data provider.
    enum eEventType : int32 {
        eInformation = 0,
        ePictureNotFound = 1,
    };

    // The project's (data source's) name.
    virtual PMString GetProjectName() const = 0;
    // Whether the project's data has been loaded (not while loading, nor after a failed load).
    virtual bool16 IsLoaded() const = 0;
    // Loads the project through the load-project command when it is not loaded yet (`flag`
    // is passed on by callers and not used); whether it is loaded afterwards.
    virtual bool16 LoadFromWorkspaceIfNeeded(int16 /*flag*/) { return IsLoaded(); }
    // The path of the project's image folder (its "Images" folder in the workspace), whether
    // it exists or not; empty when there is no project manager to say where it lies.
    virtual PMString GetImageFolderLocation() const { return PMString(); }
    // When the project was last synchronised: the host's date text, ",", the host's time text.
    virtual PMString GetLastSynchroniseTimeAsString() const { return PMString(); }
    // The record with exactly this key, or nil (borrowed: the project keeps it).
    virtual ITBRecord* FindRecord(const PMString& key) const = 0;
    // Runs the project's script for the event `eventName`, when it has one, with whichever
    // context arguments are not nil. A script's failure comes back as the error's code and
    // message (code 0: none); nothing is thrown.
    virtual TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                                       IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) = 0;
    // The record FindRecord finds for the key, with a reference for the caller; nil when none.
    virtual ITBRecord* QueryRecord(const PMString& key) const = 0;
    // The same with leading and trailing white space left out of both keys.
    virtual ITBRecord* QueryRecordIgnoreWhiteSpace(const PMString& key) const = 0;
    // Whether the cell or row of the tabular field named by `tabularKey` is placed in a
    // document; `status` then receives the last status counted with it.
    virtual bool16 GetTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                               int16& status) const = 0;
    // The records that share `record`'s group-path values for the tabular field `field`, in a
    // list the project keeps; nil with `error` set when the criteria cannot be built. A
    // project that does not group tabular fields has none to give.
    virtual ITBRecordList* GetRelatedRecords(ITBRecord* /*record*/, ITBField* /*field*/, PMString& error)
    {
        error = PMString("Group paths of tabular fields are not supported by this project.");
        return nullptr;
    }
    // Forgets the related records found so far; true.
    virtual bool16 ClearRelatedRecordsCache() { return kTrue; }
    // Whether the project joins records of several data sources into its rows.
    virtual bool16 IsCombined() const { return kFalse; }
    // A combined project indexes its source records by identifier.
    virtual void BuildExternalDataIndex(ITBRecordList* /*sourceRecords*/) {}
    // The row that holds `record` as a source and shows a real field `fieldName`; outside a
    // combined project the record itself. Borrowed, or nil.
    virtual ITBRecord* FindProxyRecordContainingActualRecord(ITBRecord* record, const PMString& /*fieldName*/)
    {
        return record;
    }
    // The record that provides `fieldName` beside `record`: a source record of the row that
    // holds it, or the record itself outside a combined project. Borrowed, or nil.
    virtual ITBRecord* FindRecordForSiblingField(ITBRecord* record, const PMString& /*fieldName*/) { return record; }
    // The tables of tabular fields, by record key (or group-path key) and field name: the
    // persisted tables first, then the transient cache; one reference for the caller, nil
    // when none. A project without caches has none to give, and its fields build anew.
    virtual ITBTabularData* QueryCachedTabularData(const PMString& /*key*/, const PMString& /*fieldName*/) const
    {
        return nullptr;
    }
    // The same in the transient cache only.
    virtual ITBTabularData* QueryTransientTabularData(const PMString& /*key*/, const PMString& /*fieldName*/) const
    {
        return nullptr;
    }
    // Keeps the table in the transient cache (the cache holds its own reference).
    virtual void CacheTabularData(const PMString& /*key*/, const PMString& /*fieldName*/, ITBTabularData* /*data*/) {}
    // Keeps one table in the persisted cache under every key given (a group's records).
    // A project without a persisted cache keeps nothing: its fields build their tables anew.
    virtual void CachePersistentTabularData(const PMString& /*fieldName*/, const K2Vector<PMString>& /*keys*/,
                                            ITBTabularData* /*data*/)
    {
    }
    // The number of record keys in the persisted cache.
    virtual int32 CountPersistedTabularData() const { return 0; }
    // Drops the field's persisted table under each key given.
    virtual void PurgePersistedTabularOf(const PMString& /*fieldName*/, const K2Vector<PMString>& /*keys*/) {}
    // The persisted cache to or from its block of the formatted content cache: 1, or 0 when
    // a block read is damaged. A project without the cache cannot take part in that file.
    virtual int16 ReadWritePersistedTabularData(IPMStream* /*stream*/) { return 0; }
    // The list of external data sources used to or from its block; true.
    virtual bool16 ReadWriteExternalDataSourcesUsed(IPMStream* /*stream*/) { return kFalse; }
    // The positions in the record list, in list order, of the records whose field at
    // `fieldIndex` had the formatted content `content` when the project indexed that field; the
    // index is kept until records come or go or the cached tables are dropped (a
    // synchronisation ends). Callers check each record they are given. kFalse when the project
    // keeps no such index: the caller walks the records.
    virtual bool16 FindRecordPositionsByField(int32 /*fieldIndex*/, const PMString& /*content*/,
                                              K2Vector<int32>& /*positions*/) const
    {
        return kFalse;
    }
    // The positions in the record list of the records whose unique identifier is exactly
    // `key`, from the project's index of keys while it holds the list's records with their
    // keys as indexed, each key once. kFalse when the index cannot tell: the caller walks the
    // records.
    virtual bool16 FindRecordPositionsByKey(const PMString& /*key*/, K2Vector<int32>& /*positions*/) const
    {
        return kFalse;
    }
    // The content the document gave the cell of a tabular field named by `command`, kept
    // until the data source takes it; `flag` 0 marks a change made by the user, 1 an update
    // that was removed since (its content kept). Local
    // updates come from picking content up from documents: a project that keeps none has
    // none to give.
    virtual bool16 GetLocalUpdateContent(ITBRecord* /*record*/, ITBField* /*field*/, const PMString& /*command*/,
                                         PMString& /*content*/, int16& /*flag*/) const
    {
        return kFalse;
    }
    // Content written back from documents. The names of fields written in one run queue up
    // (each once) until the run flushes them: their formatted content is rebuilt then, once.
    // A project that keeps no records has nothing to queue or rebuild.
    virtual void AddFieldToUpdatedQueue(const PMString& /*fieldName*/) {}
    virtual void ClearUpdatedFieldsQueue() {}
    // Rebuilds the formatted content of the fields computed from the queued ones in every
    // record (TheseFieldsHaveBeenUpdated with the flags as given): `allCustomFields` first
    // frees the persisted tabular cache, `rebuildPanels` has the panels rebuilt, a non-zero
    // `saveAfterwards` saves those parts of the project once the rebuild is done. The queue
    // stays as it is.
    virtual void FlushUpdatedFieldContentQueue(int16 /*allCustomFields*/, int16 /*rebuildPanels*/,
                                               int32 /*saveAfterwards*/)
    {
    }
    // A tabular cell's content edited in a document, kept as a local update of the cell
    // named by `command` (replacing an earlier one of that cell) until the data source
    // takes it; Remove marks a cell's local update removed.
    virtual void RegisterTabularLocalUpdate(ITBRecord* /*record*/, ITBField* /*field*/, const PMString& /*command*/,
                                            const PMString& /*text*/)
    {
    }
    virtual void RemoveTabularLocalUpdate(ITBRecord* /*record*/, ITBField* /*field*/, const PMString& /*command*/) {}
    // Drops the cached table of the tabular field for the record (by the record's key, or by
    // its group-path key when the field's tabular options name a group path).
    virtual void RemoveTemporaryTabularData(ITBRecord* /*record*/, ITBField* /*field*/) {}
    // Counts one placement (increment not 0) or one removal (0) of that cell or row, keeping
    // `contentDiffers` as its status.
    virtual void AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                                int16 increment, int16 contentDiffers) = 0;
    // Replaces the status of a cell or row that is counted; one not counted stays uncounted.
    virtual void SetTabularFieldStatus(ITBRecord* /*record*/, ITBField* /*field*/, const PMString& /*tabularKey*/,
                                       int16 /*status*/)
    {
    }
    // Forgets every placed cell and row: nothing of the project counts as placed any more.
    // A project that counts no cells has nothing to forget.
    virtual void FreeTabularFieldPlacedStatus() {}

    // Definitions: the project's list is its boss's ITBFieldDefinitionList, its records its
    // boss's ITBRecordList. Appends a copy of the custom field's definition to `list`, at
    // the end, and a field for it to every record of `records`; 0, or 1 when no definition
    // can be made.
    virtual int32 AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list,
                                 ITBRecordList* records) = 0;
    // Adds a copy of the custom field's definition to the project's own lists, then computes
    // its content, saves the project and lets its views show it: 0; 1 when the lists are
    // missing or a field of that name exists (nothing changes); otherwise the follow-up's
    // code, and the project is as it was loaded (a failed save reloads it without the field).
    virtual int32 AddCustomField(ITBFieldDefinition* definition) = 0;
    // Removes that very definition from the project's list and its field from every
    // record; with `notify`, the custom fields are computed again and the project saved.
    // 0, or 1 when the definition is not the project's.
    virtual int32 RemoveCustomField(ITBFieldDefinition* definition, int16 notify) = 0;
    // The follow-up once custom fields were added or removed: their content is computed, a
    // loaded project is saved and its views take the new definitions. 0, or the failure's
    // code (a failed save reloads the project from its files).
    virtual int32 CustomFieldsAddedOrRemoved() = 0;
    // Recomputes the formatted content of every field of every record.
    virtual void RecreateFormattedContent(int16 flag) = 0;
    // Makes the project's data source views take the current field definitions; 0, or 1
    // without the project's utilities or the project manager.
    virtual int32 AdoptFieldDefinitionsToAllDSVs() = 0;
    // Recomputes the content-creation custom fields of the records from `first` up to (not
    // including) `last`. A project without such fields has nothing to recompute.
    virtual void RebuildContentCreationCustomFields(ITBRecord* const* /*first*/, ITBRecord* const* /*last*/) {}
    // The other data sources that the fields' programs read during the last full build of
    // the project's formatted content, then those tabular fields are drawn from (each name
    // once): they replace what `names` held.
    virtual void GetExternalDataSourcesUsed(K2Vector<PMString>& /*names*/) const {}
    // Reads the data source again and reconciles the project with it; 0, or the failure's
    // code with its message in `error`. The counters receive what changed.
    virtual int32 DoSynchronize(int16& fieldsChanged, uint32& unchanged, uint32& newCount, uint32& updated,
                                uint32& deleted, PMString& error, eSynchronizeType type, int16 flag)
    {
        (void)fieldsChanged, (void)unchanged, (void)newCount, (void)updated, (void)deleted, (void)type, (void)flag;
        error = PMString("This data source cannot be synchronised.", PMString::kDontTranslateDuringCall);
        return kTBUnexpectedErr;
    }
    // What the last synchronisation since the project was opened did to its records.
    struct SynchroniseCounts {
        uint32 fUnchanged = 0;
        uint32 fNew = 0;
        uint32 fUpdated = 0;
        uint32 fDeleted = 0;
    };
    // The counts of the last synchronisation that succeeded (all 0 before the first, and after
    // a first load or a refresh, which compare nothing); false while no synchronisation that
    // compares the records has succeeded since the project was opened.
    virtual bool16 GetLastSynchroniseCounts(SynchroniseCounts& /*counts*/) const { return kFalse; }
    // Removes the records marked deleted and saves the records; 0, or the failure's code with
    // its message in `error`.
    virtual int32 PurgeDeleted(PMString& error)
    {
        error = PMString("This data source cannot be purged.", PMString::kDontTranslateDuringCall);
        return kTBUnexpectedErr;
    }
    // Writes `content` into the field as the user would (the field is marked updated by the
    // user and its cached table dropped); true, also when the content was the same already.
    // False, nothing changed, for a key field or a custom field that computes its content.
    // A project without records has no field to write.
    virtual bool16 UpdateFieldContent(ITBRecord* /*record*/, ITBField* /*field*/, const PMString& /*content*/)
    {
        return kFalse;
    }
    // Renames a custom field in the definitions and in every view of the project, then saves
    // the definitions: 0, 1 when it is not a custom field or the new name is taken (nothing
    // changed), or the save's code.
    virtual int32 RenameCustomField(PMString& /*oldName*/, PMString& /*newName*/) { return 1; }
    // In a multi-user workspace, whether the configuration file of `selector`
    // (ITBProjectManager::eFileSelector: the fields, data source or text tags file) changed
    // on disk after the project read it; always false elsewhere.
    virtual bool16 HasConfigurationFileChangedSinceLoad(int32 /*selector*/) const { return kFalse; }
    // Hands the view updates gathered for the project to each of its views, once, and
    // forgets the related records found so far.
    virtual void FlushPendingUpdates() {}
    virtual bool16 ShouldHilightSelection() const { return kFalse; }
    // Removes those of the records that are marked deleted, with their persisted tables,
    // saves the records, runs "PostPurgeDeleted" and has the views rebuilt. Failures are
    // shown to the user. A project without records has none to purge.
    virtual void PurgeDeletedRecords(TBRefCountedList<ITBRecord>& /*records*/) {}
    // The records a view shows when it has no record set of its own: one reference, or nil.
    virtual ITBRecordList* QueryDisplayRecords() const { return nullptr; }
    // ---- Saved views. A preset is a view file named by the preset's name in the project's
    // "Configurations" folder; the view defaults are "View.xml" in its "Data" folder.
    // Writes the view's sections of `flags` as the preset: 0, 2 when the user keeps an
    // existing preset of that name, 0x53517 for a name that cannot name a file there, or the
    // write's failure (the earlier file then stays). A project without a folder keeps none.
    virtual ErrorCode SaveViewPreset(const PMString& /*name*/, const UIDRef& /*view*/, PMString& /*errorText*/,
                                     int32 /*flags*/)
    {
        return kTBInvalidDirectoryErr;
    }
    virtual bool16 DoesViewPresetExist(const PMString& /*name*/) const { return kFalse; }
    // The preset's sections applied to the view, which then shows the project's records anew.
    virtual ErrorCode LoadViewPreset(const PMString& /*name*/, const UIDRef& /*view*/, PMString& /*errorText*/,
                                     bool16 /*redraw*/)
    {
        return kTBFileNotFoundErr;
    }
    virtual ErrorCode DeletePreset(const PMString& /*name*/, const UIDRef& /*view*/) { return kTBFileNotFoundErr; }
    // The view defaults ("View.xml") applied to the view as a preset is.
    virtual ErrorCode LoadViewDefaults(const UIDRef& /*view*/, PMString& /*errorText*/) { return kTBFileNotFoundErr; }
    // The presets' names added to `names` and sorted with them without regard to case.
    virtual ErrorCode GetListOfPresets(K2Vector<PMString>& /*names*/) const { return kTBInvalidDirectoryErr; }
    // The presets folder as a path in the host's style, made when missing; empty for a project
    // that keeps no presets or whose folder cannot be made.
    virtual PMString GetPresetsFolderLocation() const { return PMString(); }
    // True when the view matches every section the named preset holds, or when the comparison
    // cannot be made; false at the first section that differs. A project keeping no presets
    // matches none.
    virtual bool16 CompareView(const UIDRef& /*view*/, const PMString& /*presetName*/) { return kFalse; }
    // A view file: the XML declaration, the root "tabrova", "datasource" (the project's name)
    // and the sections of `flags` (0x1 "fields", 0x2 "sort", 0x4 "group", 0x8
    // "currentfilter", 0x10 "advancedfilter", 0x20 "filters", 0x40 "fielddefinitions", 0x100
    // "texttags", 0x400 "pagination"; other bits select nothing). The file is replaced only
    // by a whole document. 0, or the failure's code with its message in `errorText`.
    virtual ErrorCode SaveView(const UIDRef& /*view*/, const IDFile& /*file*/, PMString& errorText, int32 /*flags*/)
    {
        errorText = PMString("This data source keeps no view files.", PMString::kDontTranslateDuringCall);
        return kTBMessageErr;
    }
    // The same sections into a caller's stream, which has its declaration written already.
    virtual ErrorCode SaveViewToStream(ITBDSV* /*view*/, PMString& errorText, IXMLOutStream* /*out*/,
                                       int32 /*flags*/)
    {
        errorText = PMString("This data source keeps no view files.", PMString::kDontTranslateDuringCall);
        return kTBMessageErr;
    }
    // Applies a view file's sections to the view, fitted to it, as one undoable step, then
    // shows the records anew. A file of another data source adds and changes custom fields
    // but removes none. 0, 0x53518 for a missing file (the view unchanged), 0x53528 for one
    // that does not parse; sections applied before a failure stay applied.
    virtual ErrorCode LoadView(const UIDRef& /*view*/, const IDFile& /*file*/, PMString& /*errorText*/,
                               bool16 /*redraw*/)
    {
        return kTBFileNotFoundErr;
    }
    // The same for a document parsed already, straight into the view's parts, without
    // commands and without showing the records anew.
    virtual ErrorCode LoadBBView(ITBDSVUtils* /*viewUtils*/, ITBXMLParser* /*parser*/, PMString& errorText)
    {
        errorText = PMString("This data source keeps no view files.", PMString::kDontTranslateDuringCall);
        return kTBMessageErr;
    }
    // Applies the named preset to the view as one host command; a failure is shown to the
    // user and its message copied into `errorText`. 1 when the command cannot be made.
    virtual ErrorCode ProcessLoadConfigurationCommand(const UIDRef& /*view*/, const PMString& /*name*/,
                                                      PMString& /*errorText*/)
    {
        return kFailure;
    }
    // The project's own XML element: its name as the attribute "name".
    virtual void ReadWriteXML(ITBXMLClassMapper* /*mapper*/) {}
    // The project takes the name a view file's "datasource" element holds; 0, or the
    // failure's code (0x53518, 0x53528; an encrypted file is refused) with its text.
    virtual ErrorCode LoadProjectNameFromXML(const IDFile& /*file*/, PMString& errorText)
    {
        errorText = PMString("This data source reads no view files.", PMString::kDontTranslateDuringCall);
        return kTBMessageErr;
    }
    // The names of the key fields in field order, replacing `names`; how many.
    virtual int32 GetKeyFieldNames(K2Vector<PMString>& names)
    {
        names.clear();
        return 0;
    }
    // Removes every custom field; 0, or 2 without field definitions.
    virtual ErrorCode RemoveAllCustomFields() { return 2; }
    // The project's Lua option `name` from its "Options.xml" ("Data" folder); false, `value`
    // empty, without the file or the option.
    virtual bool16 LUAGetOption(PMString& /*name*/, PMString& value)
    {
        value.clear();
        return kFalse;
    }
    // The option file was rewritten: the next question reads it again.
    virtual void SetNeedToRefreshOptions(bool16 /*refresh*/) {}
    // The record of the first index entry whose key is not less than `key`; nil past the end.
    virtual ITBRecord* FindLowerBound(const PMString& /*key*/) const { return nullptr; }
    // Writes the parts of the project that `selection` names (4 field definitions, 0x40
    // dynamic data, ...); 0 when saved, else the error's code with its text in `message`.
    virtual int32 Save(int32 selection, PMString& message, int16 force) = 0;
    // Reloads every part from the project's files: 0, or the failure's code with `error` filled.
    virtual int32 Load(PMString& error)
    {
        error = PMString("This data source cannot be loaded again.");
        return kTBInternalErr;
    }
    // Records added one by one (pickups): a new record of status inserted, its key fields
    // filled from the "||"-separated items; nil when a record of that key exists or the
    // project cannot make records. Borrowed: the record list holds it.
    virtual ITBRecord* AddNewEmptyRecord(const PMString& /*keys*/) { return nullptr; }
    // After records came: the records' identifiers, then the index of the record list.
    virtual void BuildUniqueIdentifiers(ITBRecordList* /*records*/) {}
    virtual void BuildIndex() {}
    // Computes the custom fields over every record (see TBProject).
    virtual void CreateFormattedContentForCustomFields(int16 /*includeOnRequestFields*/, int16 /*allCustomFields*/,
                                                       int16 /*rebuildPanels*/, int32 /*saveAfterwards*/)
    {
    }
    // Whether the configuration files are kept encrypted; `key`, when given, receives the
    // configuration key.
    // A project without configuration files keeps none encrypted and cannot be asked to.
    virtual bool16 GetIsEncrypted(PMString* /*key*/) const { return kFalse; }
    // Keeps them encrypted or not; with `saveNow` rewrites them at once (false when that failed).
    virtual bool16 SetIsEncrypted(bool16 /*encrypt*/, bool16 /*saveNow*/) { return kFalse; }
    // Encrypts every Lua file of the "Scripts" folder and the script texts of every field
    // definition with a key the caller gives (not stored); false, with the reason in
    // `message`, when something could not be encrypted. `otherKeyFound` tells that a file or
    // text was already encrypted with another key (`message` names it).
    virtual bool16 LUAScriptEncryption(PMString& /*key*/, PMString& /*message*/, bool16& /*otherKeyFound*/)
    {
        return kFalse;
    }
    // The reverse; false, with the reason in `message`, when something could not be opened.
    virtual bool16 LUAScriptDecryption(PMString& /*key*/, PMString& /*message*/) { return kFalse; }
    // Closes the project and deletes its folder from the workspace; 0, or the failure's code
    // with its message in `error` (the closing's own, or the deletion's).
    virtual int32 Delete(PMString& error)
    {
        error = PMString("This data source cannot be deleted.", PMString::kDontTranslateDuringCall);
        return kTBUnexpectedErr;
    }
    // The file that keeps `record`'s assets in the project's "Assets" folder, named after
    // the record's identifier; it need not exist. 0, or the internal error with its text.
    virtual int32 GetRecordsAssetFile(ITBRecord* /*record*/, IDFile& /*file*/, PMString& error)
    {
        error = PMString("This data source keeps no assets.", PMString::kDontTranslateDuringCall);
        return kTBUnexpectedErr;
    }
    // Every record's has-geometry flag tells whether its asset file exists (the views are
    // redrawn for each record whose flag changed), then the project is saved; 0, 2 when the
    // user cancelled, kTBInternalErr without the services it needs.
    virtual int32 SynchronizeAssets() { return kTBInternalErr; }
    // Runs the project's host script (".jsx" only) for the pagination event `eventName` with
    // the step's index, count and message; `found` tells whether there was one. A script's
    // failure comes back as the error's code and message (code 0: none); nothing is thrown.
    // A data source without scripts finds none.
    virtual TBError ExecutePaginationScriptEvent(const PMString& /*eventName*/, int32 /*stepIndex*/,
                                                 int32 /*stepCount*/, const PMString& /*stepMessage*/, bool16& found)
    {
        found = kFalse;
        return TBError(kSuccess);
    }
    // How many of the project's records have a placed field whose content differs from the
    // document's (the state the last check against a document left); 0 without records.
    virtual int32 CountRecordsDifferentToDocument() const = 0;
    // How many of the records carry `status`; 0 without a record list.
    virtual int32 CountRecords(ITBRecord::eSynchroniseStatus /*status*/) const { return 0; }
    // How many records have a field placed on a document.
    virtual int32 CountRecordsOnDocument() const { return 0; }
    // Whether the project has a script file (".jsx" or ".lua") for the script event.
    virtual bool16 HasScriptEventFile(const PMString& /*eventName*/) const { return kFalse; }
    // Writes the view's columns, sort, grouping and filters as the project's default view
    // ("View.xml"); 1 when the view cannot be reached, else the save's code.
    virtual ErrorCode SaveViewDefaults(const UIDRef& /*view*/, PMString& /*errorText*/) { return kFailure; }
    // The record viewer's columns, in the order the record panel shows a record's fields; nil
    // (the record's own field order then) without view defaults. One reference for the caller.
    virtual ITBDSVFieldViewList* QueryRecordViewerFieldViewList(PMString& /*errorText*/) { return nullptr; }
    // The files of the subfolder `menuName` of the project's "Scripts" folder (sub-folders and
    // names starting with "." left out), each named by its file name less a ".lua" ending.
    virtual void GetDynamicMenus(const PMString& /*menuName*/, K2Vector<PMString>& /*itemNames*/,
                                 K2Vector<IDFile>& /*itemFiles*/) const
    {
    }
    // A new data source view of the project named `name`, made by the new-view command
    // (`loadDefaults` and `openPanel` handed to it); the null reference when it was not made.
    virtual UIDRef CreateEmptyPanel(const PMString& /*name*/, bool16 /*loadDefaults*/, bool16 /*openPanel*/)
    {
        return UIDRef::gNull;
    }
    // The content of the listed custom fields made again over every record, with the flags
    // of the form above.
    virtual void CreateFormattedContentForCustomFields(TBRefCountedList<ITBFieldDefinition>& /*fields*/,
                                                       int16 /*includeOnRequestFields*/, int16 /*allCustomFields*/,
                                                       int16 /*rebuildPanels*/, int32 /*saveAfterwards*/)
    {
    }
    // The full path of the project's text tags file (in its workspace folder; it need not
    // exist); empty without the project manager.
    virtual PMString GetTagFilePath() const { return PMString(); }
    // ---- The project's state, folders and questions about it.
    // 0 not loaded, 1 loading, 2 configuration only, 3 loaded, 4 loading failed.
    virtual int32 GetLoadState() const = 0;
    virtual uint32 GetRevisionNumber() const = 0;
    virtual uint32 GetSynchroniseCount() const = 0;
    virtual GlobalTime GetLastSynchroniseTime() const = 0;
    // The project's own name part: the sub-project's name of a pathed name, else the name;
    // empty without the project manager.
    virtual PMString GetProjectNamePart() const = 0;
    // The paths of the project's "Assets" and "Data" folders, and of the "Data" folder of the
    // machine's local cache in a multi-user workspace (the project's "Data" folder elsewhere);
    // empty without the project manager. The folders need not exist.
    virtual PMString GetAssetFolderLocation() const = 0;
    virtual PMString GetDataFolderLocation() const = 0;
    virtual PMString GetLocalDataFolderLocation() const = 0;
    // The file of the preset of that name in the presets folder (it need not exist); empty
    // without the project manager.
    virtual PMString GetFullPathToPreset(const PMString& name) const = 0;
    // How many fields the first record has (0 without records), and the characters of every
    // field's raw and of its formatted content over the records.
    virtual int32 GetFirstRecordNumberOfFields() const = 0;
    virtual int64 GetUnformattedContentCount() const = 0;
    virtual int64 GetFormattedContentCount() const = 0;
    // Appends the names of the project's data source views, in view order; throws the internal
    // error without the project's utilities.
    virtual void GetDSVNames(K2Vector<PMString>& names) const = 0;
    // The data provider's display name; throws the internal error without a provider.
    virtual void GetProviderName(PMString& name) const = 0;
    // Appends the names of the fields caught in circular dependencies, as the ordering of the
    // field definitions reports them; none when the definitions can be ordered.
    virtual void GetFieldsBasedOnDependencies(K2Vector<PMString>& names) const = 0;
    // Appends one (record identifier, field name) pair per table held in the persisted and in
    // the transient cache of tabular fields, records in ascending order; how many.
    virtual int32 GetTabularDataPersistedCache(std::vector<std::pair<PMString, PMString>>& pairs) const = 0;
    virtual int32 GetTabularDataTransientCache(std::vector<std::pair<PMString, PMString>>& pairs) const = 0;
    // The same as ClearRelatedRecordsCache; true.
    virtual bool16 FlushRelatedRecordsCache() = 0;
    // After the named fields changed: they and every field computed from them are built again
    // over the records from `first` up to `last` (all when null).
    virtual void TheseFieldsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields,
                                            int16 rebuildPanels, int32 saveAfterwards, ITBRecord* const* first,
                                            ITBRecord* const* last) = 0;
    // After the named fields' options changed: their dependencies are rebuilt, then the fields.
    virtual void TheseFieldOptionsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields,
                                                  int16 rebuildPanels, int32 saveAfterwards) = 0;
    // TheseFieldOptionsHaveBeenUpdated over the queued field names; the queue stays.
    virtual void FlushUpdatedFieldOptionsQueue(int16 allCustomFields, int16 rebuildPanels, int32 saveAfterwards) = 0;
    // The record FindRecord finds, else the one whose key equals `key` with white space left
    // out of both, else such a source record of a combined project. Borrowed, or nil.
    virtual ITBRecord* FindRecordIgnoreWhiteSpace(const PMString& key) const = 0;
    // The event's ".jsx" and ".lua" files: in the project's "Scripts" folder, else in the
    // workspace's; true when one exists, `file` then naming it.
    virtual bool16 GetScriptFile(const PMString& eventName, IDFile& file) const = 0;
    virtual bool16 GetLUAScriptFile(const PMString& eventName, IDFile& file) const = 0;
    // The files below the project's "Scripts" folder (with `extension`, only those ending in
    // "." and it, in any case), added to `files`; false when the folder cannot be listed.
    virtual bool16 GetScriptFiles(K2Vector<IDFile>& files, const PMString* extension) const = 0;
    // Their full paths; false also when there are none.
    virtual bool16 GetScriptFiles(K2Vector<PMString>& paths, const PMString* extension) const = 0;
    // The project's Lua data options ("Options.xml" of its "Data" folder); the project keeps them.
    virtual TBLUADataOptions* GetLUADataOptions() = 0;
    // The event log of the project's data provider: 1 (and empty, false) without a provider.
    virtual ErrorCode SetLoggingStatement(const PMString& statement) = 0;
    virtual PMString GetLoggingStatement() const = 0;
    virtual bool16 IsLogging() const = 0;
    virtual ErrorCode LogEvent(eEventType type, const PMString& text, ITBProductGroupWrapper* wrapper) const = 0;
};
