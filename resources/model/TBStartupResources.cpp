// Start-up, shut-down and idle time: the two start-up services with their providers and
// the bosses of the two idle tasks.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddStartupResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBStartupShutdownBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBStartupShutdownServiceProviderImpl},
                           {IID_ISTARTUPSHUTDOWN, kTBStartupShutdownServiceImpl}}});
    // The host's lazy provider runs it at the first idle slice, after every ordinary start-up.
    r.fClasses.push_back({kTBLazyStartupShutdownBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kLazyStartupShutdownProviderImpl},
                           {IID_ISTARTUPSHUTDOWN, kTBLazyStartupShutdownServiceImpl}}});
    r.fClasses.push_back({kTBGenericIdlerBoss,
                          kInvalidClass,
                          {{IID_IIDLETASK, kTBGenericIdlerImpl}, {IID_ITBIDLEPROCESSLIST, kTBIdleProcessListImpl}}});
    r.fClasses.push_back({kTBPanelUpdateIdlerBoss, kInvalidClass, {{IID_IIDLETASK, kTBPanelUpdateIdlerImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddStartupResources)
