#pragma once
// The base of the headless user-interface sides of the provider plug-ins: what a provider whose
// source is chosen as the data source is made has in common (the caller names it, no dialog
// edits it, a read that fails is shown to the user). Concrete ones set up a new data source.

#include "ITBUIDataProvider.h"
#include "objectmodel/CPMUnknown.h"

class ITBDataProvider;

class TBCUIDataProvider : public CPMUnknown<ITBUIDataProvider> {
public:
    explicit TBCUIDataProvider(IPMUnknown* boss);

    bool16 SupportsTemplates() override { return kTrue; }
    // The name is the caller's to give: 0 without filling it.
    int32 AskNewProjectName(PMString&) override { return 0; }
    // A failure is shown to the user as an error alert and answered 2 (already reported).
    int32 LoadRecordsWithUI(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                            ITBProject::eSynchronizeType type, int16 flag) override;
    // The provider's own answer.
    int32 SaveRecordsWithUI(ITBRecordList* records) override;
    // The source and its settings are chosen as the data source is made: no dialog edits them.
    bool16 CanEditConfiguration(PMString& reason) override;
    int32 EditConfiguration() override { return 1; }

protected:
    // A data source that cannot be made is the user's to hear of, in an error alert; the caller
    // finds the same text as the provider's last error. Answers 6.
    static int32 RefuseNewDataSource(ITBDataProvider* provider, const PMString& error);
};
