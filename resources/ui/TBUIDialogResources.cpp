// The dialogs the dialog service opens: the preference value editor.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIDialogClasses()
{
    return {{kTBUIPreferenceValueEditorBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIEditPrefsDialogControllerImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_ISTRINGDATA, kStringDataImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}}};
}

std::vector<ViewResource> TBUIDialogViews()
{
    ViewWidget editor{.fClass = kTBUIPreferenceValueEditorBoss,
                      .fID = WidgetID(0xa4201),
                      .fFrame = {0, 0, 360, 110},
                      .fText = "Edit Value"};
    ViewWidget value{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0xa420d), .fFrame = {10, 10, 350, 60}};
    value.fChildren = {
        {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xa420a), .fFrame = {0, 0, 340, 20}},
        {.fClass = kEditBoxWidgetBoss, .fID = WidgetID(0xa4208), .fFrame = {0, 24, 340, 44}},
        {.fClass = kDropDownListWidgetBoss, .fID = WidgetID(0xa420c), .fFrame = {0, 24, 340, 44}},
    };
    ViewWidget check{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0xa420e), .fFrame = {10, 10, 350, 60}};
    check.fChildren = {{.fClass = kCheckBoxWidgetBoss, .fID = WidgetID(0xa420b), .fFrame = {0, 12, 340, 32}}};
    editor.fChildren = {
        value,
        check,
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {270, 76, 350, 100}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {180, 76, 260, 100},
         .fText = "Cancel"},
    };
    return {{kTBUIPreferenceValueEditorRsrcID, "", editor}};
}
