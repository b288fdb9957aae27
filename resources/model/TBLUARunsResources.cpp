// The Lua integration's doors for the subsystems below it.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddLUARunsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBLUARUNS, kTBLUARunsImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddLUARunsResources)
