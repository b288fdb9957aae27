#include "TBStartupShutdownServiceProvider.h"

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBStartupShutdownServiceProvider, kTBStartupShutdownServiceProviderImpl)

TBStartupShutdownServiceProvider::TBStartupShutdownServiceProvider(IPMUnknown* boss)
    : CPMUnknown<IK2ServiceProvider>(boss)
{
}

void TBStartupShutdownServiceProvider::GetName(PMString* name) const
{
    if (name) *name = PMString("StartupShutdownService");
}

ServiceID TBStartupShutdownServiceProvider::GetServiceID() const
{
    return kStartupShutdownService;
}

bool16 TBStartupShutdownServiceProvider::IsDefaultServiceProvider() const
{
    return kFalse;
}

IK2ServiceProvider::InstantiationPolicy TBStartupShutdownServiceProvider::GetInstantiationPolicy() const
{
    return kSharedInstance;
}

bool16 TBStartupShutdownServiceProvider::HasMultipleIDs() const
{
    return kFalse;
}

void TBStartupShutdownServiceProvider::GetServiceIDs(K2Vector<ServiceID>&) const {}

int32 TBStartupShutdownServiceProvider::GetThreadingPolicy() const
{
    return 0;
}
