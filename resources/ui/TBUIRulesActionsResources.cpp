// The formatting rules panel's menu and its tables' context menu: the components that serve
// them, their actions and items.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

namespace {

struct RulesMenuEntry {
    uint32 fAction;
    const char* fName;
};

// In the menu's order.
constexpr RulesMenuEntry kRulesPanelMenuEntries[] = {
    {0x146c34, "New Rule from Selection"},
    {0x146c5f, "New Script Rule"},
    {0x146c38, "Edit Rule..."},
    {0x146c36, "Duplicate Rule"},
    {0x146c39, "Delete Rules"},
    {0x146c45, "Place Rules"},
    {0x146c4f, "Update Rules"},
    {0x146c58, "Update Placed Rules"},
    {0x146c6b, "Sort Rules by Name"},
    {0x146c35, "New Rule Set..."},
    {0x146c41, "Rename Rule Set..."},
    {0x146c37, "Duplicate Rule Set..."},
    {0x146c3a, "Delete Rule Sets"},
    {0x146c3b, "Remove from Rule Set"},
    {0x146c3c, "Apply Rule Set"},
    {0x146c40, "Detach Rule Set"},
    {0x146c4b, "Rule Information..."},
    {0x146c4c, "Detach Rule"},
    {0x146c4e, "Put Rules Back"},
    {0x146c50, "0x53500kTBFormattingRulesLockKey"},
    {0x146c4d, "0x53500kTBFormattingRuleHideLabelsKey"},
    {0x146c95, "Populate Dropped Rules"},
    {0x146cf8, "Option"},
    {0x146cf9, "Import Rules from Folder..."},
    {0x146c47, "Import Rules from Library..."},
    {0x146c48, "Import Rules from Document..."},
    {0xa4202, "New Rule Folder..."},
    {0xa4201, "Delete Rule Folder..."},
    {0x146c43, "About Formatting Rules"},
    {0x146c44, "Choose File..."},
};

// The context menu of the panel's tables, in its order.
constexpr RulesMenuEntry kRulesContextMenuEntries[] = {
    {0x146c6e, "Edit Rule..."},          {0x146c70, "Duplicate Rule"},    {0x146c6f, "Place Rules"},
    {0x146c6d, "Delete Rules"},          {0x146c6c, "Sort Rules by Name"}, {0x146cf5, "Select All Rules"},
    {0x146cf4, "Export Rule Set..."},    {0x146cf7, "Delete Rule Sets"},  {0x146cf6, "Select All Rule Sets"},
};

}  // namespace

std::vector<ClassDeclaration> TBUIRulesActionsClasses()
{
    return {{kTBUIFormattingRulesActionComponentBoss,
             kInvalidClass,
             {{IID_IACTIONCOMPONENT, kTBUIFormattingRulesActionComponentImpl}}},
            {kTBUIRightClickFormattingRulesMenuBoss,
             kInvalidClass,
             {{IID_IACTIONCOMPONENT, kTBUIRightClickFormattingRulesMenuActionComponentImpl}}}};
}

std::vector<ActionResource> TBUIRulesActionsActions()
{
    std::vector<ActionResource> actions;
    for (const RulesMenuEntry& entry : kRulesPanelMenuEntries) {
        const bool key = std::string(entry.fName).rfind("0x53500", 0) == 0;
        actions.push_back({ActionID(entry.fAction), entry.fName, kTBUIFormattingRulesActionComponentBoss,
                           "Tabrova Zodi", 0x102, key});
    }
    for (const RulesMenuEntry& entry : kRulesContextMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fName, kTBUIRightClickFormattingRulesMenuBoss,
                           "Tabrova Zodi", 0x102, false});
    return actions;
}

std::vector<MenuItemResource> TBUIRulesActionsMenuItems()
{
    std::vector<MenuItemResource> items;
    double position = 1;
    for (const RulesMenuEntry& entry : kRulesPanelMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIFormattingRulesPanelMenuPath, position++});
    position = 1;
    for (const RulesMenuEntry& entry : kRulesContextMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIFormattingRulesContextMenuPath, position++});
    return items;
}
