/*
 * Lets an idle task schedule and unschedule itself with the task manager of the current session.
 * Without a session or a manager, both calls do nothing.
 */
#include "session/CIdleTask.h"

#include "objectmodel/InterfacePtr.h"
#include "session/IIdleTaskMgr.h"
#include "session/ISession.h"

namespace {

IIdleTaskMgr* QueryTaskManager()
{
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IIdleTaskMgr*>(session->QueryInterface(IID_IIDLETASKMGR)) : nullptr;
}

}  // namespace

CIdleTask::CIdleTask(IPMUnknown* boss, const char* name) : CPMUnknown<IIdleTask>(boss), fName(name ? name : "") {}

void CIdleTask::InstallTask(uint32 delay)
{
    InterfacePtr<IIdleTaskMgr> manager(QueryTaskManager());
    // For a task that is already scheduled, this moves its due time and adds no second entry.
    if (manager) manager->AddTask(this, delay);
}

void CIdleTask::UninstallTask()
{
    InterfacePtr<IIdleTaskMgr> manager(QueryTaskManager());
    if (manager) manager->RemoveTask(this);
}
