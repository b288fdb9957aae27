#include "TBCUIDataProvider.h"

#include "ITBDataProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

TBCUIDataProvider::TBCUIDataProvider(IPMUnknown* boss) : CPMUnknown<ITBUIDataProvider>(boss) {}

int32 TBCUIDataProvider::RefuseNewDataSource(ITBDataProvider* provider, const PMString& error)
{
    provider->SetLastErrorText(error);
    CAlert::ErrorAlert(error);
    return 6;
}

int32 TBCUIDataProvider::LoadRecordsWithUI(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                           ITBProject::eSynchronizeType type, int16)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) return 6;
    PMString error;
    const int32 result = provider->LoadRecords(records, definitions, type, &error);
    if (result != 6 || error.IsEmpty()) return result;
    // The user-interface side tells the user itself; the caller shows nothing more.
    CAlert::ErrorAlert(error);
    return 2;
}

int32 TBCUIDataProvider::SaveRecordsWithUI(ITBRecordList* records)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) return 6;
    return provider->SaveRecords(records, ITBDataProvider::kSaveDefault);
}

bool16 TBCUIDataProvider::CanEditConfiguration(PMString& reason)
{
    reason = PMString("0x53500kTBFileProviderConfigurationAtCreationKey");
    return kFalse;
}
