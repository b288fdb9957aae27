#pragma once
// The plug-in's two host idle tasks, the generic idler (which drains the queue of idle
// processes, one per idle call) and the panel-update idler, and the one way the rest of
// the plug-in queues work for idle time. Static members only.

#include "base/BaseTypes.h"

class IIdleTask;
class ITBIdleProcess;

class TBIdleTaskManager {
public:
    TBIdleTaskManager() = delete;

    // Creates both idle tasks (start-up); neither is scheduled by this.
    static void InstallIdleTask();
    // Unschedules and releases both (shut-down).
    static void UninstallIdleTask();
    // Queues `process`, which the queue then owns, and schedules the generic idler when
    // the queue was empty. False (the process still the caller's) for a null process or
    // when the idle tasks do not exist.
    static bool16 AddIdler(ITBIdleProcess* process);
    // Schedules the panel-update idler for the next idle call; it runs once however often
    // this is called before then.
    static void ScheduleProductUpdater();

    // One reference each while set.
    static IIdleTask* fTBGenericIdler;
    static IIdleTask* fTBPanelUpdateIdler;
};
