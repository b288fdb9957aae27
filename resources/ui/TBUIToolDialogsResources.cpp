// The Adopt Fields submenu's entries, the auto pickup dialog (324), the HTTP settings data,
// the special character button, and the dialogs no menu opens: change keys, page-level
// formatting, file spider, key finder and the customer import.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIToolDialogsClasses()
{
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    return {
        {kTBUIAdoptFieldMenuBoss,
         kInvalidClass,
         {{IID_IDYNAMICMENU, kTBUIAdoptFieldDynamicMenuImpl},
          {IID_IACTIONCOMPONENT, kTBUIAdoptFieldActionComponentImpl},
          {IID_ITBUIPANELMENUUTILS, kTBUIPanelMenuUtilsImpl}}},
        // The view's reference in the dialog's UID data.
        {kTBUIAutoPickupDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIAutoPickupDialogControllerImpl},
          {IID_IOBSERVER, kTBUIAutoPickupDialogObserverImpl},
          utils}},
        // The data source's reference in the UID data of these two.
        {kTBUIChangeKeysDialogBoss, kDialogBoss, {{IID_IDIALOGCONTROLLER, kTBUIChangeKeysDialogControllerImpl}, utils}},
        {kTBUIKeyFinderDialogBoss, kDialogBoss, {{IID_IDIALOGCONTROLLER, kTBUIKeyFinderDialogControllerImpl}, utils}},
        {kTBUIHTTPAuthenticationDialogBoss,
         kDialogBoss,
         {{IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA, kTBUIHTTPAuthenticationDialogDataImpl},
          utils,
          {IID_IDIALOGCONTROLLER, kTBUIHTTPAuthenticationDialogControllerImpl},
          {IID_IOBSERVER, kTBUIHTTPAuthenticationDialogObserverImpl}}},
        {kTBUIPageLevelFormattingDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIPageLevelFormattingDialogControllerImpl}, utils}},
        {kTBUIFileSpiderDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFileSpiderDialogControllerImpl},
          {IID_IOBSERVER, kTBUIFileSpiderDialogObserverImpl},
          utils}},
        {kTBUIHollencrestImportDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIHollencrestImportDialogControllerImpl},
          {IID_IOBSERVER, kTBUIHollencrestImportDialogObserverImpl},
          utils}},
        // The button keeps the box it serves in its target widget data, from its definition.
        {kTBUIInsertSpecialCharButtonBoss,
         kButtonWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUIInsertSpecialCharWidgetEHImpl}, {IID_ITARGETWIDGETDATA, kIntDataImpl}}},
    };
}

namespace {

ViewWidget ToolDialog(ClassID cls, const RsrcID& resource, double width, double height, const char* title)
{
    ViewWidget dialog{.fClass = cls,
                      .fID = WidgetID(0xa4300 + resource.Get()),
                      .fFrame = {0, 0, width, height},
                      .fText = title,
                      .fTextTranslatable = false};
    return dialog;
}

// A label and what it names, one row of a dialog.
void ToolDialogRow(ViewWidget& dialog, double top, const char* label, ViewWidget widget)
{
    dialog.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0, 10, top, 170, top + 20, label));
    dialog.fChildren.push_back(std::move(widget));
}

void ToolDialogButtons(ViewWidget& dialog)
{
    const double width = dialog.fFrame.fRight;
    const double top = dialog.fFrame.fBottom - 30;
    dialog.fChildren.push_back(LayoutOKCancel(false, width - 180, top));
    dialog.fChildren.push_back(LayoutOKCancel(true, width - 90, top));
}

ViewWidget AutoPickupView()
{
    ViewWidget dialog = ToolDialog(kTBUIAutoPickupDialogBoss, kTBUIPickupDialogRsrcID, 520, 160, "Auto Pickup");
    ToolDialogRow(dialog, 10, "Start pattern", LayoutWidget(kEditBoxWidgetBoss, 0x8ccf0, 180, 10, 510, 30));
    ToolDialogRow(dialog, 40, "End pattern", LayoutWidget(kEditBoxWidgetBoss, 0x8ccf1, 180, 40, 510, 60));
    dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0x8ccf2, 180, 70, 400, 90, "Add new records"));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x8ccf3, 10, 130, 120, 150, "Prototype"));
    ToolDialogButtons(dialog);
    return dialog;
}

