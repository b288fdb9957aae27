// The handler that writes a report's HTML page while the host serialises the transform.

#include "TBID.h"
#include "TBResourceParts.h"
#include "services/ServicesIDs.h"

namespace {

void AddLogFileResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBSAXDOMSerializerHandlerBoss,
                          kInvalidClass,
                          {{IID_ISAXDOMSERIALIZERHANDLER, kTBSAXDOMSerializerHandlerImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddLogFileResources)
