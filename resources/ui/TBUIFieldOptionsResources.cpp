// The field options dialog: its object, its tabs' creators and panels, and their views.

#include "TBUIID.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIFieldOptionsClasses()
{
    return {
        // The dialog's object also files its creator under the selectable dialogs.
        {kTBUIFieldFormatDlgBoss,
         kSelectableDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFieldFormatDlgControllerImpl},
          {IID_IDIALOGCREATOR, kTBUIFieldFormatDlgCreatorImpl},
          {IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl},
          {IID_ITBUIFIELDFORMATDLGDATA, kTBUIFieldFormatDlgDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIGeneralPanelCreatorBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl}, {IID_IPANELCREATOR, kTBUIGeneralPanelCreatorImpl}}},
        {kTBUIGeneralPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIGeneralPanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIGeneralPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGDATA, kStringDataImpl}}},
    };
}

namespace {

ViewWidget FieldOptionsLabel(double left, double top, const char* text)
{
    return {.fClass = kStaticTextWidgetBoss,
            .fID = WidgetID(0),
            .fFrame = {left, top, left + 110, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

ViewResource FieldOptionsDialogView()
{
    ViewWidget dialog{.fClass = kTBUIFieldFormatDlgBoss,
                      .fID = kTBUIFieldOptionsDialogWidgetID,
                      .fFrame = {0, 0, 700, 520},
                      .fText = "0x53500kTBTableFormatMenuName"};
    dialog.fChildren = {
        {.fClass = kListBoxWidgetBoss, .fID = kSelectableDialogSelectionListWidgetID, .fFrame = {10, 10, 150, 460}},
        {.fClass = kStaticTextWidgetBoss,
         .fID = kSelectableDialogTitleWidgetID,
         .fFrame = {160, 10, 690, 30},
         .fTextTranslatable = false},
        {.fClass = kGenericPanelWidgetBoss, .fID = kSelectableDialogGroupPanelWidgetID, .fFrame = {160, 40, 690, 460}},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {510, 480, 590, 504},
         .fText = "Cancel"},
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {600, 480, 680, 504}, .fText = "OK"},
    };
    return {kTBUIFieldOptionsDialogRsrcID, "", dialog};
}

ViewResource GeneralPanelView()
{
    auto edit = [](uint32 id, double top) {
        return ViewWidget{.fClass = kEditBoxWidgetBoss, .fID = WidgetID(id), .fFrame = {120, top, 420, top + 20}};
    };
    ViewWidget panel{.fClass = kTBUIGeneralPanelBoss,
                     .fID = kTBUIGeneralPanelWidgetID,
                     .fFrame = {0, 0, 530, 420},
                     .fText = "General",
                     .fTextTranslatable = false};
    panel.fChildren = {
        FieldOptionsLabel(10, 10, "Prefix"),
        edit(0x8cc8e, 10),
        FieldOptionsLabel(10, 40, "Suffix"),
        edit(0x8cc8f, 40),
        FieldOptionsLabel(10, 70, "Cleansing"),
        edit(0x8cc9b, 70),
        {.fClass = kButtonWidgetBoss,
         .fID = WidgetID(0x8ccda),
         .fFrame = {430, 70, 520, 90},
         .fText = "Edit...",
         .fTextTranslatable = false},
        FieldOptionsLabel(10, 100, "Character style"),
        {.fClass = kDropDownListWidgetBoss, .fID = WidgetID(0x8cc92), .fFrame = {120, 100, 420, 120}},
        {.fClass = kCheckBoxWidgetBoss,
         .fID = WidgetID(0x8cccc),
         .fFrame = {120, 130, 420, 150},
         .fText = "Content is tagged text",
         .fTextTranslatable = false},
        FieldOptionsLabel(10, 160, "Language"),
        {.fClass = kDropDownListWidgetBoss,
         .fID = WidgetID(0x8ccd4),
         .fFrame = {120, 160, 420, 180},
         .fItems = {"0x53500kTBSortLanguageDefaultTextKey", "-"},
         .fSelected = 0},
    };
    return {kTBUIGeneralPanelRsrcID, "", panel};
}

}  // namespace

std::vector<ViewResource> TBUIFieldOptionsViews()
{
    return {FieldOptionsDialogView(), GeneralPanelView()};
}
