/*
 * On OK, reads the selected table's population data into a fresh object and stores it back through
 * the active selection's table attribute suite. No field is filled or checked on the way.
 */
#include "TBUITableOptionsDialogController.h"

#include "ITBTableAttrSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"

REGISTER_IMPLEMENTATION(TBUITableOptionsDialogController, kTBUITableOptionsDialogControllerImpl)

void TBUITableOptionsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
}

WidgetID TBUITableOptionsDialogController::ValidateDialogFields(IActiveContext*)
{
    // No widget is at fault, so OK goes on to ApplyDialogFields.
    return kInvalidWidgetID;
}

void TBUITableOptionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    // Lives for this call alone; the InterfacePtr releases it at the end.
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!data || !utils) return;
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBTableAttrSuite> suite(selection ? selection->QueryActiveSuite<ITBTableAttrSuite>() : nullptr);
    if (!suite) return;
    // The read has to come first: the set stores what the object holds, and a fresh object doesn't
    // yet hold the table's values.
    if (suite->CanGetTablePopulationData()) suite->GetTablePopulationData(data);
    if (suite->CanSetTablePopulationData()) suite->SetTablePopulationData(data);
}
