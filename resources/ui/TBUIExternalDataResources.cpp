// The combined data source dialog's tables (the data sources table and the relationships
// table, each a dialog table with its own renderer) and the data source edit dialog (526).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUIExternalDataClasses()
{
    return {
        {kTBUICombinedDataSourcesTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIExternalDataPanelTableRowRendererImpl},
          {IID_ITIP, kTBUIExternalDataPanelToolTipImpl}}},
        {kTBUICombinedRelationshipsTableWidgetBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIRelationshipPanelTableRowRendererImpl},
          {IID_IEVENTHANDLER, kTBUIRelationshipPanelTableEventHanderImpl}}},
        {kTBUIExternalDataEditDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDialogControllerImpl},
          {IID_IOBSERVER, kTBUIDialogObserverImpl},
          {IID_ITBUIDIALOG, kTBUIExternalDataEditDialogImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

std::vector<ViewResource> TBUIExternalDataViews()
{
    ViewWidget edit{.fClass = kTBUIExternalDataEditDialogBoss,
                    .fID = WidgetID(0xa4300 + kTBUIExternalDataEditDialogRsrcID.Get()),
                    .fFrame = {0, 0, 380, 160},
                    .fText = "Data Source",
                    .fTextTranslatable = false};
    edit.fChildren = {
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 110, 30, "Data source:"),
        LayoutWidget(kDropDownListWidgetBoss, kTBUIExternalDataSourceWidgetID.Get(), 120, 10, 370, 30),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 40, 110, 60, "Key prefix:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIExternalDataKeyPrefixWidgetID.Get(), 120, 40, 370, 60),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 70, 110, 90, "Field prefix:"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIExternalDataFieldPrefixWidgetID.Get(), 120, 70, 370, 90),
        LayoutUntranslatedWidget(kCheckBoxWidgetBoss, kTBUIExternalDataAutoSyncWidgetID.Get(), 120, 100, 370, 120,
                                 "Synchronise automatically"),
        LayoutOKCancel(false, 200, 130),
        LayoutOKCancel(true, 290, 130),
    };
    return {{kTBUIExternalDataEditDialogRsrcID, "", edit}};
}
