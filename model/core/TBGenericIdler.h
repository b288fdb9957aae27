#pragma once
// The generic idler: the host idle task that drains the queue of idle processes on its
// own boss, one process per idle call, first in first out.

#include "session/CIdleTask.h"

class ITBIdleProcess;

class TBGenericIdler : public CIdleTask {
public:
    explicit TBGenericIdler(IPMUnknown* boss);

    // Runs the first queued process; deletes it when it is done, queues it again at the
    // end otherwise. Answers kIdleTaskDontRunAgain once the queue is empty.
    uint32 RunTask(uint32 appFlags, IdleTimer* timer) override;

private:
    // True when the process is done or failed: a process that throws would throw again
    // at every idle call, so it is dropped.
    static bool16 RunProcess(ITBIdleProcess* process);
};
