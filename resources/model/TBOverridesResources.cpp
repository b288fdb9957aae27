// The override commands: their item lists hold master items (or pairs of local and master
// items), their IUIDData the page.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddOverridesResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBOverrideAndDeleteCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBOverrideAndDeleteCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
    r.fClasses.push_back(
        {kTBAddOverrideCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBAddOverrideCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddOverridesResources)
