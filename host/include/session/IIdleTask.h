#pragma once
// Work the host runs when it is idle. A task is scheduled with the session's idle-task
// manager (InstallTask) and runs once it is due; what RunTask answers decides when it
// runs again: kIdleTaskDontRunAgain leaves it unscheduled until it is installed anew,
// kIdleTaskRunAtNextIdle runs it at the next idle slice, any other value is the delay
// in milliseconds (on the host clock) before its next run.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IdleTimer;

constexpr uint32 kIdleTaskDontRunAgain = 0xFFFFFFFF;
constexpr uint32 kIdleTaskRunAtNextIdle = 0xFFFFFFFD;

class IIdleTask : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIDLETASK;

    // `appFlags` is always 0 in the stand-in; `timer` tells the time left in this slice.
    virtual uint32 RunTask(uint32 appFlags, IdleTimer* timer) = 0;
    // Schedules the task to run once `delay` milliseconds have passed (0: next idle slice).
    virtual void InstallTask(uint32 delay) = 0;
    virtual void UninstallTask() = 0;
    virtual const char* TaskName() = 0;
};
