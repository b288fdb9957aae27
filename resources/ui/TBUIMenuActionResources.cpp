// The main action component's panel actions in each data source panel's popup; what they open that later parts of the
// plug-in make (each dialog says it is not available yet, with OK and Cancel, and holds the mode, view and document
// handed over), and the File menu's new data source submenu: its boss, the unnamed item that has it rebuilt, and the
// range of its run-time entries.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

#include <string>

namespace {

struct TBUIPanelPopupEntry {
    uint32 fAction;
    const char* fKey;  // nil: the action is declared with the main menu
    double fPosition;
};

// The panel actions in each data source panel's popup, after its saved subsets (a position
// ending in 0.5 is a separator after the item before it).
constexpr TBUIPanelPopupEntry kTBUIPanelPopupEntries[] = {
    {0x8cc08, "0x53500kTBFilterMenuKey", 100},
    {0x8cc31, "0x53500kTBAdvancedFilterOptionsMenuKey", 110},
    {0x8cc09, "0x53500kTBShowAllRecordsMenuKey", 120},
    {0x8cc51, "0x53500kTBRemoveSelectedRowsMenuKey", 130},
    {0x8cc34, "0x53500kTBEmptyPanelMenuKey", 140},
    {0x8cc55, "0x53500kTBUngroupMenuKey", 150},
    {0x8cc46, "0x53500kTBLockPanelMenuNameKey", 160},
    {0x8cc2f, "0x53500kTBHideMarkersMenuNameKey", 200},
    {0x8ccbd, "0x53500kTBRemovePanelSelectionMarkersMenuKey", 210},
    {0x8cc5b, "0x53500kTBMarkupSelectionMenuKey", 220},
    {0x146c72, "0x53500kTBAdoptFieldsForSelectionMenuKey", 230},
    {0x8ccf9, nullptr, 240},
    {0x8ccfa, nullptr, 250},
    {0x8ccd5, nullptr, 260},
    {0x8ccb7, "0x53500kTBReplaceFieldsMenuKey", 300},
    {0x8cc54, "0x53500kTBPageNumbersMenuKey", 310},
    {0x146c09, "0x53500kTBPagePositionsMenuKey", 320},
    {0x8ccc2, "0x53500kTBTextTagsMenuKey", 330},
    {0x8cc05, "0x53500kTBClosePanelMenuKey", 400},
};
constexpr double kTBUIPanelPopupSeparators[] = {170, 270, 390};
// Separator actions of the popup (numbers of our choosing, beside the main menu's).
constexpr uint32 kTBUIPanelPopupFirstSeparator = 0x146fa8;

// The fixed commands of the presets submenu, before its presets (from position 30).
struct TBUIPresetsMenuEntry {
    uint32 fAction;
    const char* fKey;
    double fPosition;
};
constexpr TBUIPresetsMenuEntry kTBUIPresetsMenuEntries[] = {
    {0x8ccd8, "0x53500kTBSavePresetMenuKey", 1},
    {0x8cce5, "0x53500kTBSaveFieldDefinitionsPresetMenuKey", 2},
    {0x8ccd4, "0x53500kTBDeletePresetsMenuKey", 3},
    {0x8cce4, "0x53500kTBLoadViewFromFileMenuKey", 4},
    {0x146cf3, "0x53500kTBImportPresetsMenuKey", 5},
};

// The dynamic items that have the Lua items of their menus rebuilt: a panel's popup, a
// panel's right-click menu, the plug-in's main menu and the versions panel's context menu.
constexpr ActionID kTBUILuaMenuActions[] = {kTBUILuaPanelMenuAction, kTBUILuaRightClickMenuAction,
                                            kTBUILuaApplicationMenuAction, kTBUILuaVersionsPanelMenuAction};
constexpr const char* kTBUILuaMenuPaths[] = {kTBUIPanelPopupMenuName, "TBUIRightClickPanelMenu", "Main:Tabrova Zodi",
                                             kTBUIVersionsPanelMenuPath};

// The system's items in the host's book panel menu, in menu order.
struct TBUIBookPanelEntry {
    uint32 fAction;
    const char* fKey;
};
constexpr TBUIBookPanelEntry kTBUIBookPanelEntries[] = {
    {0x8cc45, "0x53500kTBBookUpdateMenuKey"},
    {0x146c87, "0x53500kTBBookUpdateSelectionMenuKey"},
    {0x146cff, "0x53500kTBBookUpdateFurnitureMenuKey"},
    {0x146c92, "0x53500kTBBookUpdatePanelsMenuKey"},
    {0x8cc57, "0x53500kTBBookPageNumbersMenuKey"},
    {0x146c90, "0x53500kTBBookPagePositionsMenuKey"},
    {0x146c0b, "0x53500kTBBookReplaceFieldsMenuKey"},
    {0x146c15, "0x53500kTBBookAdoptFieldsMenuKey"},
    {0x146ca9, "0x53500kTBBookRemoveMarkersMenuKey"},
    {0x146caa, "0x53500kTBBookRemoveSelectionMarkersMenuKey"},
    {0x146c5a, "0x53500kTBBookReportMenuKey"},
    {0x146c4a, "0x53500kTBBookSpaceUsageMenuKey"},
    {0x146c51, "0x53500kTBBookSynchronizeRulesMenuKey"},
    {0x146ceb, "0x53500kTBBookUpdateRuleSetsMenuKey"},
};
constexpr const char* kTBUIBookPanelMenuPath = "BookPanelMenu:Tabrova Zodi";

}  // namespace

