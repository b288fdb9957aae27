#include "TBColumnWorkers.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <utility>

TBColumnWorkers::TBColumnWorkers(size_t most) : fMost(most) {}

TBColumnWorkers::~TBColumnWorkers()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fStopping = true;
    }
    fWake.notify_all();
    for (std::thread& thread : fThreads) thread.join();
}

size_t TBColumnWorkers::Beside(size_t most)
{
    // The cores the process may run on, which a user or a container may have narrowed.
    size_t cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<size_t>(CPU_COUNT(&allowed));
    return std::min(most, cores > 1 ? cores - 1 : size_t{0});
}

void TBColumnWorkers::Run(size_t count, const std::function<void(size_t)>& task)
{
    if (count == 0) return;
    const size_t wanted = std::min(fMost, count - 1);
    try {
        while (fThreads.size() < wanted) fThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: the caller's thread takes what they would have.
    }
    std::unique_lock<std::mutex> lock(fMutex);
    fTask = &task;
    fCount = count;
    fNext = 0;
    fFault = nullptr;
    ++fRound;
    lock.unlock();
    fWake.notify_all();
    lock.lock();
    TakeTasks(lock);
    fDone.wait(lock, [this] { return fBusy == 0; });
    fTask = nullptr;
    fCount = 0;
    if (std::exception_ptr fault = std::exchange(fFault, nullptr)) std::rethrow_exception(fault);
}

void TBColumnWorkers::TakeTasks(std::unique_lock<std::mutex>& lock)
{
    while (fTask && fNext < fCount && !fFault) {
        const size_t i = fNext++;
        ++fBusy;
        const std::function<void(size_t)>& task = *fTask;
        lock.unlock();
        std::exception_ptr fault;
        try {
            task(i);
        } catch (...) {
            fault = std::current_exception();
        }
        lock.lock();
        if (fault && !fFault) fFault = fault;
        if (--fBusy == 0) fDone.notify_all();
    }
}

void TBColumnWorkers::Work()
{
    std::unique_lock<std::mutex> lock(fMutex);
    size_t seen = 0;
    while (true) {
        fWake.wait(lock, [&] { return fStopping || (fRound != seen && fTask); });
        if (fStopping) return;
        seen = fRound;
        TakeTasks(lock);
    }
}
