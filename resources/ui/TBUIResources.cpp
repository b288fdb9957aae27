#include "TBUIResources.h"

#include "TBID.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "drawing/DrawingIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "text/TextIDs.h"
#include "ui/UIIDs.h"

namespace {

std::vector<ClassDeclaration> Classes()
{
    std::vector<ClassDeclaration> classes = TBUITableClasses();
    for (ClassDeclaration& dialog : TBUICleansingDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIFilterDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIFieldOptionsClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIGroupingDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& list : TBUIRuleFilterListClasses()) classes.push_back(std::move(list));
    for (ClassDeclaration& dialog : TBUIInformationDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIPanelDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& widget : TBUIPanelWidgetsClasses()) classes.push_back(std::move(widget));
    for (ClassDeclaration& dialog : TBUICleansingOptionEditorClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIFieldTypeDialogsClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIServiceDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUILuaDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIFormattingRuleDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIRulesDialogsClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& component : TBUIRulesActionsClasses()) classes.push_back(std::move(component));
    for (ClassDeclaration& menu : TBUIMenuActionClasses()) classes.push_back(std::move(menu));
    for (ClassDeclaration& tab : TBUICustomFieldClasses()) classes.push_back(std::move(tab));
    for (ClassDeclaration& tab : TBUIFieldOptionsTabsClasses()) classes.push_back(std::move(tab));
    for (ClassDeclaration& dialog : TBUIGeneralDialogsClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& panel : TBUIRecordPanelClasses()) classes.push_back(std::move(panel));
    for (ClassDeclaration& panel : TBUIFormattingRulesPanelClasses()) classes.push_back(std::move(panel));
    for (ClassDeclaration& panel : TBUIVersionsClasses()) classes.push_back(std::move(panel));
    for (ClassDeclaration& menu : TBUIRecordPanelMenuClasses()) classes.push_back(std::move(menu));
    for (ClassDeclaration& dialog : TBUIFactoryDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIToolDialogsClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIExternalDataDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUITinyInformationDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUIDataSourceDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& dialog : TBUISearchReplaceDialogClasses()) classes.push_back(std::move(dialog));
    for (ClassDeclaration& table : TBUITextTagsDialogClasses()) classes.push_back(std::move(table));
    for (ClassDeclaration& table : TBUIExternalDataClasses()) classes.push_back(std::move(table));
    for (ClassDeclaration& dialog : TBUITableDialogsClasses()) classes.push_back(std::move(dialog));
    std::vector<ClassDeclaration> frame = {
        // The main action component: the panels submenu's fixed entries.
        {kTBUIActionComponentBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kTBUIActionComponentImpl},
                                                    {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl},
                                                    {IID_IDYNAMICMENU, kTBUIDynamicMenuImpl},
                                                    {IID_ITBUILUAACTIONS, kTBUILuaActionsImpl}}},
        {kTBUIStartupShutdownBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIStartupShutdownServiceProviderImpl},
          {IID_ISTARTUPSHUTDOWN, kTBUIStartupShutdownServiceImpl}}},
        {kTBUIDocWchResponderBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIDocWchServiceProviderImpl}, {IID_IRESPONDER, kTBUIDocWchResponderImpl}}},
        {kTBUISelectionObserverBoss, kInvalidClass, {{IID_IOBSERVER, kTBUISelectionObserverImpl}}},
        // The table control's own drag flavours: their exchange handlers and the layout's helper.
        {kTBUIProductDataExchangeHandlerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDATAEXCHANGEHANDLER, kTBUIProductDataExchangeHandlerImpl}}},
        {kTBUIImageDataExchangeHandlerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDATAEXCHANGEHANDLER, kTBUIImageDataExchangeHandlerImpl}}},
        // Products onto a page item first; onto the page where no item lies, the helper after.
        {kTBUITableDragFlavorHelperBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDRAGDROPTARGETFLAVORHELPER, kTBUITableDragFlavorHelperImpl}}},
        // A record's image dropped on a page where no item lies.
        {kTBUILayoutDragFlavorHelperBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDRAGDROPTARGETFLAVORHELPER, kTBUILayoutDragFlavorHelperImpl}}},
        {kTBUIRuleDataExchangeHandlerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDATAEXCHANGEHANDLER, kTBUIRuleDataExchangeHandlerImpl}}},
        {kTBUIRuleSetDataExchangeHandlerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDATAEXCHANGEHANDLER, kTBUIRuleSetDataExchangeHandlerImpl}}},
        {kTBUIDataSourceDataExchangeHandlerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIExchangeHandlerProviderImpl},
          {IID_IDATAEXCHANGEHANDLER, kTBUIDataSourceDataExchangeHandlerImpl}}},
        // The data source panels are made again as the host sets up its panels.
        {kTBUIPanelRegisterBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIPanelRegisterProviderImpl}, {IID_IPANELREGISTER, kTBUIPanelRegisterImpl}}},
        // The file it reads is named in its file data; the flag tells that a panel set it.
        {kTBUISuppressedUIBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUISuppressedUIServiceProviderImpl},
          {IID_ISUPPRESSEDUI, kTBUISupressedUIImpl},
          {IID_IFILEDATA, kFileDataImpl},
          {IID_IBOOLDATA, kBoolDataImpl}}},
        // Field and record markers drawn over the layout's text.
        {kTBUIFieldMarkerAdornmentBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFieldMarkerAdornmentProviderImpl},
          {IID_IGLOBALTEXTADORNMENT, kTBUIFieldMarkerAdornmentImpl}}},
        // The page items' adornments the document observer attaches.
        {kTBUIFrameTagAdornmentBoss, kInvalidClass, {{IID_IADORNMENTSHAPE, kTBUIFrameTagAdornmentImpl}}},
        {kTBUIFormattingRulesStoryAdornmentBoss,
         kInvalidClass,
         {{IID_IADORNMENTSHAPE, kTBUIFormattingRulesStoryAdornmentImpl}}},
        {kTBUIFormattingRulesPageItemAdornmentBoss,
         kInvalidClass,
         {{IID_IADORNMENTSHAPE, kTBUIFormattingRulesPageItemAdornmentImpl}}},
    };
    classes.insert(classes.end(), frame.begin(), frame.end());
    return classes;
}

