// The advanced settings store on the session workspace.

#include "TBID.h"
#include "TBResourceParts.h"
#include "session/SessionIDs.h"

namespace {

void AddPreferenceManagerResources(PlugInResources& r)
{
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBPREFERENCEMANAGER, kTBPreferenceManagerImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddPreferenceManagerResources)
