// The document's formatting rules manager, its rule objects and rule commands, and the
// formatting-rule search and the rule sets' re-application on the utility boss.

#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddFormattingRulesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss,
                         {{IID_ITBFORMATTINGRULESMGR, kTBFormattingRulesMgrImpl},
                          {IID_ITBFORMATTINGRULESETMGR, kTBFormattingRuleSetMgrImpl},
                          {IID_ITBFORMATTINGRULESDOCDATA, kTBFormattingRulesDocDataImpl}}});
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBFORMATTINGRULESUTILS, kTBFormattingRulesUtilsImpl},
                          {IID_ITBUPDATERULESETS, kTBUpdateRuleSetsServiceImpl},
                          {IID_ITBRULESETUTILS, kTBRuleSetUtilsImpl}}});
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
    r.fClasses.push_back({kTBFormattingRulesSetRuleDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesSetRuleDataCmdImpl},
                           {IID_IUIDLISTDATA, kUIDListDataImpl},
                           {IID_IPOINTERDATA, kPointerDataImpl},
                           {IID_ISTRINGLISTDATA, kStringListDataImpl}}});
    r.fClasses.push_back({kTBFormattingRuleSortCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBFormattingRuleSortCmdImpl}}});
    r.fClasses.push_back(
        {kTBFormattingRuleMoveRuleCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTBFormattingRuleMoveRuleCmdImpl}}});
    r.fClasses.push_back({kTBFormattingRulesSetStoreInDocumentCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesSetStoreInDocumentCmdImpl},
                           {IID_ISTRINGDATA, kStringDataImpl}}});
    r.fClasses.push_back({kTBAddOrUpdateRuleSetCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesAddOrUpdateRuleSetCmdImpl},
                           {IID_IINTDATA, kIntDataImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl},
                           {IID_ITBWSTRINGLISTDATA, kTBWStringListDataImpl}}});
    r.fClasses.push_back({kTBRemoveRuleSetCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBRemoveRuleSetCmdImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl},
                           {IID_IBOOLDATA, kBoolDataImpl}}});
    r.fClasses.push_back({kTBRenameRuleInDocumentCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBRenameRuleInDocumentCmdImpl},
                           {IID_ISTRINGDATA, kStringDataImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBFormattingRulesNewRuleStringKey", "New Rule"},
                     {"0x53500kTBFormattingRulesPlaceRuleStringKey", "Place Formatting Rule"},
                     {"0x53500kTBFormattingRulesDuplicateRuleStringKey", "Duplicate Formatting Rule"},
                     {"0x53500kTBRemoveRuleSetKey", "Remove Rule Set"},
                     {"0x53500kTBUIExportingFormattingRulesTextKey", "Exporting formatting rules"},
                     {"0x53500kTBUpdateRuleKey", "Update Rule"},
                     {"0x53500kTBDeleteRulesKey", "Delete Rules"},
                     {"0x53500kTBSetRuleStorageKey", "Set Rule Storage"},
                     {"0x53500kTBSetRulesDocDataKey", "Set Rule Settings"},
                     {"0x53500kTBFormattingRuleNameInvalidKey",
                      "\"~1\" is no valid name: it must not be empty or contain \":\", \".\", \"/\", \"\\\" or a control "
                      "character."},
                     {"0x53500kTBFormattingRuleExistsKey", "A formatting rule named \"~1\" already exists."},
                     {"0x53500kTBFormattingFailedToWriteKey", "The formatting rule \"~1\" could not be written to \"~2\"."},
                     {"0x53500kTBFormattingRuleFolderNotFoundKey", "The rule storage \"~1\" cannot be reached."},
                     {"0x53500kTBFormattingRuleFolderExistsKey", "A rule storage named \"~1\" already exists."},
                     {"0x53500kTBFailedToReeadFormattingRuleFileKey", "The rule file of \"~1\" could not be read."},
                     {"0x53500kTBFailedToReadBadFormattingRuleFileKey", "The rule file of \"~1\" is no valid rule file."},
                     {"0x53500kTBFormattingFailedToDeleteKey", "The rule file \"~1\" could not be deleted."},
                     {"0x53500kTBFormattingRuleNoPageItemsKey",
                      "The formatting rule \"~1\" needs page items for its content: none are selected."},
                     {"0x53500kTBFormattingRuleExportFailedKey",
                      "The page items could not be made the content of the formatting rule \"~1\"."}});
}

}  // namespace

TB_RESOURCE_PART(AddFormattingRulesResources)
