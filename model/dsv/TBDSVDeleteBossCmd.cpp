/*
 * Deletes a view in an order that matters: the workspace's observers are told, the view is given
 * to the invalidation handler, and only then does the view list delete it. List and subject are
 * both parts of the workspace of the session the command runs in.
 */
#include "TBDSVDeleteBossCmd.h"

#include "ITBDSVBossList.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVViewListInvalHandler.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBDSVDeleteBossCmd, kTBDSVDeleteBossCmdImpl)

TBDSVDeleteBossCmd::TBDSVDeleteBossCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVDeleteBossCmd::Do()
{
    const UIDRef view = TBDSVCommandUtils::GetView(this);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    // A missing session or workspace also ends up as a nil `views`, so this one test covers them.
    if (!view.GetDataBase() || view.GetUID() == kInvalidUID || !views) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // Observers (the panels) take the view from this command while it still exists.
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{kTBDSVDeleteBossCmdBoss.Get()}, IID_ITBDSVBOSSLIST, this);
    // Undone, the view comes back and a panel shows it again.
    if (TBDSVViewListInvalHandler* list = TBDSVViewListInvalHandler::Get(view)) list->AddView(view, false);
    // Last, because the steps above still work with the living view.
    views->Delete(view.GetUID());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
