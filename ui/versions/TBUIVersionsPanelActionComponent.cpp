#include "TBUIVersionsPanelActionComponent.h"

#include "ITBUILuaActions.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIVersionsPanelActionComponent, kTBUIVersionsPanelActionComponentImpl)

bool TBUIVersionsPanelActionComponent::IsVersionsPanelAction(ActionID action)
{
    return action.Get() >= kTBUIVersionsAutoVersionAction.Get() && action.Get() <= kTBUIVersionsDeleteAction.Get();
}

void TBUIVersionsPanelActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown*)
{
    for (int32 n = 0; states && n < states->Length(); ++n)
        if (IsVersionsPanelAction(states->GetNthAction(n))) states->SetNthActionState(n, kEnabledAction);
    // The session's Lua items, which the versions panel's menus show.
    if (InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS); lua && states)
        lua->UpdateMenuActionStates(states, nullptr, nullptr);
}

void TBUIVersionsPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    if (!IsVersionsPanelAction(action)) {
        if (InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS); lua)
            lua->PerformMenuAction(action, nullptr, nullptr);
        return;
    }
    PMString message("TBUIVersionsPanelActionComponent::DoAction is not available yet",
                     PMString::kDontTranslateDuringCall);
    message.SetTranslatable(kFalse);
    CAlert::InformationAlert(message);
}
