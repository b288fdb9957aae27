// The Lua integration's doors for the subsystems below it: its runs on the utility boss and
// the script options every project holds.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddLUAResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBLUARUNS, kTBLUARunsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBLUASCRIPTOPTIONS, kTBLUAScriptOptionsImpl}}});
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBLUACACHE, kTBLuaCacheImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddLUAResources)
