#pragma once
// The user-interface plug-in's declared resources, handed to the host at registration.

#include "objectmodel/Resources.h"

const PlugInResources& TBUIResources();
// The English string table, one of the resources.
const StringTable& TBUIEnglishStrings();
// The table control's widget classes and views.
std::vector<ClassDeclaration> TBUITableClasses();
std::vector<ViewResource> TBUITableViews();
// The icons the table control draws.
std::vector<IconResource> TBUITableIcons();
// The icons of the table's rows (twisties, synchronisation states, geometry) and its cursors.
std::vector<IconResource> TBUITableRowIcons();
std::vector<CursorResource> TBUITableCursors();
// The dialogs' classes and views.
std::vector<ClassDeclaration> TBUIDialogClasses();
std::vector<ViewResource> TBUIDialogViews();
// The cleansing options list dialog and the cleansing preview: classes and views.
std::vector<ClassDeclaration> TBUICleansingDialogClasses();
std::vector<ViewResource> TBUICleansingDialogViews();
std::vector<ClassDeclaration> TBUIFactoryDialogClasses();
std::vector<ViewResource> TBUIFactoryDialogViews();
std::vector<ClassDeclaration> TBUIToolDialogsClasses();
std::vector<ViewResource> TBUIToolDialogsViews();
// The filter dialog and the subset dialogs: classes and views.
std::vector<ClassDeclaration> TBUIFilterDialogClasses();
std::vector<ViewResource> TBUIFilterDialogViews();
// The field options dialog and its tabs: classes and views.
std::vector<ClassDeclaration> TBUIFieldOptionsClasses();
std::vector<ViewResource> TBUIFieldOptionsViews();
// The field options dialog's picture, appearance, advanced, database, notes and JSON tabs.
std::vector<ClassDeclaration> TBUIFieldOptionsTabsClasses();
std::vector<ViewResource> TBUIFieldOptionsTabsViews();
// The grouping dialog: classes and view.
std::vector<ClassDeclaration> TBUIGroupingDialogClasses();
std::vector<ViewResource> TBUIGroupingDialogViews();
// The formatting rule dialog's filter list: its tree view class and row view.
std::vector<ClassDeclaration> TBUIRuleFilterListClasses();
std::vector<ViewResource> TBUIRuleFilterListViews();
// The panel information dialog: class and view.
std::vector<ClassDeclaration> TBUIInformationDialogClasses();
std::vector<ViewResource> TBUIInformationDialogViews();
// The new panel, panel preferences and edit field content dialogs, and the panel's buttons
// with a tip: classes and views.
std::vector<ClassDeclaration> TBUIPanelDialogClasses();
std::vector<ViewResource> TBUIPanelDialogViews();
// The panels' clean-up command, the link-info toggle and the field-name menu; the toggle's icons.
std::vector<ClassDeclaration> TBUIPanelWidgetsClasses();
std::vector<IconResource> TBUIPanelWidgetsIcons();
// The cleansing option editor and the versions placeholders: classes and views.
std::vector<ClassDeclaration> TBUICleansingOptionEditorClasses();
std::vector<ViewResource> TBUICleansingOptionEditorViews();
std::vector<ClassDeclaration> TBUIFieldTypeDialogsClasses();
std::vector<ViewResource> TBUIFieldTypeDialogsViews();
// The dialog service's dialogs not built yet and the merged document dialog.
std::vector<ClassDeclaration> TBUIServiceDialogClasses();
std::vector<ViewResource> TBUIServiceDialogViews();
// The formatting rule dialog, its panel list and its six panels: classes and views.
std::vector<ClassDeclaration> TBUIFormattingRuleDialogClasses();
std::vector<ViewResource> TBUIFormattingRuleDialogViews();
std::vector<ClassDeclaration> TBUIRulesDialogsClasses();
std::vector<ViewResource> TBUIRulesDialogsViews();
std::vector<ClassDeclaration> TBUIRulesActionsClasses();
std::vector<ActionResource> TBUIRulesActionsActions();
std::vector<MenuItemResource> TBUIRulesActionsMenuItems();
// The combined data source dialog and the information dialog of one data source.
std::vector<ClassDeclaration> TBUIExternalDataDialogClasses();
std::vector<ViewResource> TBUIExternalDataDialogViews();
std::vector<ClassDeclaration> TBUITinyInformationDialogClasses();
std::vector<ViewResource> TBUITinyInformationDialogViews();
std::vector<ClassDeclaration> TBUIDataSourceDialogClasses();
std::vector<ViewResource> TBUIDataSourceDialogViews();
// The search and replace fields dialog.
std::vector<ClassDeclaration> TBUISearchReplaceDialogClasses();
std::vector<ViewResource> TBUISearchReplaceDialogViews();
// The HTTP authentication dialog's view (its class is with the tool dialogs').
std::vector<ViewResource> TBUIHTTPAuthenticationDialogViews();
// The text tags dialog's list, the text tags dialog and the text tag dialog.
std::vector<ClassDeclaration> TBUITextTagsDialogClasses();
std::vector<ViewResource> TBUITextTagsDialogViews();
// The general dialogs the dialog service opens by resource: classes and views.
std::vector<ClassDeclaration> TBUIGeneralDialogsClasses();
std::vector<ViewResource> TBUIGeneralDialogsViews();
// The main menu "Tabrova Zodi": its actions (with its separators) and items.
std::vector<ActionResource> TBUIMainMenuActions();
std::vector<MenuItemResource> TBUIMainMenuItems();
// The panel actions' dialogs of later parts, and the new data source submenu: its boss,
// dynamic item and range.
std::vector<ClassDeclaration> TBUIMenuActionClasses();
std::vector<ViewResource> TBUIMenuActionViews();
std::vector<ActionResource> TBUIMenuActionActions();
std::vector<MenuItemResource> TBUIMenuActionMenuItems();
std::vector<DynamicActionRangeResource> TBUIMenuActionRanges();
// The field options dialog's custom field tab with its field insertion menu, and the dialog
// that chooses a data source to import field options from: classes, views, the menu's
// dynamic item and the texts.
std::vector<ClassDeclaration> TBUICustomFieldClasses();
std::vector<ViewResource> TBUICustomFieldViews();
std::vector<ActionResource> TBUICustomFieldActions();
std::vector<MenuItemResource> TBUICustomFieldMenuItems();
const StringTable& TBUICustomFieldStrings();
// The record panel: its classes and its palette's view.
std::vector<ClassDeclaration> TBUIRecordPanelClasses();
std::vector<ViewResource> TBUIRecordPanelViews();
std::vector<ClassDeclaration> TBUIFormattingRulesPanelClasses();
std::vector<ViewResource> TBUIFormattingRulesPanelViews();
// The versions panel: its classes and its palette's view.
std::vector<ClassDeclaration> TBUIVersionsClasses();
std::vector<ViewResource> TBUIVersionsViews();
std::vector<ActionResource> TBUIVersionsPanelMenuActions();
std::vector<MenuItemResource> TBUIVersionsPanelMenuItems();
// The record panel's flyout menu: its action component, actions and items.
std::vector<ClassDeclaration> TBUIRecordPanelMenuClasses();
std::vector<ActionResource> TBUIRecordPanelMenuActions();
std::vector<MenuItemResource> TBUIRecordPanelMenuItems();
// The combined data source dialog's tables and the data source edit dialog: classes and views.
std::vector<ClassDeclaration> TBUIExternalDataClasses();
std::vector<ViewResource> TBUIExternalDataViews();
// The table options dialogs: classes and views.
std::vector<ClassDeclaration> TBUITableDialogsClasses();
std::vector<ViewResource> TBUITableDialogsViews();
// The XSL template box's snippet menu: its dynamic item.
std::vector<ActionResource> TBUITableDialogsActions();
std::vector<MenuItemResource> TBUITableDialogsMenuItems();
// The Lua dialog of tabular fields (435): its boss and its view.
std::vector<ClassDeclaration> TBUILuaDialogClasses();
std::vector<ViewResource> TBUILuaDialogViews();
// The Reports submenu's and the report editor's snippet menu's dynamic items.
std::vector<ActionResource> TBUILuaDialogActions();
std::vector<MenuItemResource> TBUILuaDialogMenuItems();
