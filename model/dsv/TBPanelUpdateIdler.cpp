#include "TBPanelUpdateIdler.h"

#include "ITBProject.h"
#include "TBID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBPanelUpdateIdler, kTBPanelUpdateIdlerImpl)

TBPanelUpdateIdler::TBPanelUpdateIdler(IPMUnknown* boss)
    : CIdleTask(boss, "TBPanelUpdateIdler: Responsible for update the product tables during the next available idle"),
      fInstalled(0)
{
}

uint32 TBPanelUpdateIdler::RunTask(uint32, IdleTimer*)
{
    // Cleared before the run: a panel that asks for another update while it refreshes
    // gets another run.
    fInstalled = 0;
    IDataBase* db = GetExecutionContextSession() ? GetExecutionContextSession()->GetWorkspaceDataBase() : nullptr;
    if (db) {
        // Every open project, of the project class or a provider's own.
        for (UID uid : db->GetUIDs()) {
            InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
            if (project) project->FlushPendingUpdates();
        }
    }
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    if (subject) subject->Change(MessageID{0}, IID_ITBPANELUPDATEPROTOCOL, this);
    return kIdleTaskDontRunAgain;
}

void TBPanelUpdateIdler::InstallTask(uint32 delay)
{
    if (fInstalled) return;
    CIdleTask::InstallTask(delay);
    fInstalled = 1;
}

void TBPanelUpdateIdler::UninstallTask()
{
    CIdleTask::UninstallTask();
    // Otherwise a later InstallTask would think the task still waits and never schedule it.
    fInstalled = 0;
}
