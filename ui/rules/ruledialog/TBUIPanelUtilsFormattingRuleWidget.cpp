/*
 * Answers questions about a data source view from the reference the boss holds. HeldView supplies
 * the reference, QueryDSVFieldViewList and QueryDSVUtils take their interfaces from it, and the
 * project, its utilities and the table controller are reached through QueryDSVUtils.
 */
#include "TBUIPanelUtilsFormattingRuleWidget.h"

#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelUtilsFormattingRuleWidget, kTBUIPanelUtilsFormattingRuleWidgetImpl)

UIDRef TBUIPanelUtilsFormattingRuleWidget::HeldView() const
{
    InterfacePtr<IUIDData> held(this, IID_IUIDDATA);
    return held ? held->Get() : UIDRef();
}

ITBProject* TBUIPanelUtilsFormattingRuleWidget::QueryProject() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    // The utilities are released on return, while the project's reference passes to the caller;
    // QueryProjectUtils puts it into an InterfacePtr for that reason.
    return utils ? utils->QueryProject() : nullptr;
}

UIDRef TBUIPanelUtilsFormattingRuleWidget::GetDSVUIDRef() const
{
    return UIDRef();
}

ITBDSVFieldViewList* TBUIPanelUtilsFormattingRuleWidget::QueryDSVFieldViewList() const
{
    const UIDRef view = HeldView();
    // A reference without a database is what HeldView returns when nothing is held, and it has no
    // object to ask.
    if (!view.GetDataBase()) return nullptr;
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    // Hands the reference to the caller, who must release it; otherwise the InterfacePtr would
    // release it on leaving.
    return columns.forget();
}

ITBDSVUtils* TBUIPanelUtilsFormattingRuleWidget::QueryDSVUtils() const
{
    const UIDRef view = HeldView();
    if (!view.GetDataBase()) return nullptr;
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    return utils.forget();
}

ITBProjectUtils* TBUIPanelUtilsFormattingRuleWidget::QueryProjectUtils() const
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    return utils.forget();
}

ITBTableController* TBUIPanelUtilsFormattingRuleWidget::QueryTableController() const
{
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? utils->QueryTableController() : nullptr;
}
