#pragma once
// The data behind a RECORDSET script object: an ordered list of records, the data source
// they belong to (a bound set) or none (a free set), and the set's own field definitions.
// Records are shared with the lists they came from; the record list and the definitions may
// be those of the caller (the records a synchronisation read), so a script's removals and new
// fields land where the caller looks.

#include "objectmodel/InterfacePtr.h"

class ITBFieldDefinitionList;
class ITBProject;
class ITBRecordList;

class TBLUARECORDSET {
public:
    // A new, empty record list; no field definitions until ForceGetFieldDefinitions.
    explicit TBLUARECORDSET(ITBProject* project);
    // The caller's lists, referenced; `definitions` may be nil.
    TBLUARECORDSET(ITBProject* project, ITBRecordList* records, ITBFieldDefinitionList* definitions);
    TBLUARECORDSET(const TBLUARECORDSET&) = delete;
    TBLUARECORDSET& operator=(const TBLUARECORDSET&) = delete;

    ITBProject* GetProject() const { return fProject.get(); }
    void SetProject(ITBProject* project);
    ITBRecordList* GetRecords() const { return fRecords.get(); }
    // The records of `records`, the same record objects, in order.
    void SetRecords(ITBRecordList* records);
    ITBFieldDefinitionList* GetFieldDefinitions() const { return fDefinitions.get(); }
    // Referenced; nil for none.
    void SetFieldDefinitions(ITBFieldDefinitionList* definitions);
    // The set's definitions, an empty list made on first use.
    ITBFieldDefinitionList* ForceGetFieldDefinitions();

private:
    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBRecordList> fRecords;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};
