// The headless user-interface side of the Lua provider: nothing is asked; a new data source
// takes its fields and first records from its script's Synchronize.

#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "TBLuaProviderID.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

namespace {

class TBLuaUIDataProvider : public CPMUnknown<ITBUIDataProvider> {
public:
    explicit TBLuaUIDataProvider(IPMUnknown* boss) : CPMUnknown<ITBUIDataProvider>(boss) {}

    bool16 SupportsTemplates() override { return kTrue; }
    int32 AskNewProjectName(PMString&) override { return 0; }
    int32 PrepareNewDataSource() override { return 0; }
    // 6, the script's error shown to the user, when its Synchronize fails.
    int32 ConfigureNewDataSource() override
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
        return LoadRecordsWithUI(records, definitions, ITBProject::eSynchronizeType(0), 0) == 0 ? 0 : 6;
    }
    // A failure is shown to the user as an error alert and answered 2 (already reported).
    int32 LoadRecordsWithUI(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                            ITBProject::eSynchronizeType type, int16) override
    {
        InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
        if (!provider || !records || !definitions) return 6;
        PMString error;
        const int32 result = provider->LoadRecords(records, definitions, type, &error);
        if (result == 0) return 0;
        if (!error.IsEmpty()) CAlert::ErrorAlert(error);
        return 2;
    }
    // What the data source reads is its scripts: they are edited as files, there is no dialog.
    bool16 CanEditConfiguration(PMString& reason) override
    {
        reason = PMString("0x53500kTBLuaProviderConfigurationIsScriptsKey");
        return kFalse;
    }
    int32 EditConfiguration() override { return 1; }
    int32 SaveRecordsWithUI(ITBRecordList* records) override
    {
        InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
        return provider ? provider->SaveRecords(records, ITBDataProvider::kSaveDefault) : 6;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBLuaUIDataProvider, kTBLuaUIDataProviderImpl)
