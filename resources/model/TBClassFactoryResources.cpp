// The class factory on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddClassFactoryResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBCLASSFACTORY, kTBClassFactoryImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddClassFactoryResources)
