// The override-and-delete command: its item list holds the master items, its IUIDData the page.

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
}

}  // namespace

TB_RESOURCE_PART(AddOverridesResources)
