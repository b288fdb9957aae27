/*
 * Runs the host's idle work in slices on the calling thread: lazy start-up if due, idle tasks,
 * posted work, scheduled commands, and lazy notifications last, so that changes queued by the
 * earlier steps go out in the same slice. Other threads hand in work through PostToMainThread. The
 * mutex guards just the post queue; the scheduled hooks have no lock and belong to the thread that
 * runs the slices.
 */
#include "session/IdlePump.h"

#include "objectmodel/InterfacePtr.h"
#include "session/IIdleTaskMgr.h"
#include "session/ISession.h"
#include "session/LazyNotifier.h"
#include "session/StartupShutdown.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

struct PostQueue {
    std::mutex fMutex;
    std::condition_variable fPosted;
    std::deque<std::function<void()>> fWork;
};

PostQueue& Posts()
{
    static PostQueue posts;
    return posts;
}

struct ScheduledHooks {
    std::function<void()> fRun;
    std::function<bool()> fHasPending;
};

ScheduledHooks& Scheduled()
{
    static ScheduledHooks hooks;
    return hooks;
}

InterfacePtr<IIdleTaskMgr> QuerySessionTaskManager()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<IIdleTaskMgr>();
    return InterfacePtr<IIdleTaskMgr>(session, IID_IIDLETASKMGR);
}

// Runs the posts queued before now; posts queued meanwhile (by a post or another thread)
// wait for the next slice, so a post that posts itself cannot hold the slice.
void DrainPosts()
{
    std::deque<std::function<void()>> work;
    {
        // The lock covers only the swap. The jobs run without it, because a job may call
        // PostToMainThread, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(Posts().fMutex);
        work.swap(Posts().fWork);
    }
    for (auto& job : work)
        if (job) job();
}

bool HasScheduledCommands()
{
    const ScheduledHooks& hooks = Scheduled();
    return hooks.fHasPending && hooks.fHasPending();
}

}  // namespace

void IdlePump::RunOneSlice()
{
    if (StartupShutdown::IsLazyStartupDue()) StartupShutdown::RunLazyStartup();
    if (InterfacePtr<IIdleTaskMgr> tasks = QuerySessionTaskManager()) tasks->RunDueTasks(0);
    DrainPosts();
    // A copy: the runner may replace the hooks.
    if (std::function<void()> run = Scheduled().fRun) run();
    LazyNotifier::Flush();
}

bool IdlePump::IsQuiet()
{
    if (StartupShutdown::IsLazyStartupDue() || LazyNotifier::HasPending() || CountPosts() > 0 || HasScheduledCommands())
        return false;
    InterfacePtr<IIdleTaskMgr> tasks = QuerySessionTaskManager();
    // Without a session or a task manager there are no tasks to wait for, which counts as quiet.
    return !tasks || !tasks->HasDueTask();
}

int32 IdlePump::RunUntilQuiet(int32 maxSlices)
{
    int32 slices = 0;
    // The test comes after the slice, so at least one slice runs even when maxSlices is 0. A
    // result equal to maxSlices does not tell whether the pump became quiet.
    do {
        RunOneSlice();
        ++slices;
    } while (slices < maxSlices && !IsQuiet());
    return slices;
}

void IdlePump::PostToMainThread(std::function<void()> work)
{
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(Posts().fMutex);
        Posts().fWork.push_back(std::move(work));
    }
    // Notified after the lock is released, so a woken thread does not have to wait for this one to
    // let go of the mutex.
    Posts().fPosted.notify_all();
}

bool IdlePump::WaitForPost(int32 timeoutMs)
{
    std::unique_lock<std::mutex> lock(Posts().fMutex);
    // The condition makes this return at once when work is already queued and ignores spurious
    // wake-ups. False means the time ran out with the queue still empty. Nothing is taken out
    // here; RunOneSlice does that.
    return Posts().fPosted.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [] { return !Posts().fWork.empty(); });
}

int32 IdlePump::CountPosts()
{
    std::lock_guard<std::mutex> lock(Posts().fMutex);
    return static_cast<int32>(Posts().fWork.size());
}

void IdlePump::SetScheduledCommandRunner(std::function<void()> runner, std::function<bool()> hasPending)
{
    Scheduled() = {std::move(runner), std::move(hasPending)};
}

void IdlePump::DiscardPosts()
{
    std::lock_guard<std::mutex> lock(Posts().fMutex);
    Posts().fWork.clear();
}
