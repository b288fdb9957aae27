// The new panel dialog, the panel preferences dialog and the edit field content dialog:
// their classes and layouts; and the panel buttons that carry a tip of their own.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

namespace {

ViewWidget NewPanelDlgView()
{
    ViewWidget dialog = LayoutWidget(kTBUINewPanelDialogBoss, 0x8cc48, 0, 0, 380, 190, "New Panel");
    ViewWidget shows = LayoutWidget(kGenericPanelWidgetBoss, 0x8cc89, 15, 45, 270, 145);
    shows.fChildren = {LayoutWidget(kRadioButtonWidgetBoss, 0x8cc85, 0, 0, 255, 20, "Fill from the data source"),
                       LayoutWidget(kRadioButtonWidgetBoss, 0x8cc86, 0, 25, 255, 45, "The selected records"),
                       LayoutWidget(kRadioButtonWidgetBoss, 0x8cc87, 0, 50, 255, 70, "All records"),
                       LayoutWidget(kRadioButtonWidgetBoss, 0x8cc88, 0, 75, 255, 95, "No records")};
    dialog.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0, 15, 15, 70, 35, "Name:"),
        LayoutWidget(kEditBoxWidgetBoss, 0x8cc47, 75, 15, 270, 35),
        shows,
        LayoutOKCancel(true, 285, 15),
        LayoutOKCancel(false, 285, 45),
    };
    return dialog;
}

ViewWidget PanelPrefsDlgView()
{
    ViewWidget dialog = LayoutWidget(kTBUIPanelPreferencesDialogBoss, 0x8cc49, 0, 0, 420, 130, "Panel Preferences");
    ViewWidget tips = LayoutWidget(kDropDownListWidgetBoss, 0xe54b1, 120, 15, 310, 35);
    tips.fItems = {"None", "Contents", "Contents and previews"};
    tips.fSelected = 0;
    // Entry 3 stands between the fixed sizes and the custom ones the controller adds.
    ViewWidget preview = LayoutWidget(kDropDownListWidgetBoss, 0xe54b5, 120, 45, 310, 65);
    preview.fItems = {"Small", "Medium", "Large", "-"};
    preview.fSelected = 0;
    dialog.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0xe54cd, 15, 15, 115, 35, "Tool tips:"),
        tips,
        LayoutWidget(kStaticTextWidgetBoss, 0xe54ce, 15, 45, 115, 65, "Image previews:"),
        preview,
        LayoutWidget(kCheckBoxWidgetBoss, 0xe54b6, 15, 80, 310, 100, "Show the configuration tab"),
        LayoutOKCancel(true, 325, 15),
        LayoutOKCancel(false, 325, 45),
    };
    return dialog;
}

ViewWidget EditFieldContentDlgView()
{
    ViewWidget dialog = LayoutWidget(kTBUIEditFieldContentDialogBoss, 0x8cc4b, 0, 0, 420, 200, "Edit Field Content");
    ViewWidget text = LayoutWidget(kMultilineEditBoxWidgetBoss, 0xe54a3, 15, 15, 310, 185);
    text.fTextTranslatable = false;
    dialog.fChildren = {text, LayoutOKCancel(true, 325, 15), LayoutOKCancel(false, 325, 45)};
    return dialog;
}

}  // namespace

std::vector<ClassDeclaration> TBUIPanelDialogClasses()
{
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    const InterfaceImplPair flag{IID_IINTDATA, kIntDataImpl};
    return {
        // The source view in, the confirmation flag out.
        {kTBUINewPanelDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUINamePanelDlgControllerImpl}, {IID_IUIDDATA, kUIDDataImpl}, flag, utils}},
        {kTBUIPanelPreferencesDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIPanelPreferencesDialogControllerImpl}, utils}},
        // The content and whether every field is a key field in, the applied flag and the
        // content out.
        {kTBUIEditFieldContentDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIEditFieldContentDialogControllerImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_IBOOLDATA, kBoolDataImpl},
          flag,
          utils}},
        {kTBUIPanelInsertButtonWidgetBoss, kTBUIPanelButtonWidgetBoss, {{IID_ITIP, kTBUIInsertSelectionTipImpl}}},
        {kTBUIPanelInfoButtonWidgetBoss, kTBUIPanelButtonWidgetBoss, {{IID_ITIP, kTBUIInfoButtonTipImpl}}},
        {kTBUIPanelSynchroniseButtonWidgetBoss,
         kTBUIPanelButtonWidgetBoss,
         {{IID_ITIP, kTBUISynchroniseButtonTipImpl}}},
    };
}

std::vector<ViewResource> TBUIPanelDialogViews()
{
    return {{kTBUINewPanelDialogResourceID, "", NewPanelDlgView()},
            {kTBUIPanelPreferencesDialogResourceID, "", PanelPrefsDlgView()},
            {kTBUIEditFieldContentDialogResourceID, "", EditFieldContentDlgView()}};
}
