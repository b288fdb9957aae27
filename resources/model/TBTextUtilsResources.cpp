// The text utilities service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTextUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTEXTUTILS, kTBTextUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTextUtilsResources)
