// The Lua dialog of tabular fields (435): the script, its apply and documentation buttons and
// the preview of the table it gives; the custom reports dialog (490) with its result table and
// its snippet button and menu; the Reports submenu of each data source panel's popup.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUILuaDialogClasses()
{
    return {
        {kTBUILuaDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUILUADialogControllerImpl},
          {IID_IOBSERVER, kTBUILUADialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}}},
        // The custom reports' result table: report rows as grids of cells, with their tips.
        {kTBUICustomReportTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBReportRowRendererImpl}, {IID_ITIP, kTBUICustomReportRowToolTipImpl}}},
        // The custom reports dialog; its panel's view is in the dialog's UID data.
        {kTBUICustomReportingDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUICustomReportingDialogControllerImpl},
          {IID_IOBSERVER, kTBUICustomReportingDialogObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        // The Reports submenu and the snippet menu, each rebuilt by the boss whose component
        // performs its items; the snippet button pops its menu up over its target widget.
        {kTBUICustomReportsMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUICustomReportsDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUICustomReportsActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUIReportLUAMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIReportLUADynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIReportLUAActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        {kTBUITableLUAReportWidgetBoss,
         kButtonWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUITableLUAReportWidgetEventHandlerImpl}, {IID_ITARGETWIDGETDATA, kIntDataImpl}}},
    };
}

std::vector<ViewResource> TBUILuaDialogViews()
{
    ViewWidget dialog = LayoutUntranslatedWidget(kTBUILuaDialogBoss, 0xa4300 + kTBUILuaTableDialogRsrcID.Get(), 0, 0,
                                                 640, 520, "Lua Tabular Field");
    dialog.fChildren = {
        LayoutWidget(kMultilineEditBoxWidgetBoss, 0x146c45, 10, 10, 630, 250),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0x146c4b, 10, 260, 110, 280, "Apply"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, 0x146c60, 120, 260, 220, 280, "Reference"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, 0x146c62, 230, 260, 330, 280, "Options"),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, 0x146c93, 340, 260, 440, 280, "Lua Documentation"),
        LayoutWidget(kTBUIDialogTableWidgetBoss, 0x8cc02, 10, 290, 614, 470),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 614, 290, 630, 470),
        LayoutWidget(kHScrollBarWidgetBoss, 0x8cc05, 10, 470, 614, 486),
        LayoutOKCancel(false, 460, 492),
        LayoutOKCancel(true, 550, 492),
    };
    ViewWidget snippets = LayoutUntranslatedWidget(kTBUITableLUAReportWidgetBoss, kTBUITableLUAReportWidgetID.Get(),
                                                   570, 240, 680, 260, "Snippets");
    snippets.fTargetWidget = WidgetID(0xa4214);
    ViewWidget reports = LayoutUntranslatedWidget(kTBUICustomReportingDialogBoss,
                                                  0xa4300 + kTBUIPanelViewDialogRsrcID.Get(), 0, 0, 840, 600,
                                                  "Custom Reports");
    reports.fChildren = {
        LayoutWidget(kMultilineEditBoxWidgetBoss, 0xa4214, 10, 10, 830, 230),
        LayoutUntranslatedWidget(kButtonWidgetBoss, 0xa4213, 10, 240, 110, 260, "Run"),
        LayoutWidget(kDropDownListWidgetBoss, 0xa4215, 120, 240, 420, 260),
        LayoutUntranslatedWidget(kIconButtonWidgetBoss, 0x146cc8, 430, 240, 560, 260, "Lua Documentation"),
        snippets,
        LayoutWidget(kTBUICustomReportTableWidgetBoss, 0x8cc02, 10, 270, 814, 550),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 814, 270, 830, 550),
        LayoutWidget(kHScrollBarWidgetBoss, 0x8cc05, 10, 550, 814, 566),
        LayoutOKCancel(false, 660, 572),
        LayoutOKCancel(true, 750, 572),
    };
    return {{kTBUILuaTableDialogRsrcID, "", dialog}, {kTBUIPanelViewDialogRsrcID, "", reports}};
}

std::vector<ActionResource> TBUILuaDialogActions()
{
    // Unnamed: the items only ask for the rebuilds and do not show themselves.
    return {{kTBUIReportsMenuAction, "", kTBUICustomReportsMenuBoss, "VADAR Other", 0x102, false},
            {kTBUIReportLUAMenuAction, "", kTBUIReportLUAMenuBoss, "VADAR Other", 0x102, false}};
}

std::vector<MenuItemResource> TBUILuaDialogMenuItems()
{
    // The Reports submenu sits in the popup after the text tags entry, before the close group.
    return {{ActionID(0), kTBUIReportsMenuPath, 340},
            {kTBUIReportsMenuAction, kTBUIReportsMenuPath, 0, true},
            {kTBUIReportLUAMenuAction, kTBUIReportLUAContextMenuPath, 0, true}};
}
