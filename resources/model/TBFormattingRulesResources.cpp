// The document's formatting rules manager, its rule objects and rule commands, and the
// formatting-rule search on the utility boss.

#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddFormattingRulesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kTBFormattingRulesMgrImpl}}});
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBFORMATTINGRULESUTILS, kTBFormattingRulesUtilsImpl}}});
    r.fClasses.push_back({kTBRuleBoss, kInvalidClass, {{IID_ITBRULEDATA, kTBRuleDataImpl}}});
    r.fClasses.push_back({kTBFreeRuleBoss, kInvalidClass, {{IID_ITBRULEDATA, kTBRuleDataImpl}}});
    r.fClasses.push_back({kTBAddRuleCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesAddRuleCmdImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl}}});
    r.fClasses.push_back({kTBRemoveRulesCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBRemoveRulesCmdImpl}, {IID_ITBWSTRINGLISTDATA, kTBWStringListDataImpl}}});
    r.fClasses.push_back({kTBSetRulePropertyCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetRulePropertyCmdImpl},
                           {IID_ITBRULEDATA, kTBRuleDataImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl}}});
    r.fClasses.push_back({kTBFormattingRuleSortCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBFormattingRuleSortCmdImpl}}});
    r.fClasses.push_back(
        {kTBFormattingRuleMoveRuleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBFormattingRuleMoveRuleCmdImpl}}});
    AddTBStrings(r, {{"0x53500kTBFormattingRulesNewRuleStringKey", "New Rule"},
                     {"0x53500kTBUpdateRuleKey", "Update Rule"},
                     {"0x53500kTBDeleteRulesKey", "Delete Rules"}});
}

}  // namespace

TB_RESOURCE_PART(AddFormattingRulesResources)
