// The grouping dialog (300): the view's columns on the left, its grouping levels on the
// right, the selected level's order, display and sort fields below them.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "drawing/DrawingIDs.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares the classes of the grouping dialog and lays the dialog out. The class list puts
// controller, observer and data on the dialog's boss and gives each of the two tables its own row
// renderer; the view function then places widgets of those classes by number and frame. The two
// functions meet only in the shared class constants, so a class replaced in one has to be replaced
// in the other. Neither keeps state: each call builds its result anew.
std::vector<ClassDeclaration> TBUIGroupingDialogClasses()
{
    // Both tables build on kTBUIOptionsTableWidgetBoss and differ here only in their renderer, so
    // behaviour meant for both belongs on that base.
    return {
        // The dialog carries the working copy of the view's grouping and the view's reference.
        {kTBUIGroupDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIGroupDialogControllerImpl},
          {IID_IOBSERVER, kTBUIGroupDialogObserverImpl},
          {IID_ITBDSVGROUPOPTIONS, kTBDSVGroupOptionsImpl},
          {IID_IUIDDATA, kUIDDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIGroupFieldsTableWidgetBoss,
         kTBUIOptionsTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIColumnHeaderRowRendererImpl}}},
        {kTBUIGroupLevelsTableWidgetBoss,
         kTBUIOptionsTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIGroupOptionsRowRendererImpl}}},
        // The panel menu's component, whose grouping item opens the dialog.
        {kTBUIRightClickMenuActionComponentBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUIRightClickMenuActionComponentImpl}, {IID_ITBUILUAACTIONS, kTBUILuaActionsImpl}}},
    };
}

std::vector<ViewResource> TBUIGroupingDialogViews()
{
    ViewWidget dialog = LayoutWidget(kTBUIGroupDialogBoss, 0x8cca1, 0, 0, 600, 470, "Grouping");
    // Children are framed from the panel's own corner: "Sort by:" at (0, 60) below shows at (220,
    // 390) in the dialog.
    ViewWidget details = LayoutWidget(kGenericPanelWidgetBoss, 0x8ccd8, 220, 330, 500, 460);
    details.fChildren = {
        LayoutWidget(kRadioButtonWidgetBoss, 0x8cca3, 0, 0, 130, 20, "Ascending"),
        LayoutWidget(kRadioButtonWidgetBoss, 0x8cca4, 140, 0, 270, 20, "Descending"),
        LayoutWidget(kCheckBoxWidgetBoss, 0x8ccd7, 0, 30, 120, 50, "Display:"),
        LayoutWidget(kDropDownListWidgetBoss, 0x8ccd6, 130, 30, 280, 50),
        LayoutWidget(kCheckBoxWidgetBoss, 0xe5418, 0, 60, 120, 80, "Sort by:"),
        LayoutWidget(kDropDownListWidgetBoss, 0xe5419, 130, 60, 280, 80),
    };
    // The list copies details, so its children have to be complete by now; a later change to it
    // would not reach the dialog. Each scroll bar starts at its table's right edge, 174 or 484,
    // and spans the same 40 to 320, so a table that is moved or resized needs its bar changed with
    // it.
    dialog.fChildren = {
        LayoutWidget(kTBUIEditBoxWidgetBoss, 0xe54b2, 10, 10, 190, 30),
        LayoutWidget(kTBUIGroupFieldsTableWidgetBoss, 0x8cc02, 10, 40, 174, 320),
        LayoutWidget(kVScrollBarWidgetBoss, 0x8cc04, 174, 40, 190, 320),
        LayoutWidget(kButtonWidgetBoss, 0x8cca7, 195, 150, 215, 170, ">"),
        LayoutWidget(kButtonWidgetBoss, 0x8cca8, 195, 180, 215, 200, "<"),
        LayoutWidget(kTBUIGroupLevelsTableWidgetBoss, 0x8cca6, 220, 40, 484, 320),
        LayoutWidget(kVScrollBarWidgetBoss, 0xe5431, 484, 40, 500, 320),
        LayoutWidget(kStaticTextWidgetBoss, 0x8cca2, 10, 330, 210, 350),
        LayoutWidget(kStaticTextWidgetBoss, 0x8cca5, 10, 355, 210, 375),
        details,
        LayoutWidget(kCheckBoxWidgetBoss, 0x146c8e, 10, 440, 210, 460, "Hide single empty groups"),
        ViewWidget{.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {510, 10, 590, 30}, .fText = "OK"},
        ViewWidget{.fClass = kCancelButtonWidgetBoss,
                   .fID = kCancelButtonWidgetID,
                   .fFrame = {510, 40, 590, 60},
                   .fText = "Cancel"},
    };
    return {{kTBUIGroupingDialogResourceID, "", dialog}};
}
