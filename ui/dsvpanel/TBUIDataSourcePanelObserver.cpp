#include "TBUIDataSourcePanelObserver.h"

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBProjectProductField.h"
#include "TBUIDocumentSelectionSprite.h"
#include "TBUIID.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUIDataSourcePanelObserver, kTBUIDataSourcePanelObserverImpl)

IControlView* TBUIDataSourcePanelObserver::GetTable() const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
}

ITBTableController* TBUIDataSourcePanelObserver::QueryTableModel() const
{
    InterfacePtr<ITBTableControllerAccess> access(GetTable(), IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

void TBUIDataSourcePanelObserver::AutoAttach()
{
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<ITBTableController> model(QueryTableModel());
    if (!model) return;
    model->SetOverlaySprite(new TBUISelectionHilighterSprite(model.get(), GetTable()),
                            TBUISelectionHilighterSprite::kKind);
    FillDocumentSelection();
}

void TBUIDataSourcePanelObserver::AutoDetach()
{
    // The view outlives its panel: what the panel gave it goes with the panel, the sprite
    // holding the panel's table first of all.
    if (InterfacePtr<ITBTableController> model(QueryTableModel()); model)
        model->RemoveSprites(TBUISelectionHilighterSprite::kKind);
    InterfacePtr<ITBPanelUtils> panel(GetTable(), IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (utils) utils->ClearSelectedDocumentFields();
    ActiveSelectionObserver::AutoDetach();
}

void TBUIDataSourcePanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    FillDocumentSelection();
    InterfacePtr<ITBUITableController> table(GetTable(), IID_ITBUITABLECONTROLLER);
    if (table) table->Invalidate();
}

void TBUIDataSourcePanelObserver::FillDocumentSelection() const
{
    InterfacePtr<ITBPanelUtils> panel(GetTable(), IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    if (!utils) return;
    utils->ClearSelectedDocumentFields();
    InterfacePtr<ITBProject> project(utils->QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBSelectionSuite> suite(selection && definitions ? selection->QueryActiveSuite<ITBSelectionSuite>()
                                                                   : nullptr);
    if (!suite || !suite->CanGetSelectedFields()) return;
    K2Vector<TBProjectProductField> fields;
    if (suite->GetSelectedFields(project->GetProjectName(), fields) != kSuccess) return;
    for (const TBProjectProductField& field : fields) {
        ITBRecord* record = field.GetProduct();
        ITBFieldDefinition* definition =
            field.GetField() ? definitions->GetByName(field.GetField()->GetName()) : nullptr;
        if (record && definition) utils->AddSelectedDocumentField(record, definition);
    }
}
