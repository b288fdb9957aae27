// The dialogs the dialog service opens that later parts of the plug-in make (each says it is
// not available yet, with OK and Cancel, and holds the data the service hands over), the
// create-merged-document dialog, and the formatting rule editor with its one panel.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIServiceDialogClasses()
{
    return {
        // The generic data of every dialog, and the book contents of the book dialogs.
        {kTBUIPlaceholderDialogBoss, kDialogBoss, {{IID_ITBUIBOOKCONTENTSDATA, kTBIntListDataImpl}}},
        // The XSL table dialog reads the table's population data.
        {kTBUIXSLTablePlaceholderBoss, kDialogBoss, {{IID_ITBTABLEPOPULATIONDATA, kTBTablePopulationDataImpl}}},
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
          kTBUISelectedProjectInfoDialogRsrcID, kTBUIPanelMenuDialogRsrcID,
          kTBUIPanelProjectDialogRsrcID, kTBUIRuleSetDialogRsrcID,
          kTBUIFormattingRulesDialogRsrcID, kTBUILuaTableDialogRsrcID, kTBUIVersionsDialogRsrcID,
          kTBUIVersionsListDialogRsrcID, kTBUIVersionsTextDialogRsrcID, kTBUIStringListDialogRsrcID,
          kTBUIPickupDialogRsrcID, kTBUIPanelViewSettingsDialogRsrcID, kTBUISelectionViewDialogRsrcID,
          kTBUIPluginDialog352RsrcID, kTBUIPanelProjectSettingsDialogRsrcID, kTBUIPanelViewDialogRsrcID})
        views.push_back({resource, "", LayoutPlaceholderDialog(resource, kTBUIPlaceholderDialogBoss, 0xa4300)});
    views.push_back({kTBUIXSLTableDialogRsrcID, "",
                     LayoutPlaceholderDialog(kTBUIXSLTableDialogRsrcID, kTBUIXSLTablePlaceholderBoss, 0xa4300)});
    views.push_back({kTBUICreateMergedDocumentDialogRsrcID, "",
                     LayoutPlaceholderDialog(kTBUICreateMergedDocumentDialogRsrcID,
                                             kTBUICreateMergedDocumentDialogBoss, 0xa4300)});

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
