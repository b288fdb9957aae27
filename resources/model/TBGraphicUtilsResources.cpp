// The graphic frames' service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddGraphicUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBGRAPHICUTILS, kTBGraphicUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddGraphicUtilsResources)
