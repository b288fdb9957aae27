// The reports service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddReportsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBREPORTS, kTBReportsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddReportsResources)
