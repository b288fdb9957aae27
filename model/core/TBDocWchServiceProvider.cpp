#include "TBDocWchServiceProvider.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBDocWchServiceProvider, kTBDocWchServiceProviderImpl)

TBDocWchServiceProvider::TBDocWchServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

void TBDocWchServiceProvider::GetName(PMString* name) const
{
    if (name) *name = PMString("DocWatch Responder Service", PMString::kDontTranslateDuringCall);
}

ServiceID TBDocWchServiceProvider::GetServiceID() const
{
    return kAfterNewDocSignalResponderService;
}

bool16 TBDocWchServiceProvider::IsDefaultServiceProvider() const
{
    return kFalse;
}

// A new responder per signal: it keeps no state between them.
IK2ServiceProvider::InstantiationPolicy TBDocWchServiceProvider::GetInstantiationPolicy() const
{
    return kNewInstancePerRequest;
}

bool16 TBDocWchServiceProvider::HasMultipleIDs() const
{
    return kTrue;
}

void TBDocWchServiceProvider::GetServiceIDs(K2Vector<ServiceID>& serviceIDs) const
{
    serviceIDs.push_back(kAfterNewDocSignalResponderService);
    serviceIDs.push_back(kAfterOpenDocSignalResponderService);
    serviceIDs.push_back(kBeforeCloseDocSignalResponderService);
    serviceIDs.push_back(kBeforeSaveAsDocSignalResponderService);
    serviceIDs.push_back(kBeforeSaveDocSignalResponderService);
}
