#pragma once
// The user-interface side of combined data sources: nothing to ask. A combined source is
// set up through its external data (sources and links), not through set-up steps, and its
// records are gathered by the combined synchronisation, never read or written through here.

#include "ITBUIDataProvider.h"
#include "objectmodel/CPMUnknown.h"

class TBUICombinedDataProvider : public CPMUnknown<ITBUIDataProvider> {
public:
    explicit TBUICombinedDataProvider(IPMUnknown* boss) : CPMUnknown<ITBUIDataProvider>(boss) {}

    bool16 SupportsTemplates() override { return kFalse; }
    // The name is the caller's to give.
    int32 AskNewProjectName(PMString&) override { return 0; }
    int32 PrepareNewDataSource() override { return 0; }
    int32 ConfigureNewDataSource() override { return 0; }
    int32 LoadRecordsWithUI(ITBRecordList*, ITBFieldDefinitionList*, ITBProject::eSynchronizeType, int16) override
    {
        return 0;
    }
    int32 SaveRecordsWithUI(ITBRecordList*) override { return 0; }
};
