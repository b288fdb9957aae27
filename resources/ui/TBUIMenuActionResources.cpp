// The main action component's panel actions in each data source panel's popup, the hierarchy browser dialog one of them
// opens, and the File menu's new data source submenu: its boss, the unnamed item that has it rebuilt, and the
// range of its run-time entries.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

#include <string>
#include <utility>

namespace {

// Keeps the plug-in's other menus as tables and turns them into resources: classes, the folder
// browser's view, actions, menu items and one range of run-time actions. The actions function
// decides which boss answers for a number, and the items function decides where that number shows,
// so both walk the same tables and have to stay in step. Fixed commands come from the tables;
// menus filled at run time are represented by an unnamed action that leads to the boss rebuilding
// them. Separators are numbered by their index in both functions.
struct TBUIPanelPopupEntry {
    // Unique among the actions declared here, though titles may repeat: 0x8cc2f in the popup and
    // 0x8cc4c in the right-click menu share one title key but are separate actions.
    uint32 fAction;
    const char* fKey;  // nil: the action is declared with the main menu
    // Counts within the entry's own menu only, so position 1 occurs both in the Update Document
    // submenu and in the Reports submenu.
    double fPosition;
    // An entry that gives three values falls back to the popup itself; only entries for a submenu
    // name a fourth.
    const char* fMenu = kTBUIPanelPopupMenuName;
};

// Entries with this path land inside the submenu. The submenu's own place in the popup, 25, is set
// separately in TBUIMenuActionMenuItems.
constexpr const char* kTBUIUpdateDocumentMenuPath = "0x53500kTBPopupMenuNameKey:0x53500kTBUpdateDocumentSubMenuName";
constexpr const char* kTBUIReportsPopupPath = kTBUIReportsMenuPath;

// The panel actions in each data source panel's popup, after its saved subsets, and in its
// submenus: the Update Document submenu, whose title the Lua items' "palupdatedoc" share, and
// the Reports submenu, above the custom reports.
constexpr TBUIPanelPopupEntry kTBUIPanelPopupEntries[] = {
    {0x8cc3a, "0x53500kTBUpdateDocumentMenuNameKey", 1, kTBUIUpdateDocumentMenuPath},
    {0x8cc3b, "0x53500kTBUpdateDocumentWithSelectedRowsMenuKey", 2, kTBUIUpdateDocumentMenuPath},
    {0x146c08, "0x53500kTBUpdateDocumentWithSelectedRowsQuietlyMenuKey", 3, kTBUIUpdateDocumentMenuPath},
    {0x8cc3e, "0x53500kTBUpdateDocumentSelectionMenuKey", 4, kTBUIUpdateDocumentMenuPath},
    {0x8cc4f, "0x53500kTBUpdateSelectedFieldsMenuKey", 5, kTBUIUpdateDocumentMenuPath},
    {0x146c60, "0x53500kTBUpdateXMLTagsMenuKey", 6, kTBUIUpdateDocumentMenuPath},
    {0x8cc3f, "0x53500kTBUpdateDataFromDocumentMenuKey", 11, kTBUIUpdateDocumentMenuPath},
    {0x8cc44, "0x53500kTBUpdateDataFromDocumentSelectionMenuKey", 12, kTBUIUpdateDocumentMenuPath},
    {0x8cc06, "0x53500kTBWriteBackToDataSourceMenuKey", 13, kTBUIUpdateDocumentMenuPath},
    {0x8cc07, "0x53500kTBSynchronizeDataSourceMenuKey", 21, kTBUIUpdateDocumentMenuPath},
    {0x8ccfc, "0x53500kTBSynchronizeSelectedAndCheckMenuKey", 22, kTBUIUpdateDocumentMenuPath},
    {0x8cc38, "0x53500kTBSynchronizeWithDocumentMenuKey", 23, kTBUIUpdateDocumentMenuPath},
    {0x8cc40, "0x53500kTBSelectDocumentSelectionInPanelMenuKey", 24, kTBUIUpdateDocumentMenuPath},
    {0x8ccdb, "0x53500kTBDataSourceReportMenuKey", 1, kTBUIReportsPopupPath},
    {0x8ccdc, "0x53500kTBPanelReportMenuKey", 2, kTBUIReportsPopupPath},
    {0x8ccdd, "0x53500kTBFieldMarkersReportMenuKey", 3, kTBUIReportsPopupPath},
    {0x8ccfd, "0x53500kTBSpaceUsageReportMenuKey", 4, kTBUIReportsPopupPath},
    {0x8cc08, "0x53500kTBFilterMenuKey", 100},
    {0x8cc31, "0x53500kTBAdvancedFilterOptionsMenuKey", 110},
    {0x8cc09, "0x53500kTBShowAllRecordsMenuKey", 120},
    {0x8cc51, "0x53500kTBRemoveSelectedRowsMenuKey", 130},
    {0x8cc34, "0x53500kTBEmptyPanelMenuKey", 140},
    {0x8cc53, "0x53500kTBGroupingMenuKey", 145},
    {0x8cc55, "0x53500kTBUngroupMenuKey", 150},
    {0x8cc46, "0x53500kTBLockPanelMenuNameKey", 160},
    {0x8cc2f, "0x53500kTBHideMarkersMenuNameKey", 200},
    {0x8ccbd, "0x53500kTBRemovePanelSelectionMarkersMenuKey", 210},
    {0x8cc5b, "0x53500kTBMarkupSelectionMenuKey", 220},
    {0x146c72, "0x53500kTBAdoptFieldsForSelectionMenuKey", 230},
    {0x8ccf9, nullptr, 240},
    {0x8ccfa, nullptr, 250},
    {0x8ccd5, nullptr, 260},
    {0x8ccfb, "0x53500kTBInsertSelectedRowsMenuKey", 265},
    {0x8ccb7, "0x53500kTBReplaceFieldsMenuKey", 300},
    {0x8cc54, "0x53500kTBPageNumbersMenuKey", 310},
    {0x146c09, "0x53500kTBPagePositionsMenuKey", 320},
    {0x8ccc2, "0x53500kTBTextTagsMenuKey", 330},
    {0x8ccb5, "0x53500kTBLoadFieldDefinitionsMenuKey", 350},
    {0x8ccb6, "0x53500kTBSaveFieldDefinitionsMenuKey", 351},
    {0x146cf2, "0x53500kTBFieldDefinitionsFromDataSourceMenuKey", 352},
    {0x146c0c, "0x53500kTBNewCustomFieldMenuKey", 353},
    {0x8cc5c, "0x53500kTBFormattingRulesOnUpdateMenuKey", 354},
    {0x146c59, "0x53500kTBEncryptDataSourceMenuKey", 355},
    {0x8cccf, "0x53500kTBEncryptSuppressedUIMenuKey", 356},
    {0x8cc35, "0x53500kTBNewPanelMenuKey", 360},
    {0x8cc04, "0x53500kTBNewDataSourcePanelMenuKey", 361},
    {0x8cc02, "0x53500kTBPanelPreferencesMenuKey", 362},
    {0x146ca1, "0x53500kTBPanelViewMenuKey", 363},
    {0x146c8e, "0x53500kTBPanelDataSourceSettingsMenuKey", 364},
    {0x146c20, "0x53500kTBSelectedDataSourceInformationMenuKey", 365},
    {0x8cc59, "0x53500kTBBrowseFoldersMenuKey", 366},
    {0x8cc05, "0x53500kTBClosePanelMenuKey", 400},
};
// A separator of a menu, after the item before its position.
struct TBUIMenuSeparator {
    // Has to lie strictly between the positions of the neighbouring items in the same menu,
    // including items that other functions add.
    double fPosition;
    const char* fMenu;
};
// The order of the rows decides only the separators' numbers, not where they show, so the two
// menus may be mixed. The value 349.5 falls between the Reports submenu, which
// TBUILuaDialogMenuItems puts at 340, and the field definitions from 350. The one at 390 comes
// after the customer processes at 370.
constexpr TBUIMenuSeparator kTBUIPanelPopupSeparators[] = {
    {170, kTBUIPanelPopupMenuName},     {270, kTBUIPanelPopupMenuName},     {390, kTBUIPanelPopupMenuName},
    {10, kTBUIUpdateDocumentMenuPath}, {20, kTBUIUpdateDocumentMenuPath}, {349.5, kTBUIPanelPopupMenuName},
    {357, kTBUIPanelPopupMenuName},
};
// Separator actions of the popup (numbers of our choosing, beside the main menu's): eight.
constexpr uint32 kTBUIPanelPopupFirstSeparator = 0x146fa8;
// Stops the build when the table outgrows the eight numbers set aside, 0x146fa8 to 0x146faf. The
// seven rows use the numbers up to 0x146fae, so one more fits.
static_assert(std::size(kTBUIPanelPopupSeparators) <= 8);

// The main action component's actions in other menus: the main menu's submenu of new data
// sources from the workspace's templates, the record panel's flyout and a data source panel's
// right-click menu.
constexpr const char* kTBUITemplatesMenuPath = "Main:Tabrova Zodi:0x53500kTBNewDataSourceFromTemplateMenuKey";
// Each row names its menu, as there is no default here, and needs a title key:
// TBUIMenuActionActions declares these rows without the test for nil that it makes for the popup.
struct TBUIOtherMenuEntry {
    uint32 fAction;
    const char* fKey;
    const char* fMenu;
    double fPosition;
};
// The five template commands start with the same title and are told apart only by their
// consecutive numbers, 0x8ccee to 0x8ccf2. A sixth would need a number of its own, since 0x8ccf3
// is already a command of the main menu.
constexpr TBUIOtherMenuEntry kTBUIOtherMenuEntries[] = {
    // Named after the workspace's first five templates as the submenu shows (TBUIActionComponent).
    {0x8ccee, "0x53500kTBNoTemplateMenuKey", kTBUITemplatesMenuPath, 1},
    {0x8ccef, "0x53500kTBNoTemplateMenuKey", kTBUITemplatesMenuPath, 2},
    {0x8ccf0, "0x53500kTBNoTemplateMenuKey", kTBUITemplatesMenuPath, 3},
    {0x8ccf1, "0x53500kTBNoTemplateMenuKey", kTBUITemplatesMenuPath, 4},
    {0x8ccf2, "0x53500kTBNoTemplateMenuKey", kTBUITemplatesMenuPath, 5},
    {0x8ccc4, "0x53500kTBPanelPreferencesMenuKey", "TBUIRecordPanelMenu", 340},
    {0x146c71, "0x53500kTBFieldDialogOfCellsMenuKey", "TBUIRightClickPanelMenu", 15},
    {0x8cc4c, "0x53500kTBHideMarkersMenuNameKey", "TBUIRightClickPanelMenu", 800},
};

// The fixed commands of the presets submenu, before its presets (from position 30).
struct TBUIPresetsMenuEntry {
    uint32 fAction;
    const char* fKey;
    // Stays below 30, where the presets themselves begin, so that the fixed commands keep their
    // place above them.
    double fPosition;
};
// Unlike the popup's commands, these are performed by kTBUIDynamicPresetsMenuBoss, the boss that
// also rebuilds the menu.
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
// Runs parallel to kTBUILuaMenuActions: entry i is the menu in which action i sits. Both lists
// need the same length and order, because the loop that pairs them takes its count from the
// actions alone.
constexpr const char* kTBUILuaMenuPaths[] = {kTBUIPanelPopupMenuName, "TBUIRightClickPanelMenu", "Main:Tabrova Zodi",
                                             kTBUIVersionsPanelMenuPath};

// The system's items in the host's book panel menu, in menu order.
struct TBUIBookPanelEntry {
    // There is no position field: the row's place in the table becomes its position, so moving a
    // row moves the item.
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
// A submenu of the host's book panel menu; the book items go in here and not among the host's own.
constexpr const char* kTBUIBookPanelMenuPath = "BookPanelMenu:Tabrova Zodi";

// The customer processes of a panel's popup, in menu order.
const std::pair<ActionID, const char*> kTBUICustomerProcessEntries[] = {
    {kTBUIFillTemplateFrameAction, "0x53500kTBFillTemplateFrameMenuKey"},
    {kTBUIRefreshTemplateFramesAction, "0x53500kTBRefreshTemplateFramesMenuKey"},
    {kTBUIMeasureNoticesAction, "0x53500kTBMeasureNoticesMenuKey"},
};

}  // namespace

// Most of these bosses pair a dynamic menu with an action component, so the boss that rebuilds a
// menu also performs the items it put there. The book panel, library panel and customer process
// bosses have only the component, since their items are fixed by the tables above. The panel menu
// helper is attached separately to each boss that lists it.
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
        {kTBUICustomerProcessActionBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUICustomerProcessActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

// The browser is 600 wide with its scroll bar directly below, from 270 to 286, so the two have to
// be moved together. The OK button uses the default size of 80 by 20, which ends it at 610, flush
// with the browser's right edge.
std::vector<ViewResource> TBUIMenuActionViews()
{
    // The hierarchy browser with the horizontal scroll bar its adaptor names, and a button that
    // closes the dialog.
    ViewWidget browser = LayoutWidget(kTBUIPanelActionDialogBoss, kTBUIHierarchyBrowserDialogWidgetID.Get(), 0, 0, 620,
                                      330, "Browse Folders");
    // 0x8cc05 is a widget number here. The popup table uses the same value as an action number;
    // WidgetID and ActionID keep the two apart.
    browser.fChildren = {
        LayoutWidget(kTBUIHierarchyBrowserWidgetBoss, kTBUIHierarchyBrowserWidgetID.Get(), 10, 10, 610, 270),
        LayoutWidget(kHScrollBarWidgetBoss, 0x8cc05, 10, 270, 610, 286),
        LayoutOKCancel(true, 530, 296),
    };
    return {{kTBUIHierarchyBrowserDialogRsrcID, "", browser}};
}

// Declares each command once and names the boss that performs it. A number added to a table
// reaches its component only through this function, and shows in a menu only through
// TBUIMenuActionMenuItems.
std::vector<ActionResource> TBUIMenuActionActions()
{
    // Unnamed: the item only asks for the rebuild and does not show itself.
    std::vector<ActionResource> actions{
        {kTBUINewDataSourceMenuAction, "", kTBUIDynDataSourceMenuBoss, "VADAR Other", 0x102, false}};
    // Rows without a key are skipped because TBUIMainMenuActions already declares 0x8ccf9, 0x8ccfa
    // and 0x8ccd5; declaring them again would give one number two declarations. They still get
    // their popup items, as the items function makes no such test.
    for (const TBUIPanelPopupEntry& entry : kTBUIPanelPopupEntries)
        if (entry.fKey)
            actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIActionComponentBoss, "Tabrova Zodi"});
    for (const TBUIOtherMenuEntry& entry : kTBUIOtherMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIActionComponentBoss, "Tabrova Zodi"});
    // The index alone makes the number: row 5, at 349.5, becomes 0x146fad. The items function has
    // to count in the same way.
    for (size_t i = 0; i < std::size(kTBUIPanelPopupSeparators); ++i)
        actions.push_back(
            {ActionID(kTBUIPanelPopupFirstSeparator + static_cast<uint32>(i)), "-", kInvalidClass, "", 0, false});
    // Like the first action above, this one has no title and leads to the boss that rebuilds the
    // menu; the preset commands after it go to that same boss.
    actions.push_back({kTBUIPresetsMenuAction, "", kTBUIDynamicPresetsMenuBoss, "VADAR Other", 0x102, false});
    for (const TBUIPresetsMenuEntry& entry : kTBUIPresetsMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIDynamicPresetsMenuBoss, "Tabrova Zodi"});
    // From here each unnamed action differs only in its number and its boss. Naming the wrong boss
    // would send the request to one that rebuilds a different menu.
    actions.push_back({kTBUITagsMenuAction, "", kTBUIDynamicTagsMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUIDownloadMenuAction, "", kTBUIDynamicDownloadMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUITableFieldsMenuAction, "", kTBUIDynamicFieldMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUITableFormatMenuAction, "", kTBUIDynamicFormatMenuBoss, "VADAR Other", 0x102, false});
    // The exception among the rebuild items: it goes to the main action component's boss and not
    // to a boss of its own.
    actions.push_back({kTBUIAssetMenuAction, "", kTBUIActionComponentBoss, "VADAR Other", 0x102, false});
    // All four Lua items share one boss, so it has to tell from the action or the menu which of
    // them is being rebuilt.
    for (ActionID lua : kTBUILuaMenuActions)
        actions.push_back({lua, "", kTBUILUADynamicMenuBoss, "VADAR Other", 0x102, false});
    // Book commands go to their own component, not to the main one that serves the popup.
    for (const TBUIBookPanelEntry& entry : kTBUIBookPanelEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIBookPanelActionBoss, "Tabrova Zodi"});
    actions.push_back({kTBUIAdoptFieldsMenuAction, "", kTBUIAdoptFieldMenuBoss, "VADAR Other", 0x102, false});
    actions.push_back({kTBUILibPanelMarkAction, "0x53500kTBLibraryMarkMenuKey", kTBUILibPanelActionComponentBoss,
                       "Tabrova Zodi"});
    for (const auto& [action, key] : kTBUICustomerProcessEntries)
        actions.push_back({action, key, kTBUICustomerProcessActionBoss, "Tabrova Zodi"});
    return actions;
}

