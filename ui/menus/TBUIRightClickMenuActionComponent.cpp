#include "TBUIRightClickMenuActionComponent.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIRightClickMenuActionComponent, kTBUIRightClickMenuActionComponentImpl)

namespace {

// The view of the panel whose table opened the menu.
UIDRef RightClickMenuView(IPMUnknown* widget)
{
    InterfacePtr<ITBUIRightMouseMenuContext> context(widget, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    return context ? context->GetDSVUIDRef() : UIDRef();
}

}  // namespace

void TBUIRightClickMenuActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    if (action != kTBUIPanelMenuGroupingAction) return;
    const UIDRef view = RightClickMenuView(widget);
    if (!view.GetDataBase()) return;
    InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
    Utils<ITBUIDialogs> dialogs;
    if (groups && dialogs) dialogs->ShowGroupingDialog(groups);
}

void TBUIRightClickMenuActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                           IPMUnknown* widget)
{
    if (!states) return;
    const UIDRef view = RightClickMenuView(widget);
    InterfacePtr<ITBDSVUtils> utils(view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)
                                                       : InterfacePtr<ITBDSVUtils>());
    for (int32 i = 0; i < states->Length(); ++i) {
        const ActionID action = states->GetNthAction(i);
        // The rest of the menu is still to come: its stand-in item stays off.
        const bool enabled = action == kTBUIPanelMenuGroupingAction && utils && !utils->IsLocked();
        states->SetNthActionState(i, enabled ? kEnabledAction : 0);
    }
}
