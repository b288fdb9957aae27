/*
 * Gives the host a name and the start-up and shut-down service ID, by which it can find the boss's
 * service.
 */
#include "TBUIStartupShutdownServiceProvider.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBUIStartupShutdownServiceProvider, kTBUIStartupShutdownServiceProviderImpl)

void TBUIStartupShutdownServiceProvider::GetName(PMString* name) const
{
    // A null target is accepted and left alone.
    if (name) *name = PMString("StartupShutdownService");
}

ServiceID TBUIStartupShutdownServiceProvider::GetServiceID() const
{
    return kStartupShutdownService;
}
