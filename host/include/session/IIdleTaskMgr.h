#pragma once
// The session's idle-task manager: the tasks scheduled to run at idle, in the order they
// were first scheduled. While scheduled a task is held by one reference.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IIdleTask;

class IIdleTaskMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIDLETASKMGR;

    // Schedules `task` to run once `delay` milliseconds have passed (0 or
    // kIdleTaskRunAtNextIdle: the next slice). A task already scheduled keeps its place in
    // the order and takes the new time. kIdleTaskDontRunAgain unschedules it.
    virtual void AddTask(IIdleTask* task, uint32 delay) = 0;
    // Unschedules `task`; nothing when it is not scheduled.
    virtual void RemoveTask(IIdleTask* task) = 0;
    virtual bool IsTaskScheduled(const IIdleTask* task) const = 0;
    virtual int32 CountTasks() const = 0;

    // The idle pump's side. Runs every task due now, once each, in order; a task scheduled
    // or made due by a task of this slice waits for the next one. Answers how many ran.
    virtual int32 RunDueTasks(uint32 appFlags) = 0;
    virtual bool HasDueTask() const = 0;
    // Milliseconds until the next task is due (0: one is due now), or -1 when none is scheduled.
    virtual int64 GetTimeUntilNextTask() const = 0;
    // Unschedules every task (the session ends).
    virtual void RemoveAllTasks() = 0;
};
