#include "TBUIDynamicFieldActionComponent.h"

#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIDynamicFieldActionComponent, kTBUIDynamicFieldActionComponentImpl)

ITBDSVFieldViewList* TBUIDynamicFieldActionComponent::QueryColumns(IPMUnknown* widget) const
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    const UIDRef view = panelMenus ? panelMenus->GetPanelDSVRef(widget) : UIDRef();
    if (!view.GetDataBase()) return nullptr;
    return InterfacePtr<ITBDSVFieldViewList>(view, IID_ITBDSVFIELDVIEWLIST).forget();
}

ITBDSVFieldView* TBUIDynamicFieldActionComponent::FindColumn(const ITBDSVFieldViewList* columns, ActionID action)
{
    if (!columns || action.Get() < kTBUIFirstTableFieldAction.Get() || action.Get() > kTBUILastTableFieldAction.Get())
        return nullptr;
    const int32 index = static_cast<int32>(action.Get() - kTBUIFirstTableFieldAction.Get());
    return index < columns->Length() ? columns->GetByIndex(index) : nullptr;
}

void TBUIDynamicFieldActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                         IPMUnknown* widget)
{
    InterfacePtr<ITBDSVFieldViewList> columns(QueryColumns(widget));
    if (!states || !columns) return;
    int32 visible = 0;
    for (int32 i = 0; i < columns->Length(); ++i)
        if (const ITBDSVFieldView* column = columns->GetByIndex(i); column && column->GetVisible() == 1) ++visible;
    for (int32 n = 0; n < states->Length(); ++n) {
        const ITBDSVFieldView* column = FindColumn(columns, states->GetNthAction(n));
        if (!column) continue;
        const bool shown = column->GetVisible() == 1;
        if (shown && visible == 1)
            states->SetNthActionState(n, kDisabledAction);
        else
            states->SetNthActionState(n, shown ? kEnabledAction | kSelectedAction : kEnabledAction);
    }
}

void TBUIDynamicFieldActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBDSVFieldViewList> columns(QueryColumns(widget));
    InterfacePtr<ITBDSV> view(columns, IID_ITBDSV);
    const ITBDSVFieldView* column = FindColumn(columns, action);
    if (!view || !column) return;
    view->ShowHideField(column->GetName(), column->GetVisible() == 0 ? kTrue : kFalse, kTrue);
}