std::vector<AddInDeclaration> AddIns()
{
    return {
        // Combined data sources are set up and edited in the combined data source dialog.
        {kTBCombinedProjectBoss, {{IID_ITBUIDATAPROVIDER, kTBUIExternalDataProviderUIImpl}}},
        {kSessionBoss,
         {{IID_ITBUIDRAGDROPOBSERVER, kTBUIDragDropObserverImpl},
          {IID_ITBUIDOCUMENTLISTOBSERVER, kTBUIDocumentListObserverImpl},
          {IID_ITBUIINTERFACECOLORS, kTBUIInterfaceColorsImpl},
          {IID_ITBUIINTERFACEFONTS, kTBUIInterfaceFontsImpl},
          {IID_ITBUIDRAGSTATE, kTBUIDragStateImpl}}},
        {kDocBoss, {{IID_ITBUIDOCOBSERVER, kTBUIDocObserverImpl}}},
        {kUtilsBoss, {{IID_ITBUIDIALOGS, kTBUIDialogsImpl}}},
        // A data source view keeps the panel's own options with the rest of it.
        {kTBDSVBoss,
         {{IID_ITBUIDSVVIEWOPTIONS, kTBUIDSVViewOptionsImpl}, {IID_ITBUIDSVRESOURCEDEFS, kTBUIDSVResourceDefsImpl}}},
        // Views made and deleted open and close their panels.
        {kSessionBoss, {{IID_ITBUIPANELLISTOBSERVER, kTBUIPanelDataBossListObserverImpl}}},
        // The data source panels' service.
        {kUtilsBoss, {{IID_ITBUIPANELUTILITIES, kTBUIPanelUtilitiesImpl}}},
        // The versions feature's sprites for the data source tables.
        {kUtilsBoss, {{IID_ITBUIVERSIONSSPRITES, kTBUIVersionsSpritesImpl}}},
        // The session's panel option, off until the main menu's toggle switches it.
        {kSessionBoss, {{IID_ITBUISESSIONPANELFLAG, kBoolDataImpl}}},
        // The last choices of the page number and page position dialogs.
        {kSessionBoss,
         {{IID_ITBUIPAGENUMBERCHOICES, kStringListDataImpl}, {IID_ITBUIPAGEPOSITIONCHOICES, kStringListDataImpl}}},
    };
}

