// The plug-in's main menu "Tabrova Zodi": the commands that need no data source panel, all
// carried out by the main action component, which also sets their states.

#include "TBUIResources.h"

#include "TBUIID.h"

namespace {

// Holds the main menu as one table of commands and one of separators, from which two functions
// produce the action resources and the menu items. Both walk the same tables, so a command added
// once is declared and placed together. The action gives a command its title and the component
// that performs it; the item gives it its menu and position. Separators take their numbers from
// their index, which both functions have to compute alike.
struct TBUIMainMenuEntry {
    // The number joins the action to its menu item, and the popup table in
    // TBUIMenuActionResources.cpp reuses some of them without declaring them again.
    uint32 fAction;
    const char* fKey;
    // Orders the item within the menu; the gaps leave room for later items and for the submenu
    // placed at 47 from TBUIMenuActionResources.cpp.
    double fPosition;
};

// A position ending in 0.5 is a separator after the item before it.
constexpr TBUIMainMenuEntry kTBUIMainMenuEntries[] = {
    {0x8ccf3, "0x53500kTBUpdateDocumentFromAllMenuKey", 10},
    {0x8ccf4, "0x53500kTBUpdateSnapshotsFromDocumentMenuKey", 20},
    {0x8cc4a, "0x53500kTBUpdateSelectedFieldsMenuKey", 30},
    {0x8cc4d, "0x53500kTBSynchronizeAllDataSourcesMenuKey", 40},
    {0x8cce7, "0x53500kTBUpdateAllDataSourcesMenuKey", 45},
    {0x146cfe, "0x53500kTBHideMarkersMenuNameKey", 100},
    {0x8ccbc, "0x53500kTBRemoveAllFieldMarkersMenuKey", 110},
    {0x8ccbe, "0x53500kTBRemoveFieldMarkersFromSelectionMenuKey", 120},
    {0x8ccf5, "0x53500kTBRemoveFieldMarkersFromSelectionQuietlyMenuKey", 125},
    {0x8ccbf, "0x53500kTBConvertToFieldSpecifiersMenuKey", 130},
    {0x146c19, "0x53500kTBReplaceFieldsInSelectionMenuKey", 135},
    {0x146c24, "0x53500kTBLockSelectedFieldsMenuKey", 140},
    {0x146c52, "0x53500kTBSelectFieldTextMenuKey", 150},
    {0x146c66, "0x53500kTBSelectRelatedMenuKey", 160},
    {0x8ccd5, "0x53500kTBAdoptSelectionMenuKey", 200},
    {0x8ccf9, "0x53500kTBAdoptFieldsMenuKey", 210},
    {0x8ccfa, "0x53500kTBAdoptAndSynchronizeMenuKey", 220},
    {0x8cce1, "0x53500kTBShowSelectionViewMenuKey", 230},
    {0x8cce2, "0x53500kTBMarkupSelectionTakingTextMenuKey", 240},
    {0x146c53, "0x53500kTBRelinkSelectionMenuKey", 245},
    {0x8cc01, "0x53500kTBAutoPickupMenuKey", 260},
    {0x146c23, "0x53500kTBAutoPickupIntoSelectedRowsMenuKey", 261},
    {0x146c26, "0x53500kTBBrightwickPickupMenuKey", 262},
    {0x146c55, "0x53500kTBTorvickPickupMenuKey", 263},
    {0x8ccd6, "0x53500kTBVessamarkPriceUpdateMenuKey", 264},
    {0x146c17, "0x53500kTBPickupTableCellsByKeyMenuKey", 265},
    {0x146c2c, "0x53500kTBFocusQuickSearchMenuKey", 300},
    {0x146c2d, "0x53500kTBSearchPanelForSelectionMenuKey", 310},
    {0x146cec, "0x53500kTBFilterSelectedTableMenuKey", 320},
    {0x146c62, "0x53500kTBSessionPanelOptionMenuKey", 330},
    {0x146c07, "0x53500kTBExportSelectionSnippetMenuKey", 400},
    {0x146c11, "0x53500kTBExportSelectionSnippetWithLinksMenuKey", 410},
    {0x8cc4e, "0x53500kTBNewObjectLibraryMenuKey", 420},
    {0xa4204, "0x53500kTBUpdateScriptsMenuKey", 430},
    {0xa4207, "0x53500kTBUploadScriptMenuKey", 431},
    {0x8ccf6, "0x53500kTBDataSourceDialogMenuKey", 460},
    {0x8cce6, "0x53500kTBSelectionViewDialogMenuKey", 461},
    {0x8ccfe, "0x53500kTBWorkspaceOverviewMenuKey", 462},
    {0x8cc03, "0x53500kTBPanelPreferencesMenuKey", 463},
    {0x146c5d, "0x53500kTBFieldCommandsReferenceMenuKey", 470},
    {0x146ca7, "0x53500kTBScriptingDocumentationMenuKey", 471},
    {0x8cc47, "0x53500kTBPreferencesMenuKey", 500},
    {0x8cc0b, "0x53500kTBDownloadsPageMenuKey", 510},
};

// TBUIMenuActionResources.cpp spells this path out again for the templates submenu and the Lua
// items, so a change here has to be made there too.
constexpr const char* kTBUIMainMenuPath = "Main:Tabrova Zodi";
// Each value falls between two commands and equals none of their positions: 50, for example, parts
// 45 from 100.
constexpr double kTBUIMainMenuSeparators[] = {50, 170, 250, 280, 350, 450, 480};

}  // namespace

// Commands all go to kTBUIActionComponentBoss, while separators have no component and use "-" as
// their name.
std::vector<ActionResource> TBUIMainMenuActions()
{
    std::vector<ActionResource> actions;
    for (const TBUIMainMenuEntry& entry : kTBUIMainMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIActionComponentBoss, "Tabrova Zodi"});
    // Separator i is the first separator number plus i: the one at position 250 has index 2 and so
    // gets first plus 2. A longer table takes up further numbers after the first, which have to be
    // free.
    for (size_t i = 0; i < std::size(kTBUIMainMenuSeparators); ++i)
        actions.push_back({ActionID(kTBUIMainMenuFirstSeparatorActionID.Get() + static_cast<uint32>(i)), "-",
                           kInvalidClass, "", 0, false});
    return actions;
}

// ActionID(0) stands for the menu itself rather than a command.
std::vector<MenuItemResource> TBUIMainMenuItems()
{
    // The menu itself, after the host's own menus.
    std::vector<MenuItemResource> items{{ActionID(0), kTBUIMainMenuPath, 1000}};
    for (const TBUIMainMenuEntry& entry : kTBUIMainMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIMainMenuPath, entry.fPosition});
    // Has to repeat the numbering of TBUIMainMenuActions, or an item would refer to an action that
    // was not declared as a separator.
    for (size_t i = 0; i < std::size(kTBUIMainMenuSeparators); ++i)
        items.push_back({ActionID(kTBUIMainMenuFirstSeparatorActionID.Get() + static_cast<uint32>(i)), kTBUIMainMenuPath,
                         kTBUIMainMenuSeparators[i]});
    return items;
}
