#pragma once
// A data source (project) open in the workspace: a host object carrying its records, its
// field definitions and its provider.
//
// Only what the subsystems built so far call is declared; the project subsystem gives
// the project the rest of its operations.

#include "TBID.h"
#include "TBError.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IDocument;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBRecordList;
class ITBTabularData;
class UIDRef;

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
    // document. `status` is left alone.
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
    // Keeps the table as the persistent table of the field for every listed record key (one
    // reference held). Until the project keeps persistent tables of its own, the transient
    // cache holds it under each key.
    virtual void CachePersistentTabularData(const PMString& fieldName, const K2Vector<PMString>& keys,
                                            ITBTabularData* data)
    {
        for (const PMString& key : keys) CacheTabularData(key, fieldName, data);
    }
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
    // The content the document gave the cell of a tabular field named by `command`, kept
    // until the data source takes it; `flag` 0 marks a change made by the user. Local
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
    // Rebuilds the formatted content of the queued fields (and of the fields computed from
    // them) in every record; `freeTabularCache` first drops the cached tables of tabular
    // fields, `rebuildPanels` has the panels rebuilt. The queue stays as it is.
    virtual void FlushUpdatedFieldContentQueue(int16 /*freeTabularCache*/, int16 /*rebuildPanels*/, int32 /*flags*/) {}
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
    // Counts one placement (increment 1) or one removal (0) of that cell or row.
    virtual void AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                                int16 increment, int16 contentDiffers) = 0;
    // Forgets every placed cell and row: nothing of the project counts as placed any more.
    // A project that counts no cells has nothing to forget.
    virtual void FreeTabularFieldPlacedStatus() {}

    // Definitions: the project's list is its boss's ITBFieldDefinitionList, its records its
    // boss's ITBRecordList. Appends a copy of the custom field's definition to `list`, at
    // the end, and a field for it to every record of `records`; 0, or 1 when no definition
    // can be made.
    virtual int32 AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list,
                                 ITBRecordList* records) = 0;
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
    // the project's formatted content (each name once), appended to `names`.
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
    // Removes the records marked deleted and saves the records; 0, or the failure's code with
    // its message in `error`.
    virtual int32 PurgeDeleted(PMString& error)
    {
        error = PMString("This data source cannot be purged.", PMString::kDontTranslateDuringCall);
        return kTBUnexpectedErr;
    }
    // The record of the first index entry whose key is not less than `key`; nil past the end.
    virtual ITBRecord* FindLowerBound(const PMString& /*key*/) const { return nullptr; }
    // Writes the parts of the project that `selection` names (4 field definitions, 0x40
    // dynamic data, ...); 0 when saved, else the error's code with its text in `message`.
    virtual int32 Save(int32 selection, PMString& message, int16 force) = 0;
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
};
