// The objects through which the host's HTTP link subsystem reads, names and checks links of
// the "tbhttp" and "tbhttps" schemes, and the provider that registers the schemes with it.

#include "TBID.h"
#include "TBResourceParts.h"
#include "links/LinksIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddHttpLinksResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBCusHttpLnkResourceServerAPIWrapperBoss,
                          kInvalidClass,
                          {{IID_IHTTPLINKRESOURCESERVERAPIWRAPPER, kTBCusHttpLnkResourceServerAPIWrapperImpl}}});
    r.fClasses.push_back({kTBCusHttpLnkLinkResourceConnectionBoss,
                          kInvalidClass,
                          {{IID_IHTTPLINKRESOURCECONNECTION, kTBCusHttpLnkLinkResourceConnectionImpl}}});
    r.fClasses.push_back({kTBCusHttpLnkLinkResourceHandlerBoss,
                          kInvalidClass,
                          {{IID_ILINKRESOURCEHANDLER, kTBCusHttpLnkLinkResourceHandlerImpl},
                           {IID_ILINKRESOURCEHELPERHANDLER, kTBCusHttpLnkLinkResourceHelperHandlerImpl}}});
    r.fClasses.push_back({kTBCusHttpLnkLinkResourceStateUpdaterBoss,
                          kInvalidClass,
                          {{IID_ILINKRESOURCESTATEUPDATER, kTBCusHttpLnkLinkResourceStateUpdaterImpl},
                           {IID_ILINKRESOURCESTATEBATCHUPDATER, kTBCusHttpLnkLinkResourceStateBatchUpdaterImpl}}});
    r.fClasses.push_back({kTBCusHttpLnkLinkResourceFactoryBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBCusHttpLnkServiceProviderImpl},
                           {IID_IHTTPLINKSUBSYSTEMOBJECTFACTORY, kTBCusHttpLnkLinkResourceFactoryImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddHttpLinksResources)
