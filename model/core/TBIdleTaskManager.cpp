#include "TBIdleTaskManager.h"

#include "ITBIdleProcessList.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IIdleTask.h"

IIdleTask* TBIdleTaskManager::fTBGenericIdler = nullptr;
IIdleTask* TBIdleTaskManager::fTBPanelUpdateIdler = nullptr;

namespace {

IIdleTask* CreateIdleTask(ClassID boss)
{
    return static_cast<IIdleTask*>(CreateObject(boss, IID_IIDLETASK));
}

void ReleaseIdleTask(IIdleTask*& task)
{
    if (!task) return;
    // Cleared first: unscheduling may end the boss, and nothing may reach it through here.
    IIdleTask* held = task;
    task = nullptr;
    held->UninstallTask();
    held->Release();
}

}  // namespace

void TBIdleTaskManager::InstallIdleTask()
{
    fTBGenericIdler = CreateIdleTask(kTBGenericIdlerBoss);
    if (!fTBGenericIdler) return;
    fTBPanelUpdateIdler = CreateIdleTask(kTBPanelUpdateIdlerBoss);
}

void TBIdleTaskManager::UninstallIdleTask()
{
    ReleaseIdleTask(fTBGenericIdler);
    ReleaseIdleTask(fTBPanelUpdateIdler);
}

bool16 TBIdleTaskManager::AddIdler(ITBIdleProcess* process)
{
    if (!process || !fTBGenericIdler) return kFalse;
    InterfacePtr<ITBIdleProcessList> queue(fTBGenericIdler, IID_ITBIDLEPROCESSLIST);
    if (!queue) return kFalse;
    queue->Push(process);
    // Only the first entry wakes the idler: it stays scheduled until it finds the queue empty.
    if (queue->Length() == 1) fTBGenericIdler->InstallTask(0);
    return kTrue;
}

void TBIdleTaskManager::ScheduleProductUpdater()
{
    if (fTBPanelUpdateIdler) fTBPanelUpdateIdler->InstallTask(0);
}
