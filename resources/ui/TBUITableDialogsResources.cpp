// The table options dialogs: the table dialog (340) with its four kinds' panels.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUITableDialogsClasses()
{
    return {
        // The working population data; the view the dialog is for in the host's UID data.
        {kTBUITableDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableDialogObserverImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        // The template's dialog: the population data it edits, the mode, the source text and
        // the view in the host's data.
        {kTBUITableXSLDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITableXSLDialogControllerImpl},
          {IID_IOBSERVER, kTBUITableXSLDialogObserverImpl},
          {IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIXSLPreviewTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIXSLTableRendererImpl}, {IID_ITIP, kTBUIXSLToolTipImpl}}},
        // A click in the template box pops up the snippet menu over it.
        {kTBUIXSLTemplateEditBoxWidgetBoss,
         kEditBoxWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUITableXSLTemplateWidgetEventHandlerImpl}}},
        {kTBUIFunctionMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIFunctionDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIFunctionActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
    };
}

namespace {

ViewWidget TableDlgsList(uint32 id, double left, double top, std::vector<std::string> items, double width = 200)
{
    ViewWidget list = LayoutWidget(kDropDownListWidgetBoss, id, left, top, left + width, top + 20);
    list.fItems = std::move(items);
    return list;
}

ViewWidget TableDlgsLabel(double left, double top, const char* text, uint32 id = 0)
{
    return LayoutWidget(kStaticTextWidgetBoss, id, left, top, left + 140, top + 20, text);
}

ViewWidget TableDlgsPanel(uint32 id, double top, double bottom)
{
    return LayoutWidget(kGenericPanelWidgetBoss, id, 10, top, 590, bottom);
}

ViewWidget TableDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableDialogBoss, 0xa4454, 0, 0, 600, 470, "Table Options");
    dialog.fChildren.push_back(TableDlgsLabel(10, 10, "Kind of table"));
    dialog.fChildren.push_back(
        TableDlgsList(0x146c3c, 150, 10, {"Design-driven table", "HTML/XSL table", "Tabular field", "Other"}));

    // The width options of every kind; the two modes are one group.
    ViewWidget width = LayoutWidget(kGenericPanelWidgetBoss, 0, 10, 40, 590, 100);
    width.fChildren = {
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c59, 0, 0, 140, 20, "Fixed width"),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c5a, 0, 25, 140, 45, "Width between"),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0x146c4c, 150, 25, 220, 45),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xe543d, 230, 25, 300, 45),
        TableDlgsLabel(310, 0, "Space allocation"),
        TableDlgsList(0x146c5d, 440, 0, {"Evenly", "Proportionally"}, 130),
    };
    dialog.fChildren.push_back(std::move(width));

    ViewWidget simple = TableDlgsPanel(0x146c3e, 110, 420);
    simple.fChildren = {TableDlgsLabel(0, 0, "Expansion"),
                        TableDlgsList(0x146c5e, 150, 0, {"Vertically", "Horizontally", "None"})};
    dialog.fChildren.push_back(std::move(simple));

    ViewWidget html = TableDlgsPanel(0x146c3d, 110, 420);
    ViewWidget source = LayoutWidget(kGenericPanelWidgetBoss, 0, 0, 0, 580, 80);
    source.fChildren = {
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c48, 0, 0, 140, 20, "Records"),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c47, 0, 25, 140, 45, "Field"),
        TableDlgsList(0x146c40, 150, 25, {}),
        LayoutWidget(kRadioButtonWidgetBoss, 0x146c4e, 0, 50, 140, 70, "Query"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c4f, 150, 50, 400, 70),
        TableDlgsList(0x146c50, 410, 50, {"Records", "HTML"}, 160),
    };
    html.fChildren.push_back(std::move(source));
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c41, 0, 90, 190, 110, "Remove empty columns"));
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c43, 200, 90, 380, 110, "Use design header"));
    html.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x146c44, 390, 90, 570, 110, "Use design footer"));
    html.fChildren.push_back(TableDlgsLabel(0, 120, "Starting column"));
    html.fChildren.push_back(LayoutWidget(kNumberEditBoxWidgetBoss, 0x146c4d, 150, 120, 220, 140));
    html.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0x146c45, 0, 150, 580, 270));
    html.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146c4b, 0, 280, 140, 300, "Edit XSL..."));
    html.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x146c4a, 150, 280, 290, 300, "Show Source XML"));
    dialog.fChildren.push_back(std::move(html));

    ViewWidget tabular = TableDlgsPanel(0x146caa, 110, 420);
    tabular.fChildren = {
        TableDlgsLabel(0, 0, "Tabular field"),
        TableDlgsList(0x146cab, 150, 0, {"None", "-"}),
        TableDlgsLabel(0, 30, "Update"),
        TableDlgsList(0x146ce6, 150, 30,
                      {"Populate from the table as a prototype", "Replace the table with a new one",
                       "Populate the existing table", "Replace and populate through a formatting rule"},
                      300),
        TableDlgsLabel(0, 60, "Formatting rule", 0xa4295),
        TableDlgsList(0xa4296, 150, 60, {}),
        LayoutWidget(kCheckBoxWidgetBoss, 0x146cac, 0, 90, 190, 110, "Use design header"),
        LayoutWidget(kCheckBoxWidgetBoss, 0x146cad, 200, 90, 380, 110, "Use design footer"),
        TableDlgsLabel(0, 120, "Orientation", 0xa42d6),
        TableDlgsList(0x146cb0, 150, 120, {"Vertical", "Horizontal"}),
        LayoutWidget(kCheckBoxWidgetBoss, 0xa42d1, 0, 150, 190, 170, "Apply a filter"),
        TableDlgsLabel(0, 180, "Column", 0xa42d2),
        LayoutWidget(kNumberEditBoxWidgetBoss, 0xa42d3, 150, 180, 220, 200),
        TableDlgsLabel(230, 180, "Value", 0xa42d4),
        LayoutWidget(kEditBoxWidgetBoss, 0xa42d5, 300, 180, 570, 200),
    };
    dialog.fChildren.push_back(std::move(tabular));

    ViewWidget other = TableDlgsPanel(0x146c3f, 110, 420);
    other.fChildren = {LayoutWidget(kEditBoxWidgetBoss, 0x146c49, 0, 0, 580, 300)};
    dialog.fChildren.push_back(std::move(other));

    dialog.fChildren.push_back(LayoutOKCancel(false, 420, 436));
    dialog.fChildren.push_back(LayoutOKCancel(true, 510, 436));
    return dialog;
}

