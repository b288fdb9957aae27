// The combined data source dialog's tables: the data sources table and the relationships
// table, each a dialog table with its own renderer.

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
    };
}

std::vector<ViewResource> TBUIExternalDataViews()
{
    return {};
}
