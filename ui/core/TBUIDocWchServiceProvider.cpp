#include "TBUIDocWchServiceProvider.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBUIDocWchServiceProvider, kTBUIDocWchServiceProviderImpl)

void TBUIDocWchServiceProvider::GetName(PMString* name) const
{
    if (name) *name = PMString("DocWatch Responder Service", PMString::kDontTranslateDuringCall);
}

ServiceID TBUIDocWchServiceProvider::GetServiceID() const
{
    return kAfterNewDocSignalResponderService;
}

void TBUIDocWchServiceProvider::GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const
{
    serviceIDs.push_back(kAfterNewDocSignalResponderService);
    serviceIDs.push_back(kAfterOpenDocSignalResponderService);
    serviceIDs.push_back(kBeforeCloseDocSignalResponderService);
    serviceIDs.push_back(kBeforeSaveAsDocSignalResponderService);
    serviceIDs.push_back(kBeforeSaveDocSignalResponderService);
}
