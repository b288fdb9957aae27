#pragma once
// The user-interface side of a data provider, on the project boss beside ITBDataProvider:
// the steps of setting up a new data source and the interactive read and write. Supplied
// by the plug-in of the provider (or by the user-interface plug-in); a project without it
// reads through ITBDataProvider alone.

#include "ITBProject.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBFieldDefinitionList;
class ITBRecordList;
class PMString;

class ITBUIDataProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDATAPROVIDER;

    // Whether data sources of the provider may be created from templates.
    virtual bool16 SupportsTemplates() = 0;
    // Fills the new data source's name: 0 go on, 1 out of memory, 4 or 6 cancelled.
    virtual int32 AskNewProjectName(PMString& name) = 0;
    // The first and second set-up steps of a new data source; 0 to go on.
    virtual int32 PrepareNewDataSource() = 0;
    virtual int32 ConfigureNewDataSource() = 0;
    // As ITBDataProvider::LoadRecords, asking the user as it needs.
    virtual int32 LoadRecordsWithUI(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                    ITBProject::eSynchronizeType type, int16 flag) = 0;
    virtual int32 SaveRecordsWithUI(ITBRecordList* records) = 0;
    // Whether the provider has a configuration dialog of its own; when not, `reason` is the
    // text the disabled edit button shows instead of its title.
    virtual bool16 CanEditConfiguration(PMString& reason) = 0;
    // The provider's own configuration dialog for the data source; 0 when something was
    // changed. Asked only of a provider that can edit its configuration.
    virtual int32 EditConfiguration() = 0;
};
