// The project manager on the session workspace.

#include "TBID.h"
#include "TBResourceParts.h"
#include "session/SessionIDs.h"

namespace {

void AddProjectManagerResources(PlugInResources& r)
{
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBPROJECTMANAGER, kTBProjectManagerImpl}}});
    r.fClasses.push_back({kTBProjectBoss, kInvalidClass, {{IID_ITBPROJECT, kTBProjectImpl},
                                                        {IID_ITBPROJECTHIGHLEVEL, kTBProjectHighLevelImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddProjectManagerResources)
