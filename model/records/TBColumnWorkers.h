#pragma once
// A few threads that work through the columns of a store together, each column wholly on one
// of them: a large file's cells go into their columns' texts on several cores at once. Each
// column sees the same adds in the same order as on one thread, so the outcome is that of one
// thread whatever the number of threads.
//
// The threads are started by the first Run that can use them and stay, asleep, until the set
// goes. Run returns once every task is done; a task's exception is thrown there, on the
// caller's thread, once the tasks under way have finished (those not yet begun are not). Tasks
// must not wait for one another: a round may run them all on the caller's thread.
//
// A load runs rounds for every batch of rows, some two thousand rounds a million rows: a round
// wakes only the threads it can use, each through its own wake, and the tasks are taken without
// a lock, so that a thread woken does not wait on the others for a lock, and the caller is woken
// only when the last task was not its own. Which threads a round can use is learnt from the last
// round of the same task (the same caller's function): one more than took a task in it. A
// thread takes tens of microseconds to be up once woken, so that in a round of short tasks the
// caller's thread and the first threads up take them all, and the others woke for nothing.

#include <semaphore.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

class TBColumnWorkers {
public:
    // Up to `most` threads beside the caller's; 0 runs every task on the caller's thread.
    explicit TBColumnWorkers(size_t most);
    ~TBColumnWorkers();
    TBColumnWorkers(const TBColumnWorkers&) = delete;
    TBColumnWorkers& operator=(const TBColumnWorkers&) = delete;

    // The threads beside the caller's the machine has room for: the cores the process may run
    // on less one, up to `most` and to kMostBeside.
    static size_t Beside(size_t most);
    // Measured on a million rows of ten columns, 15 cores: a load took no less time with more
    // threads than these (the reading of the file then keeps them waiting), only more CPU time.
    static constexpr size_t kMostBeside = 4;

    // task(i) for each i below `count`, the caller's thread taking its share.
    void Run(size_t count, const std::function<void(size_t)>& task);

private:
    // A thread's own wake: posting it when the thread is not asleep costs no call to the system.
    class Wake {
    public:
        Wake();
        ~Wake();
        Wake(const Wake&) = delete;
        Wake& operator=(const Wake&) = delete;
        void Post();
        void Wait();

    private:
        sem_t fSem;
    };

    void Work(Wake& wake);
    // Takes tasks of the present round until none are left; true when this thread finished the
    // round's last task. A thread beside the caller's counts itself among a round's helpers.
    bool TakeTasks(bool helper);
    // The threads to wake for a round of `count` tasks of this kind.
    size_t ThreadsFor(const std::type_info& kind, size_t count) const;
    void Helped(const std::type_info& kind, size_t helpers);

    // The threads beside the caller's that took a task in the last round of each kind of task.
    struct Kind {
        const std::type_info* fType = nullptr;
        size_t fHelpers = 0;
    };
    static constexpr size_t kKinds = 4;
    Kind fKinds[kKinds];
    size_t fNextKind = 0;

    const size_t fMost;
    std::vector<std::thread> fThreads;
    std::vector<std::unique_ptr<Wake>> fWakes;
    Wake fCallerWake;
    // The round in the high half, the next task to take in the low half. A round is set up
    // under a state no task can be taken from, so that a thread that read the set-up of a
    // round before fails to take a task with it.
    std::atomic<uint64_t> fState{0};
    std::atomic<const std::function<void(size_t)>*> fTask{nullptr};
    std::atomic<size_t> fCount{0};
    std::atomic<size_t> fFinished{0};
    std::atomic<size_t> fHelpers{0};
    std::atomic<bool> fFailed{false};
    std::atomic<bool> fStopping{false};
    std::mutex fFaultMutex;
    std::exception_ptr fFault;
};