std::vector<ClassDeclaration> TBUIMenuActionClasses()
{
    return {
        // The host's dialog data, and the document the dialog is to work on.
        {kTBUIPanelActionDialogBoss, kDialogBoss, {{IID_ITBUITARGETUIDDATA, kUIDDataImpl}}},
        {kTBUIDynDataSourceMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynDataSourceMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynDataSourceActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIDynamicPresetsMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicPresetsMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicPresetsActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIDynamicTagsMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicTagsMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicTagsActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIDynamicDownloadMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicDownloadMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicDownloadMenuActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIDynamicFieldMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicFieldMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicFieldActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIDynamicFormatMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIDynamicFormatMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIDynamicFmtActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        // The Lua items' rebuild with the versions panel's context menu items and the Lua
        // menu actions of the versions panel's items.
        {kTBUILUADynamicMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUILUADynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIVersionsPanelActionComponentImpl},
          {IID_ITBUILUAACTIONS, kTBUILuaActionsImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIBookPanelActionBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kTBUIBookPanelActionCompImpl}}},
        {kTBUILibPanelActionComponentBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kTBUILibPanelActionComponentImpl}}},
    };
}

std::vector<ViewResource> TBUIMenuActionViews()
{
    std::vector<ViewResource> views;
    for (const RsrcID& resource : {kTBUIViewDialog256RsrcID, kTBUIPluginDialog260RsrcID, kTBUIPluginDialog308RsrcID})
        views.push_back({resource, "", LayoutPlaceholderDialog(resource, kTBUIPanelActionDialogBoss, 0xa4400)});
    return views;
}

