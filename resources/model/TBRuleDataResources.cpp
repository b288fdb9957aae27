// The commands that copy rule data onto page items (the scripting put of a page item's rule
// data goes through one), carry one item's rule data onto others and detach items from
// their rule, and the command that copies the plug-in's black-box data between objects.

#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddRuleDataResources(PlugInResources& r)
{
    r.fClasses.push_back({kTBSetRulePageItemDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetRulePageItemDataCmdImpl},
                           {IID_ITBRULEPERSISTDATA, kTBRulePersistDataImpl}}});
    r.fClasses.push_back(
        {kTBCopyRulePIDataCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBCopyRulePIDataImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
    r.fClasses.push_back({kTBDeleteRulePIDataCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBDeleteRulePIDataImpl}}});
    r.fClasses.push_back({kTBFormattingRulesCopyBlackBoxDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesCopyBlackBoxDataCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBSetRulePageItemDataKey", "Set Rule Data"},
                     {"kTBFormattingRulesCopyBlackBoxDataCmdStringKey", "Copy Data Source View"},
                     {"kTBCopyRuleDataStringKey", "Copy Rule Data"},
                     {"0x53500kTBDetachRuleMenuStringKey", "Detach from Rule"}});
}

}  // namespace

TB_RESOURCE_PART(AddRuleDataResources)
