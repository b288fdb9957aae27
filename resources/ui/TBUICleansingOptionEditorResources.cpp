// The cleansing option editor: its dialog object, its three kinds' panels and their
// metacharacter buttons; and the versions dialogs the dialog service hands texts to, which
// are placeholders for now.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUICleansingOptionEditorClasses()
{
    return {
        // The dialog's object is the selectable dialog widget itself: the pair travels in its
        // string list.
        {kTBUIEditCleansingOptionDialogBoss,
         kSelectableDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIEditCleansingOptionDialogControllerImpl},
          {IID_IOBSERVER, kTBUIEditCleansingOptionDialogObserverImpl},
          {IID_IDIALOGCREATOR, kTBUIEditCleansingOptionsDialogCreatorImpl},
          {IID_IK2SERVICEPROVIDER, kTBUIEditCleansingOptionProviderImpl},
          {IID_ISTRINGLISTDATA, kStringListDataImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIPlainTextPanelBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIEditCleansingOptionProviderImpl},
          {IID_IPANELCREATOR, kTBUIPlainTextPanelCreatorImpl}}},
        {kTBUIRegexTextPanelBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIEditCleansingOptionProviderImpl},
          {IID_IPANELCREATOR, kTBUIRegexTextPanelCreatorImpl}}},
        {kTBUIRegex2TextPanelBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIEditCleansingOptionProviderImpl},
          {IID_IPANELCREATOR, kTBUIRegex2TextPanelCreatorImpl}}},
        // The button keeps the box it serves in its integer, from its definition.
        {kTBUICleansingOptionsButtonWidgetBoss,
         kButtonWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUICleansingOptionsWidgetEventHandlerImpl}, {IID_ITARGETWIDGETDATA, kIntDataImpl}}},
        {kTBUICleansingOptionsActionComponentBoss,
         kInvalidClass,
         {{IID_IACTIONCOMPONENT, kTBUICleansingOptionsActionComponentImpl}}},
    };
}

namespace {

ViewWidget CleansingEditorLabel(double top, const char* text)
{
    return {.fClass = kStaticTextWidgetBoss,
            .fID = WidgetID(0),
            .fFrame = {10, top, 90, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

ViewWidget CleansingEditorBox(const WidgetID& id, double top)
{
    return {.fClass = kEditBoxWidgetBoss, .fID = id, .fFrame = {90, top, 340, top + 20}};
}

ViewWidget CleansingEditorButton(const WidgetID& box, double top)
{
    return {.fClass = kTBUICleansingOptionsButtonWidgetBoss,
            .fID = WidgetID(box.Get() + 0x100),
            .fFrame = {345, top, 375, top + 20},
            .fText = "@",
            .fTextTranslatable = false,
            .fTargetWidget = box};
}

ViewResource CleansingEditorPanel(const RsrcID& resource, const WidgetID& panelID, const char* title,
                                  const WidgetID& find, const WidgetID& change)
{
    ViewWidget panel{.fClass = kGenericPanelWidgetBoss,
                     .fID = panelID,
                     .fFrame = {0, 0, 390, 120},
                     .fText = title,
                     .fTextTranslatable = false};
    panel.fChildren = {
        CleansingEditorLabel(10, "Find what"), CleansingEditorBox(find, 10),   CleansingEditorButton(find, 10),
        CleansingEditorLabel(45, "Change to"), CleansingEditorBox(change, 45), CleansingEditorButton(change, 45),
    };
    return {resource, "", panel};
}

ViewResource CleansingEditorDialogView()
{
    ViewWidget dialog{.fClass = kTBUIEditCleansingOptionDialogBoss,
                      .fID = kTBUIEditCleansingOptionWidgetID,
                      .fFrame = {0, 0, 570, 210},
                      .fText = "Cleansing Option",
                      .fTextTranslatable = false};
    dialog.fChildren = LayoutSelectableDialogParts();
    return {kTBUIEditCleansingOptionDialogRsrcID, "", dialog};
}

}  // namespace

std::vector<ViewResource> TBUICleansingOptionEditorViews()
{
    return {
        CleansingEditorDialogView(),
        CleansingEditorPanel(kTBUIPlainTextPanelRsrcID, kTBUIPlainTextPanelWidgetID, "Text", kTBUIPlainFindWhatWidgetID,
                             kTBUIPlainChangeToWidgetID),
        CleansingEditorPanel(kTBUIRegexTextPanelRsrcID, kTBUIRegexTextPanelWidgetID, "Regular Expression",
                             kTBUIRegexFindWhatWidgetID, kTBUIRegexChangeToWidgetID),
        CleansingEditorPanel(kTBUIRegex2TextPanelRsrcID, kTBUIRegex2TextPanelWidgetID, "Regular Expression 2",
                             kTBUIRegex2FindWhatWidgetID, kTBUIRegex2ChangeToWidgetID),
    };
}
