// The local override removal command: the pairs to remove, whether to keep the page's
// items, and the page as its item list.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRemoveLocalOverridesResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBRemoveLocalOverridesCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBRemoveLocalOverridesCmdImpl},
                           {IID_IMASTEROVERRIDELIST, kMasterOverrideListImpl},
                           {IID_IBOOLDATA, kBoolDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBRemoveLocalOverridesCmdKey", "Remove Local Overrides"}});
}

}  // namespace

TB_RESOURCE_PART(AddRemoveLocalOverridesResources)