// Places what TBUIMenuActionActions declares. Three kinds of item are mixed here: ActionID(0)
// places a submenu itself, a table's number places a command or separator, and an item with
// position 0 and a final true stands for a menu's rebuild.
std::vector<MenuItemResource> TBUIMenuActionMenuItems()
{
    std::vector<MenuItemResource> items{{kTBUINewDataSourceMenuAction, kTBUINewDataSourceMenuPath, 0, true}};
    // The Update Document submenu before the saved subsets' items; the templates' after the
    // main menu's synchronisations.
    items.push_back({ActionID(0), kTBUIUpdateDocumentMenuPath, 25});
    // The main menu's last synchronisation command is at 45 and its separator at 50, so 47 puts
    // the submenu at the end of that group.
    items.push_back({ActionID(0), kTBUITemplatesMenuPath, 47});
    // Each row is placed, including those whose action is declared with the main menu, so the same
    // command shows in both menus under one number.
    for (const TBUIPanelPopupEntry& entry : kTBUIPanelPopupEntries)
        items.push_back({ActionID(entry.fAction), entry.fMenu, entry.fPosition});
    for (const TBUIOtherMenuEntry& entry : kTBUIOtherMenuEntries)
        items.push_back({ActionID(entry.fAction), entry.fMenu, entry.fPosition});
    // The number comes from the index while menu and position come from the row, which lets one
    // run of numbers serve both the popup and its submenu.
    for (size_t i = 0; i < std::size(kTBUIPanelPopupSeparators); ++i)
        items.push_back({ActionID(kTBUIPanelPopupFirstSeparator + static_cast<uint32>(i)),
                         kTBUIPanelPopupSeparators[i].fMenu, kTBUIPanelPopupSeparators[i].fPosition});
    items.push_back({kTBUIPresetsMenuAction, kTBUIPresetsMenuPath, 0, true});
    // The fixed commands go into the same menu as the rebuild item before them, at positions 1 to
    // 5.
    for (const TBUIPresetsMenuEntry& entry : kTBUIPresetsMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIPresetsMenuPath, entry.fPosition});
    items.push_back({kTBUITagsMenuAction, kTBUITagsMenuPath, 0, true});
    // This item and the asset item go straight into the panel's popup and not into a submenu, as
    // does the first of the Lua items, so several rebuild items share that menu.
    items.push_back({kTBUIDownloadMenuAction, kTBUIPanelPopupMenuName, 0, true});
    items.push_back({kTBUITableFieldsMenuAction, kTBUITableFieldsMenuPath, 0, true});
    items.push_back({kTBUITableFormatMenuAction, kTBUITableFormatMenuPath, 0, true});
    items.push_back({kTBUIAssetMenuAction, kTBUIPanelPopupMenuName, 0, true});
    // Pairs the two lists by index: index 2, for instance, puts the application menu's action into
    // "Main:Tabrova Zodi".
    for (size_t i = 0; i < std::size(kTBUILuaMenuActions); ++i)
        items.push_back({kTBUILuaMenuActions[i], kTBUILuaMenuPaths[i], 0, true});
    // Positions start at 1, so the first row sits at 1 and the fourteenth at 14. The cast is
    // required because a size_t may not be narrowed to a double inside braces.
    for (size_t i = 0; i < std::size(kTBUIBookPanelEntries); ++i)
        items.push_back({ActionID(kTBUIBookPanelEntries[i].fAction), kTBUIBookPanelMenuPath, static_cast<double>(i + 1)});
    items.push_back({kTBUIAdoptFieldsMenuAction, kTBUIAdoptFieldsMenuPath, 0, true});
    items.push_back({kTBUILibPanelMarkAction, kTBUILibraryPanelMenuPath, 100});
    // Puts the submenu between the folder browser's command at 366 and the separator at 390; its
    // entries follow below with positions of their own.
    items.push_back({ActionID(0), kTBUICustomerProcessMenuPath, 370});
    // Counted by hand because the loop has no index; the three entries get 1, 2 and 3 in table
    // order.
    double position = 1;
    for (const auto& entry : kTBUICustomerProcessEntries)
        items.push_back({entry.first, kTBUICustomerProcessMenuPath, position++});
    return items;
}

// Entries created at run time cannot be listed as single actions, so the whole span from first to
// last is assigned to a boss. It is the same boss that kTBUINewDataSourceMenuAction names for the
// rebuild, so the one that adds the entries also performs them, and the numbers it hands out have
// to stay within the span.
std::vector<DynamicActionRangeResource> TBUIMenuActionRanges()
{
    return {{kTBUIFirstNewDataSourceAction, kTBUILastNewDataSourceAction, kTBUIDynDataSourceMenuBoss}};
}
