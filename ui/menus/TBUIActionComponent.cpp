#include "TBUIActionComponent.h"

#include "ITBDSVBossList.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIActionComponent, kTBUIActionComponentImpl)

void TBUIActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    if (action != kTBUIPanelsMenuFirstActionID && action != kTBUIPanelsMenuLastActionID) return;
    PMString message("TBUIActionComponent::DoAction is not available yet", PMString::kDontTranslateDuringCall);
    CAlert::InformationAlert(message);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}

void TBUIActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&, IPMUnknown*)
{
    if (!states) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    for (int32 i = 0; i < states->Length(); ++i) {
        const ActionID action = states->GetNthAction(i);
        if (action == kTBUIPanelsMenuFirstActionID)
            states->SetNthActionState(i, kEnabledAction);
        else if (action == kTBUIPanelsMenuLastActionID)
            states->SetNthActionState(i, views && views->Length() > 0 ? kEnabledAction : kDisabledAction);
    }
}
