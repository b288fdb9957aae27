// The command that copies rule data onto page items (the scripting put of a page item's rule
// data goes through it).

#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"

namespace {

void AddRuleDataResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBSetRulePageItemDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetRulePageItemDataCmdImpl},
                           {IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBSetRulePageItemDataKey", "Set Rule Data"}});
}

}  // namespace

TB_RESOURCE_PART(AddRuleDataResources)