ViewWidget ChangeKeysView()
{
    ViewWidget dialog = ToolDialog(kTBUIChangeKeysDialogBoss, kTBUIChangeKeysDialogRsrcID, 460, 100, "Change Keys");
    ToolDialogRow(dialog, 10, "Old key fields", LayoutWidget(kEditBoxWidgetBoss, 0x8cc97, 180, 10, 450, 30));
    ToolDialogButtons(dialog);
    return dialog;
}

ViewWidget PageLevelFormattingView()
{
    ViewWidget dialog = ToolDialog(kTBUIPageLevelFormattingDialogBoss, kTBUIPageLevelFormattingDialogRsrcID, 460, 130,
                                   "Page-Level Formatting");
    ToolDialogRow(dialog, 10, "Two decimal places", LayoutWidget(kEditBoxWidgetBoss, 0xe5456, 180, 10, 450, 30));
    ToolDialogRow(dialog, 40, "Whole numbers", LayoutWidget(kEditBoxWidgetBoss, 0xe5457, 180, 40, 450, 60));
    ToolDialogButtons(dialog);
    return dialog;
}

ViewWidget FileSpiderView()
{
    ViewWidget dialog = ToolDialog(kTBUIFileSpiderDialogBoss, kTBUIFileSpiderDialogRsrcID, 520, 160, "Import Pictures");
    ToolDialogRow(dialog, 10, "Top folder", LayoutWidget(kEditBoxWidgetBoss, 0x8ccc6, 180, 10, 400, 30));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0x8ccc7, 410, 10, 510, 30, "Choose..."));
    ViewWidget first = LayoutWidget(kNumberEditBoxWidgetBoss, 0x8ccc9, 180, 40, 240, 60);
    first.fValue = 1;
    ToolDialogRow(dialog, 40, "First page", first);
    ToolDialogRow(dialog, 70, "Last page", LayoutWidget(kNumberEditBoxWidgetBoss, 0x8ccca, 180, 70, 240, 90));
    dialog.fChildren.push_back(
        LayoutWidget(kCheckBoxWidgetBoss, 0x8cccb, 180, 100, 510, 120, "Also names that contain the field content"));
    ToolDialogButtons(dialog);
    return dialog;
}

ViewWidget KeyFinderView()
{
    ViewWidget dialog = ToolDialog(kTBUIKeyFinderDialogBoss, kTBUIKeyFinderDialogRsrcID, 460, 130, "Key Finder");
    ToolDialogRow(dialog, 10, "Before each key", LayoutWidget(kEditBoxWidgetBoss, 0xe542f, 180, 10, 450, 30));
    ToolDialogRow(dialog, 40, "After each key", LayoutWidget(kEditBoxWidgetBoss, 0xe5430, 180, 40, 450, 60));
    ToolDialogButtons(dialog);
    return dialog;
}

ViewWidget HollencrestImportView()
{
    ViewWidget dialog =
        ToolDialog(kTBUIHollencrestImportDialogBoss, kTBUIHollencrestImportDialogRsrcID, 520, 100, "Customer Import");
    ToolDialogRow(dialog, 10, "Text search folder", LayoutWidget(kEditBoxWidgetBoss, 0xe5406, 180, 10, 400, 30));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xe5407, 410, 10, 510, 30, "Choose..."));
    ToolDialogRow(dialog, 40, "Image search folder", LayoutWidget(kEditBoxWidgetBoss, 0xe540a, 180, 40, 400, 60));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xe5409, 410, 40, 510, 60, "Choose..."));
    ToolDialogButtons(dialog);
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUIToolDialogsViews()
{
    return {{kTBUIPickupDialogRsrcID, "", AutoPickupView()},
            {kTBUIChangeKeysDialogRsrcID, "", ChangeKeysView()},
            {kTBUIPageLevelFormattingDialogRsrcID, "", PageLevelFormattingView()},
            {kTBUIFileSpiderDialogRsrcID, "", FileSpiderView()},
            {kTBUIKeyFinderDialogRsrcID, "", KeyFinderView()},
            {kTBUIHollencrestImportDialogRsrcID, "", HollencrestImportView()}};
}
