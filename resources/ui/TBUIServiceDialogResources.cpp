// The dialogs the dialog service opens that later parts of the plug-in make (each says it is
// not available yet, with OK and Cancel, and holds the data the service hands over), the
// create-merged-document dialog, and the formatting rule editor with its one panel.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

#include <string>

namespace {

ViewWidget ServiceDialogPlaceholder(const RsrcID& resource, ClassID cls)
{
    ViewWidget dialog{.fClass = cls,
                      .fID = WidgetID(0xa4300 + resource.Get()),
                      .fFrame = {0, 0, 360, 90},
                      .fText = "Tabrova Zodi",
                      .fTextTranslatable = false};
    dialog.fChildren = {
        {.fClass = kStaticTextWidgetBoss,
         .fID = WidgetID(0),
         .fFrame = {10, 10, 350, 30},
         .fText = "Dialog " + std::to_string(resource.Get()) + " is not available yet",
         .fTextTranslatable = false},
        LayoutOKCancel(false, 180, 56),
        LayoutOKCancel(true, 270, 56),
    };
    return dialog;
}

}  // namespace

std::vector<ClassDeclaration> TBUIServiceDialogClasses()
{
    return {
        // The generic data of every dialog, and the book contents of the book dialogs.
        {kTBUIPlaceholderDialogBoss, kDialogBoss, {{IID_ITBUIBOOKCONTENTSDATA, kTBIntListDataImpl}}},
        // The XSL table dialog reads the table's population data; the external data dialog its
        // named values and mode.
        {kTBUIXSLTablePlaceholderBoss, kDialogBoss, {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}}},
        {kTBUIExternalDataPlaceholderBoss, kDialogBoss, {{IID_ITBUIDIALOG, kTBUIExternalDataDialogDataImpl}}},
        {kTBUICreateMergedDocumentDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUICreateMergedDocumentDialogControllerImpl}}},
        // The editor's object is its container widget: the rule's data and the document.
        {kTBUIFormattingRuleSelDlgBoss,
         kSelectableDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFormattingRuleSelDlgControllerImpl},
          {IID_IDIALOGCREATOR, kTBUIFormattingRuleSelDlgCreatorImpl},
          {IID_IK2SERVICEPROVIDER, kTBUIFormattingRulePanelsProviderImpl},
          {IID_ITBUIFORMATTINGRULESELDLGDATA, kTBUIFormattingRuleSelDlgDataImpl},
          {IID_ITBRULEDATA, kTBRuleDataImpl}}},
        {kTBUIFormattingRuleGeneralPanelBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kTBUIFormattingRulePanelsProviderImpl},
          {IID_IPANELCREATOR, kTBUIFormattingRuleGeneralPanelCreatorImpl}}},
    };
}

std::vector<ViewResource> TBUIServiceDialogViews()
{
    std::vector<ViewResource> views;
    for (const RsrcID& resource :
         {kTBUISearchReplaceDialogRsrcID, kTBUITextTagsDialogRsrcID,
          kTBUISelectedProjectDialogRsrcID, kTBUISelectedProjectInfoDialogRsrcID, kTBUIPanelMenuDialogRsrcID,
          kTBUIPanelProjectDialogRsrcID, kTBUIRuleSetDialogRsrcID,
          kTBUIFormattingRulesDialogRsrcID, kTBUILuaTableDialogRsrcID, kTBUIVersionsDialogRsrcID,
          kTBUIVersionsListDialogRsrcID, kTBUIVersionsTextDialogRsrcID, kTBUIStringListDialogRsrcID})
        views.push_back({resource, "", ServiceDialogPlaceholder(resource, kTBUIPlaceholderDialogBoss)});
    views.push_back({kTBUIXSLTableDialogRsrcID, "",
                     ServiceDialogPlaceholder(kTBUIXSLTableDialogRsrcID, kTBUIXSLTablePlaceholderBoss)});
    views.push_back({kTBUIExternalDataDialogRsrcID, "",
                     ServiceDialogPlaceholder(kTBUIExternalDataDialogRsrcID, kTBUIExternalDataPlaceholderBoss)});
    views.push_back({kTBUICreateMergedDocumentDialogRsrcID, "",
                     ServiceDialogPlaceholder(kTBUICreateMergedDocumentDialogRsrcID,
                                              kTBUICreateMergedDocumentDialogBoss)});

    ViewWidget editor{.fClass = kTBUIFormattingRuleSelDlgBoss,
                      .fID = kTBUIFormattingRuleSelDlgWidgetID,
                      .fFrame = {0, 0, 570, 210},
                      .fText = "Formatting Rule",
                      .fTextTranslatable = false};
    editor.fChildren = LayoutSelectableDialogParts();
    views.push_back({kTBUIFormattingRuleSelDlgRsrcID, "", editor});
    ViewWidget panel{.fClass = kGenericPanelWidgetBoss,
                     .fID = kTBUIFormattingRuleGeneralPanelWidgetID,
                     .fFrame = {0, 0, 390, 120},
                     .fText = "General",
                     .fTextTranslatable = false};
    panel.fChildren = {{.fClass = kStaticTextWidgetBoss,
                        .fID = WidgetID(0),
                        .fFrame = {10, 10, 380, 30},
                        .fText = "The formatting rule editor's tabs are not available yet",
                        .fTextTranslatable = false}};
    views.push_back({kTBUIFormattingRuleGeneralPanelRsrcID, "", panel});
    return views;
}
