#pragma once
// The user-interface side of combined data sources, on the combined project's boss: a new
// combined source is set up, and an existing one's configuration edited, in the combined data
// source dialog; its records are gathered by the combined synchronisation and never read or
// written through the user interface.

#include "ITBUIDataProvider.h"
#include "objectmodel/CPMUnknown.h"

class TBUIExternalDataProviderUI : public CPMUnknown<ITBUIDataProvider> {
public:
    explicit TBUIExternalDataProviderUI(IPMUnknown* boss) : CPMUnknown<ITBUIDataProvider>(boss) {}

    bool16 SupportsTemplates() override { return kTrue; }
    // The dialog asks for the name and saves under it.
    int32 AskNewProjectName(PMString&) override { return 0; }
    int32 PrepareNewDataSource() override { return 0; }
    // 0 when the user confirmed the dialog (it saved the new source), else 4.
    int32 ConfigureNewDataSource() override;
    int32 LoadRecordsWithUI(ITBRecordList*, ITBFieldDefinitionList*, ITBProject::eSynchronizeType, int16) override
    {
        return 0;
    }
    int32 SaveRecordsWithUI(ITBRecordList*) override { return 0; }
    // The dialog in edit mode, and the configuration saved once more when confirmed; 0 always.
    bool16 CanEditConfiguration(PMString&) override { return kTrue; }
    int32 EditConfiguration() override;
};
