#pragma once
// A data source (project) open in the workspace: a host object carrying its records, its
// field definitions and its provider.
//
// Only what the subsystems built so far call is declared; the project subsystem gives
// the project the rest of its operations.

#include "TBID.h"
#include "TBError.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBRecordList;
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
    // Counts one placement (increment 1) or one removal (0) of that cell or row.
    virtual void AdjustTabularFieldPlacedStatus(ITBRecord* record, ITBField* field, const PMString& tabularKey,
                                                int16 increment, int16 contentDiffers) = 0;

    // Definitions: the project's list is its boss's ITBFieldDefinitionList, its records its
    // boss's ITBRecordList. Appends the custom field's definition to `list` (taking a
    // reference) and a field for it to every record of `records`.
    virtual void AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list,
                                ITBRecordList* records) = 0;
    // Removes the custom field from the project's list and its field from every record.
    virtual void RemoveCustomField(ITBFieldDefinition* definition, int16 flag) = 0;
    // The follow-up once custom fields were added or removed: their content is computed.
    virtual void CustomFieldsAddedOrRemoved() = 0;
    // Recomputes the formatted content of every field of every record.
    virtual void RecreateFormattedContent(int16 flag) = 0;
    // Makes the project's data source views take the current field definitions.
    virtual void AdoptFieldDefinitionsToAllDSVs() = 0;
    // Recomputes the content-creation custom fields of the records from `first` up to (not
    // including) `last`. A project without such fields has nothing to recompute.
    virtual void RebuildContentCreationCustomFields(ITBRecord* const* /*first*/, ITBRecord* const* /*last*/) {}
    // Writes the parts of the project that `selection` names (4 field definitions, 0x40
    // dynamic data, ...); 0 when saved, else the error's code with its text in `message`.
    virtual int32 Save(int32 selection, PMString& message, int16 force) = 0;
};
