#include "TBUIVersionsPanelActionComponent.h"

#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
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
}

void TBUIVersionsPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    if (!IsVersionsPanelAction(action)) return;
    PMString message("TBUIVersionsPanelActionComponent::DoAction is not available yet",
                     PMString::kDontTranslateDuringCall);
    message.SetTranslatable(kFalse);
    CAlert::InformationAlert(message);
}