ViewWidget TableXSLDialogView()
{
    ViewWidget dialog = LayoutWidget(kTBUITableXSLDialogBoss, 0xa4494, 0, 0, 760, 560, "XSL Table");
    dialog.fChildren = {
        TableDlgsLabel(10, 10, "XSL template"),
        LayoutWidget(kTBUIXSLTemplateEditBoxWidgetBoss, 0x146c45, 10, 30, 370, 250),
        TableDlgsLabel(390, 10, "Source XML"),
        LayoutWidget(kEditBoxWidgetBoss, 0x146c61, 390, 30, 750, 250),
        LayoutWidget(kTBUIXSLPreviewTableWidgetBoss, 0x8cc02, 10, 290, 734, 500),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 734, 290, 750, 500),
        LayoutWidget(kHScrollBarWidgetBoss, 0x8cc05, 10, 500, 734, 516),
        LayoutWidget(kButtonWidgetBoss, 0x146c4b, 10, 260, 150, 280, "Preview"),
        LayoutWidget(kButtonWidgetBoss, 0x146c60, 160, 260, 320, 280, "Show Source XML"),
        LayoutWidget(kButtonWidgetBoss, 0x146c62, 330, 260, 450, 280, "Refresh"),
        LayoutOKCancel(false, 580, 528),
        LayoutOKCancel(true, 670, 528),
    };
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUITableDialogsViews()
{
    return {{kTBUIPanelViewSettingsDialogRsrcID, "", TableDialogView()},
            {kTBUIXSLTableDialogRsrcID, "", TableXSLDialogView()}};
}

std::vector<ActionResource> TBUITableDialogsActions()
{
    return {{kTBUIFunctionMenuAction, "", kTBUIFunctionMenuBoss, "VADAR Other", 0x102, false}};
}

std::vector<MenuItemResource> TBUITableDialogsMenuItems()
{
    return {{kTBUIFunctionMenuAction, kTBUIFunctionContextMenuPath, 0, true}};
}