std::vector<IconResource> Icons()
{
    std::vector<IconResource> icons = TBUITableIcons();
    for (const IconResource& icon : TBUITableRowIcons()) icons.push_back(icon);
    for (const IconResource& icon : TBUIPanelWidgetsIcons()) icons.push_back(icon);
    return icons;
}

std::vector<ViewResource> Views()
{
    std::vector<ViewResource> views = TBUITableViews();
    for (ViewResource& dialog : TBUICleansingDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIFilterDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIFieldOptionsViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIGroupingDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& row : TBUIRuleFilterListViews()) views.push_back(std::move(row));
    for (ViewResource& dialog : TBUIInformationDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIPanelDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUICleansingOptionEditorViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIFieldTypeDialogsViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIServiceDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUILuaDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIFormattingRuleDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIRulesDialogsViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIMenuActionViews()) views.push_back(std::move(dialog));
    for (ViewResource& tab : TBUICustomFieldViews()) views.push_back(std::move(tab));
    for (ViewResource& tab : TBUIFieldOptionsTabsViews()) views.push_back(std::move(tab));
    for (ViewResource& dialog : TBUIGeneralDialogsViews()) views.push_back(std::move(dialog));
    for (ViewResource& panel : TBUIRecordPanelViews()) views.push_back(std::move(panel));
    for (ViewResource& dialog : TBUIFactoryDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIToolDialogsViews()) views.push_back(std::move(dialog));
    for (ViewResource& panel : TBUIFormattingRulesPanelViews()) views.push_back(std::move(panel));
    for (ViewResource& panel : TBUIVersionsViews()) views.push_back(std::move(panel));
    for (ViewResource& dialog : TBUIExternalDataDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUITinyInformationDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIDataSourceDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUISearchReplaceDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIHTTPAuthenticationDialogViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUIExternalDataViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUITableDialogsViews()) views.push_back(std::move(dialog));
    for (ViewResource& dialog : TBUITextTagsDialogViews()) views.push_back(std::move(dialog));
    return views;
}

std::vector<ActionResource> Actions()
{
    std::vector<ActionResource> actions = TBUIMainMenuActions();
    for (ActionResource& action : TBUIMenuActionActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUICustomFieldActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUIRecordPanelMenuActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUIVersionsPanelMenuActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUIRulesActionsActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUITableDialogsActions()) actions.push_back(std::move(action));
    for (ActionResource& action : TBUILuaDialogActions()) actions.push_back(std::move(action));
    return actions;
}

std::vector<MenuItemResource> MenuItems()
{
    std::vector<MenuItemResource> items = TBUIMainMenuItems();
    for (MenuItemResource& item : TBUIMenuActionMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUICustomFieldMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUIRecordPanelMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUIVersionsPanelMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUIRulesActionsMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUITableDialogsMenuItems()) items.push_back(std::move(item));
    for (MenuItemResource& item : TBUILuaDialogMenuItems()) items.push_back(std::move(item));
    return items;
}

}  // namespace

const PlugInResources& TBUIResources()
{
    static const PlugInResources resources{
        .fPluginID = kTBUIPluginID,
        .fName = "Tabrova Zodi UI",
        .fClasses = Classes(),
        .fAddIns = AddIns(),
        .fStringTables = {TBUIEnglishStrings(), TBUICustomFieldStrings()},
        .fErrorStringTables = {},
        .fViews = Views(),
        .fIcons = Icons(),
        .fCursors = TBUITableCursors(),
        .fActions = Actions(),
        .fMenuItems = MenuItems(),
        .fDynamicActionRanges = TBUIMenuActionRanges(),
    };
    return resources;
}
