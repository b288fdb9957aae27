// The tag toolbox on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTagUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTAGUTILS, kTBTagUtilsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTagUtilsResources)
