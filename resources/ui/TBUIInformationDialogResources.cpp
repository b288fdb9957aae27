// The panel information dialog: its class and its layout. The controller stacks the
// parameters group and the three lower groups below the anchor and fits the dialog's height.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

namespace {

// Builds the panel information dialog from small helpers, then declares its class and its view
// resource. InfoDlgView is the meeting point: it takes the finished anchor and parameters group
// from their own functions, fills the button groups itself and puts all of them into the dialog in
// order from top to bottom. The button and line helpers fix widths and heights, so callers give
// only a number, a position and a text. Children are framed from the corner of their group, not of
// the dialog.
ViewWidget InfoDlgButton(uint32 id, double left, double top, const char* text)
{
    return LayoutWidget(kButtonWidgetBoss, id, left, top, left + 110, top + 20, text);
}

// Label and value on one line.
void InfoDlgLine(ViewWidget& group, const char* label, uint32 value, double top)
{
    // The label gets number 0 because it is fixed text; only the value beside it carries a number
    // of its own by which it can be found and filled.
    group.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0, 10, top, 130, top + 20, label));
    group.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, value, 135, top, 365, top + 20));
}

// Lines are 20 high, so the tops of neighbouring lines step by 20. The untitled texts at 40, 60
// and 220 take the full width of label and value.
ViewWidget InfoDlgAnchor()
{
    ViewWidget anchor = LayoutWidget(kGenericPanelWidgetBoss, 0xa42c0, 15, 10, 505, 270);
    InfoDlgLine(anchor, "Data source:", 0x8cc64, 0);
    InfoDlgLine(anchor, "Specifier:", 0x8cc65, 20);
    anchor.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0x8cc78, 10, 40, 365, 60));
    anchor.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0x8cc95, 10, 60, 365, 80));
    InfoDlgLine(anchor, "Records:", 0x8cc6b, 90);
    InfoDlgLine(anchor, "Updated:", 0x8cc67, 110);
    InfoDlgLine(anchor, "Inserted:", 0x8cc68, 130);
    InfoDlgLine(anchor, "Deleted:", 0x8cc66, 150);
    InfoDlgLine(anchor, "Placed:", 0x8cc6a, 170);
    InfoDlgLine(anchor, "Different:", 0x8cc69, 190);
    anchor.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0x8ccf4, 10, 220, 365, 240));
    // Each Show button repeats the top of the line it belongs to, from "Updated:" at 110 to
    // "Different:" at 190; "Records:" has none. The numbers do not follow that order, 0x8cc6f
    // coming before 0x8cc6e, so match by position.
    anchor.fChildren.push_back(InfoDlgButton(0x8cc6d, 375, 110, "Show"));
    anchor.fChildren.push_back(InfoDlgButton(0x8cc6f, 375, 130, "Show"));
    anchor.fChildren.push_back(InfoDlgButton(0x8cc6e, 375, 150, "Show"));
    anchor.fChildren.push_back(InfoDlgButton(0x8cc74, 375, 170, "Show"));
    anchor.fChildren.push_back(InfoDlgButton(0x8cc75, 375, 190, "Show"));
    return anchor;
}

ViewWidget InfoDlgParameters()
{
    ViewWidget group = LayoutWidget(kGroupPanelWidgetBoss, 0xe544b, 15, 280, 505, 400);
    // Label and edit box numbers alternate while the lists count singly: row 3 has label 0xe5452,
    // edit box 0xe5453 and list 0xa42b9. A fifth row's label would come to 0xe5454, the number of
    // the Apply button. Edit box and list share one frame, and this layout does not choose between
    // them.
    for (uint32 row = 0; row < 4; ++row) {
        const double top = 10 + 25.0 * row;
        group.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0xe544c + 2 * row, 10, top, 150, top + 20));
        group.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0xe544d + 2 * row, 160, top, 390, top + 20));
        group.fChildren.push_back(LayoutWidget(kDropDownListWidgetBoss, 0xa42b6 + row, 160, top, 390, top + 20));
    }
    group.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xe5454, 401, 110, 481, 130, "Apply"));
    return group;
}

ViewWidget InfoDlgView()
{
    ViewWidget dialog = LayoutWidget(kTBUIInformationDialogBoss, 0x8cc63, 0, 0, 520, 560, "Panel Information");
    ViewWidget synchronise = LayoutWidget(kGroupPanelWidgetBoss, 0xe5448, 15, 410, 505, 450);
    // Buttons are 110 wide and start 115 apart, which leaves a gap of 5; the row below uses the
    // same steps.
    synchronise.fChildren = {InfoDlgButton(0x8cc72, 10, 10, "Synchronise"),
                             InfoDlgButton(0x8cc73, 125, 10, "With Document"),
                             InfoDlgButton(0x8cc8a, 240, 10, "Purge Deleted"),
                             InfoDlgButton(0x8cc76, 355, 10, "Configure")};
    ViewWidget manage = LayoutWidget(kGroupPanelWidgetBoss, 0xe5449, 15, 460, 505, 500);
    manage.fChildren = {InfoDlgButton(0x8ccab, 10, 10, "Report"), InfoDlgButton(0x8cc7b, 125, 10, "Save Defaults"),
                        InfoDlgButton(0x146c69, 240, 10, "Package"), InfoDlgButton(0x8cc7d, 355, 10, "Delete")};
    // Numbered right after the two groups above it, this one has no children and starts hidden.
    ViewWidget spare = LayoutWidget(kGroupPanelWidgetBoss, 0xe544a, 15, 510, 505, 530);
    spare.fVisible = false;
    // The groups are copied in here, so they are filled and hidden before this point.
    dialog.fChildren = {
        InfoDlgAnchor(),
        InfoDlgParameters(),
        synchronise,
        manage,
        spare,
        LayoutWidget(kCheckBoxWidgetBoss, 0xe542c, 17, 530, 200, 550, "Provider option"),
        LayoutWidget(kButtonWidgetBoss, kOKButtonWidgetID.Get(), 246, 530, 336, 550, "OK"),
    };
    return dialog;
}

}  // namespace

std::vector<ClassDeclaration> TBUIInformationDialogClasses()
{
    return {{kTBUIInformationDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIInformationDialogControllerImpl},
              {IID_IOBSERVER, kTBUIInformationDialogObserverImpl},
              {IID_IPOINTERDATA, kPointerDataImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl}}}};
}

std::vector<ViewResource> TBUIInformationDialogViews()
{
    return {{kTBUIInformationDialogResourceID, "", InfoDlgView()}};
}