std::vector<ActionResource> TBUIMenuActionActions()
{
    // Unnamed: the item only asks for the rebuild and does not show itself.
    std::vector<ActionResource> actions{
        {kTBUINewDataSourceMenuAction, "", kTBUIDynDataSourceMenuBoss, "VADAR Other", 0x102, false}};
    for (const TBUIPanelPopupEntry& entry : kTBUIPanelPopupEntries)
        if (entry.fKey)
            actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIActionComponentBoss, "Tabrova Zodi"});
    for (size_t i = 0; i < std::size(kTBUIPanelPopupSeparators); ++i)
        actions.push_back(
            {ActionID(kTBUIPanelPopupFirstSeparator + static_cast<uint32>(i)), "-", kInvalidClass, "", 0, false});
    actions.push_back({kTBUIPresetsMenuAction, "", kTBUIDynamicPresetsMenuBoss, "VADAR Other", 0x102, false});
    for (const TBUIPresetsMenuEntry& entry : kTBUIPresetsMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIDynamicPresetsMenuBoss, "Tabrova Zodi"});
    actions.push_back({kTBUITagsMenuAction, "", kTBUIDynamicTagsMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUIDownloadMenuAction, "", kTBUIDynamicDownloadMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUITableFieldsMenuAction, "", kTBUIDynamicFieldMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUITableFormatMenuAction, "", kTBUIDynamicFormatMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUIAssetMenuAction, "", kTBUIActionComponentBoss, "VADAR Other", 0x102, false});
    for (ActionID lua : kTBUILuaMenuActions)
        actions.push_back({lua, "", kTBUILUADynamicMenuBoss, "VADAR Other", 0x102, false});
    for (const TBUIBookPanelEntry& entry : kTBUIBookPanelEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIBookPanelActionBoss, "Tabrova Zodi"});
    actions.push_back({kTBUIAdoptFieldsMenuAction, "", kTBUIAdoptFieldMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUILibPanelMarkAction, "0x53500kTBLibraryMarkMenuKey", kTBUILibPanelActionComponentBoss,
                       "Tabrova Zodi"});
    return actions;
}

std::vector<MenuItemResource> TBUIMenuActionMenuItems()
{
    std::vector<MenuItemResource> items{{kTBUINewDataSourceMenuAction, kTBUINewDataSourceMenuPath, 0, true}};
    for (const TBUIPanelPopupEntry& entry : kTBUIPanelPopupEntries)
        items.push_back({ActionID(entry.fAction), kTBUIPanelPopupMenuName, entry.fPosition});
    for (size_t i = 0; i < std::size(kTBUIPanelPopupSeparators); ++i)
        items.push_back({ActionID(kTBUIPanelPopupFirstSeparator + static_cast<uint32>(i)), kTBUIPanelPopupMenuName,
                         kTBUIPanelPopupSeparators[i]});
    items.push_back({kTBUIPresetsMenuAction, kTBUIPresetsMenuPath, 0, true});
    for (const TBUIPresetsMenuEntry& entry : kTBUIPresetsMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIPresetsMenuPath, entry.fPosition});
    items.push_back({kTBUITagsMenuAction, kTBUITagsMenuPath, 0, true});
    items.push_back({kTBUIDownloadMenuAction, kTBUIPanelPopupMenuName, 0, true});
    items.push_back({kTBUITableFieldsMenuAction, kTBUITableFieldsMenuPath, 0, true});
    items.push_back({kTBUITableFormatMenuAction, kTBUITableFormatMenuPath, 0, true});
    items.push_back({kTBUIAssetMenuAction, kTBUIPanelPopupMenuName, 0, true});
    for (size_t i = 0; i < std::size(kTBUILuaMenuActions); ++i)
        items.push_back({kTBUILuaMenuActions[i], kTBUILuaMenuPaths[i], 0, true});
    for (size_t i = 0; i < std::size(kTBUIBookPanelEntries); ++i)
        items.push_back({ActionID(kTBUIBookPanelEntries[i].fAction), kTBUIBookPanelMenuPath, static_cast<double>(i + 1)});
    items.push_back({kTBUIAdoptFieldsMenuAction, kTBUIAdoptFieldsMenuPath, 0, true});
    items.push_back({kTBUILibPanelMarkAction, kTBUILibraryPanelMenuPath, 100});
    return items;
}

std::vector<DynamicActionRangeResource> TBUIMenuActionRanges()
{
    return {{kTBUIFirstNewDataSourceAction, kTBUILastNewDataSourceAction, kTBUIDynDataSourceMenuBoss}};
}
