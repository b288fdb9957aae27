#pragma once
// One unit of work that must wait until the host is idle (after a paste, after start-up,
// after a drop). Queued with TBIdleTaskManager::AddIdler, which takes ownership; the
// generic idler runs it at an idle call and deletes it once Process answers true.
// Not a host interface and not reference-counted.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBIdleProcess {
public:
    virtual ~ITBIdleProcess() = default;
    // True: the work is done and the process may be deleted. False: run it again at a
    // later idle call, after everything queued meanwhile.
    virtual bool16 Process() = 0;
    // Run at once by a caller that shows the outcome itself: what the run had to say (empty
    // when nothing) in `messages`, and Process()'s answer.
    virtual bool16 Process(PMString& messages)
    {
        messages.Clear();
        return Process();
    }
};
