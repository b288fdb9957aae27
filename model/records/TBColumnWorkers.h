#pragma once
// A few threads that work through the columns of a store together, each column wholly on one
// of them: a large file's cells go into their columns' texts on several cores at once. Each
// column sees the same adds in the same order as on one thread, so the outcome is that of one
// thread whatever the number of threads.
//
// The threads are started by the first Run that can use them and stay, waiting, until the set
// goes. Run returns once every task is done; a task's exception is thrown there, on the
// caller's thread, once the tasks under way have finished (those not yet begun are not).

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TBColumnWorkers {
public:
    // Up to `most` threads beside the caller's; 0 runs every task on the caller's thread.
    explicit TBColumnWorkers(size_t most);
    ~TBColumnWorkers();
    TBColumnWorkers(const TBColumnWorkers&) = delete;
    TBColumnWorkers& operator=(const TBColumnWorkers&) = delete;

    // The threads beside the caller's the machine has room for: the cores the process may run
    // on less one, up to `most`.
    static size_t Beside(size_t most);

    // task(i) for each i below `count`, the caller's thread taking its share.
    void Run(size_t count, const std::function<void(size_t)>& task);

private:
    void Work();
    // Takes tasks of the present round until none are left or one failed.
    void TakeTasks(std::unique_lock<std::mutex>& lock);

    const size_t fMost;
    std::vector<std::thread> fThreads;
    std::mutex fMutex;
    std::condition_variable fWake;
    std::condition_variable fDone;
    const std::function<void(size_t)>* fTask = nullptr;
    size_t fCount = 0;
    size_t fNext = 0;
    size_t fBusy = 0;
    size_t fRound = 0;
    std::exception_ptr fFault;
    bool fStopping = false;
};
