/*
 * Enables each action in the state list it is handed, without looking at IDs, and answers a chosen
 * one with an error alert if its ID lies in the script range of TBUIAdoptFieldDynamicMenu.
 */
#include "TBUIAdoptFieldPendingActionComponent.h"

#include "TBUIAdoptFieldDynamicMenu.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIAdoptFieldPendingActionComponent, kTBUIAdoptFieldPendingActionComponentImpl)

void TBUIAdoptFieldPendingActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                              const PMPoint&, IPMUnknown*)
{
    if (!states) return;
    for (int32 i = 0; i < states->Length(); ++i) states->SetNthActionState(i, kEnabledAction);
}

void TBUIAdoptFieldPendingActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    // Both bounds are inclusive. The separator's ID, 0x146c75, lies just below the range and is
    // ignored.
    if (action.Get() < TBUIAdoptFieldDynamicMenu::kFirstScriptAction ||
        action.Get() > TBUIAdoptFieldDynamicMenu::kLastScriptAction)
        return;
    CAlert::ErrorAlert(PMString("TBUIAdoptFieldActionComponent is not available yet", PMString::kDontTranslateDuringCall));
}
