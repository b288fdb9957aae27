// The session's idle-task manager (kIdleTaskMgrImpl).

#include "session/IIdleTaskMgr.h"

#include "IdleClock.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/IIdleTask.h"
#include "session/IdleTimer.h"

#include <algorithm>
#include <vector>

namespace {

// How long one idle slice may take; the tasks read it through their IdleTimer.
constexpr uint64 kSliceBudget = 100;

}  // namespace

class IdleTaskMgr : public CPMUnknown<IIdleTaskMgr> {
public:
    explicit IdleTaskMgr(IPMUnknown* boss) : CPMUnknown<IIdleTaskMgr>(boss) {}
    ~IdleTaskMgr() override { RemoveAllTasks(); }

    void AddTask(IIdleTask* task, uint32 delay) override;
    void RemoveTask(IIdleTask* task) override;
    bool IsTaskScheduled(const IIdleTask* task) const override { return Find(task) != nullptr; }
    int32 CountTasks() const override { return static_cast<int32>(fEntries.size()); }
    int32 RunDueTasks(uint32 appFlags) override;
    bool HasDueTask() const override;
    int64 GetTimeUntilNextTask() const override;
    void RemoveAllTasks() override;

private:
    struct Entry {
        IIdleTask* fTask;   // one reference held
        uint64 fDue;        // host-clock milliseconds
        uint64 fSerial;     // first scheduling: the run order
        uint64 fSchedules;  // how often scheduled; tells a task that rescheduled itself while running
    };

    Entry* Find(const IIdleTask* task);
    const Entry* Find(const IIdleTask* task) const;
    Entry* FindSerial(uint64 serial);
    void Unschedule(uint64 serial);
    void RunOne(uint64 serial, uint32 appFlags, IdleTimer& timer);

    std::vector<Entry> fEntries;  // in serial order
    uint64 fNextSerial = 1;
};

REGISTER_HOST_IMPLEMENTATION(IdleTaskMgr, kIdleTaskMgrImpl)

IdleTaskMgr::Entry* IdleTaskMgr::Find(const IIdleTask* task)
{
    auto found = std::find_if(fEntries.begin(), fEntries.end(), [task](const Entry& e) { return e.fTask == task; });
    return found == fEntries.end() ? nullptr : &*found;
}

const IdleTaskMgr::Entry* IdleTaskMgr::Find(const IIdleTask* task) const
{
    return const_cast<IdleTaskMgr*>(this)->Find(task);
}

IdleTaskMgr::Entry* IdleTaskMgr::FindSerial(uint64 serial)
{
    auto found = std::find_if(fEntries.begin(), fEntries.end(), [serial](const Entry& e) { return e.fSerial == serial; });
    return found == fEntries.end() ? nullptr : &*found;
}

void IdleTaskMgr::AddTask(IIdleTask* task, uint32 delay)
{
    if (!task) return;
    if (delay == kIdleTaskDontRunAgain) {
        RemoveTask(task);
        return;
    }
    const uint64 due = IdleClock::Now() + (delay == kIdleTaskRunAtNextIdle ? 0 : delay);
    if (Entry* entry = Find(task)) {
        entry->fDue = due;
        ++entry->fSchedules;
        return;
    }
    task->AddRef();
    fEntries.push_back({task, due, fNextSerial++, 1});
}

void IdleTaskMgr::Unschedule(uint64 serial)
{
    Entry* entry = FindSerial(serial);
    if (!entry) return;
    IIdleTask* task = entry->fTask;
    fEntries.erase(fEntries.begin() + (entry - fEntries.data()));
    // Last: the release may end the task's boss, whose destructor may call back in here.
    task->Release();
}

void IdleTaskMgr::RemoveTask(IIdleTask* task)
{
    if (const Entry* entry = Find(task)) Unschedule(entry->fSerial);
}

void IdleTaskMgr::RemoveAllTasks()
{
    while (!fEntries.empty()) Unschedule(fEntries.back().fSerial);
}

bool IdleTaskMgr::HasDueTask() const
{
    const uint64 now = IdleClock::Now();
    return std::any_of(fEntries.begin(), fEntries.end(), [now](const Entry& e) { return e.fDue <= now; });
}

int64 IdleTaskMgr::GetTimeUntilNextTask() const
{
    if (fEntries.empty()) return -1;
    const uint64 now = IdleClock::Now();
    uint64 next = fEntries.front().fDue;
    for (const Entry& e : fEntries) next = std::min(next, e.fDue);
    return next <= now ? 0 : static_cast<int64>(next - now);
}

int32 IdleTaskMgr::RunDueTasks(uint32 appFlags)
{
    const uint64 now = IdleClock::Now();
    IdleTimer timer(now + kSliceBudget);
    std::vector<uint64> due;
    for (const Entry& e : fEntries)
        if (e.fDue <= now) due.push_back(e.fSerial);
    int32 ran = 0;
    for (uint64 serial : due) {
        // A task of this slice may have unscheduled or postponed this one.
        const Entry* entry = FindSerial(serial);
        if (!entry || entry->fDue > now) continue;
        RunOne(serial, appFlags, timer);
        ++ran;
    }
    return ran;
}

void IdleTaskMgr::RunOne(uint64 serial, uint32 appFlags, IdleTimer& timer)
{
    Entry* entry = FindSerial(serial);
    IIdleTask* task = entry->fTask;
    const uint64 schedules = entry->fSchedules;
    task->AddRef();  // the task may uninstall itself while it runs
    const uint32 next = task->RunTask(appFlags, &timer);
    entry = FindSerial(serial);
    // Unscheduled while it ran: it stays so. Rescheduled while it ran: that time stands.
    if (entry && entry->fSchedules == schedules) {
        if (next == kIdleTaskDontRunAgain) {
            Unschedule(serial);
        } else {
            // Measured from the end of the run: a slow task does not fall behind into a loop.
            entry->fDue = IdleClock::Now() + (next == kIdleTaskRunAtNextIdle ? 0 : next);
        }
    }
    task->Release();
}
