// The objects through which the host's HTTP link subsystem asks about assets of the
// "tbhttp" and "tbhttps" link schemes.

#include "TBID.h"
#include "TBResourceParts.h"
#include "links/LinksIDs.h"

namespace {

void AddHttpLinksResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBCusHttpLnkResourceServerAPIWrapperBoss,
                          kInvalidClass,
                          {{IID_IHTTPLINKRESOURCESERVERAPIWRAPPER, kTBCusHttpLnkResourceServerAPIWrapperImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddHttpLinksResources)
