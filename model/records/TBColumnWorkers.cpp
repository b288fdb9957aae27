#include "TBColumnWorkers.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace {

constexpr uint64_t kNoTask = 0xffffffffu;

uint64_t StateOf(uint64_t round, uint64_t next) { return (round << 32) | next; }

} // namespace

TBColumnWorkers::Wake::Wake()
{
    if (sem_init(&fSem, 0, 0) != 0) throw std::system_error(errno, std::generic_category(), "sem_init");
}

TBColumnWorkers::Wake::~Wake() { sem_destroy(&fSem); }

void TBColumnWorkers::Wake::Post() { sem_post(&fSem); }

void TBColumnWorkers::Wake::Wait()
{
    while (sem_wait(&fSem) != 0) {
        // Interrupted by a signal: wait again.
    }
}

TBColumnWorkers::TBColumnWorkers(size_t most) : fMost(most) {}

TBColumnWorkers::~TBColumnWorkers()
{
    fStopping = true;
    for (size_t i = 0; i < fThreads.size(); ++i) fWakes[i]->Post();
    for (std::thread& thread : fThreads) thread.join();
}

size_t TBColumnWorkers::Beside(size_t most)
{
    // The cores the process may run on, which a user or a container may have narrowed.
    size_t cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<size_t>(CPU_COUNT(&allowed));
    return std::min({most, kMostBeside, cores > 1 ? cores - 1 : size_t{0}});
}

void TBColumnWorkers::Run(size_t count, const std::function<void(size_t)>& task)
{
    if (count == 0) return;
    if (count >= kNoTask) {
        // More than a round can count: runs of them, each a round.
        for (size_t first = 0; first < count; first += kNoTask - 1) {
            const size_t run = std::min<size_t>(kNoTask - 1, count - first);
            Run(run, [&](size_t i) { task(first + i); });
        }
        return;
    }
    const size_t wanted = std::min(fMost, count - 1);
    try {
        while (fThreads.size() < wanted) {
            fWakes.push_back(std::make_unique<Wake>());
            Wake* wake = fWakes.back().get();
            fThreads.emplace_back([this, wake] { Work(*wake); });
        }
    } catch (const std::system_error&) {
        // Fewer threads, or none: the caller's thread takes what they would have.
    }
    if (fWakes.size() > fThreads.size()) fWakes.resize(fThreads.size());

    // Every task of the round before is finished, so no thread is in one; a thread may still
    // be looking for one, and finds none until the round is open.
    const uint64_t round = (fState.load() >> 32) + 1;
    fState = StateOf(round, kNoTask);
    fTask = &task;
    fCount = count;
    fFinished = 0;
    fHelpers = 0;
    fFailed = false;
    fState = StateOf(round, 0);
    const std::type_info& kind = task.target_type();
    const size_t woken = ThreadsFor(kind, count);
    for (size_t i = 0; i < woken; ++i) fWakes[i]->Post();

    if (!TakeTasks(false)) fCallerWake.Wait();
    fTask = nullptr;
    Helped(kind, fHelpers);
    if (fFailed) {
        std::exception_ptr fault;
        {
            std::lock_guard<std::mutex> lock(fFaultMutex);
            fault = std::exchange(fFault, nullptr);
        }
        std::rethrow_exception(fault);
    }
}

size_t TBColumnWorkers::ThreadsFor(const std::type_info& kind, size_t count) const
{
    // At most a thread for each task beside the caller's first.
    const size_t most = std::min(fThreads.size(), count - 1);
    for (const Kind& known : fKinds)
        if (known.fType && *known.fType == kind) return std::min(most, known.fHelpers + 1);
    return most;
}

void TBColumnWorkers::Helped(const std::type_info& kind, size_t helpers)
{
    for (Kind& known : fKinds) {
        if (known.fType && *known.fType == kind) {
            known.fHelpers = helpers;
            return;
        }
    }
    fKinds[fNextKind] = {&kind, helpers};
    fNextKind = (fNextKind + 1) % kKinds;
}

bool TBColumnWorkers::TakeTasks(bool helper)
{
    bool last = false;
    uint64_t helpedIn = kNoTask;
    uint64_t state = fState.load();
    while (true) {
        const uint64_t next = state & kNoTask;
        const std::function<void(size_t)>* task = fTask.load();
        const size_t count = fCount.load();
        if (next >= count || !task) return last;
        // Taken only if the round is still the one whose task and count were read.
        if (!fState.compare_exchange_weak(state, state + 1)) continue;
        // Counted before the task is finished, so before its round can end.
        if (helper && state >> 32 != helpedIn) {
            helpedIn = state >> 32;
            ++fHelpers;
        }
        if (!fFailed) {
            try {
                (*task)(static_cast<size_t>(next));
            } catch (...) {
                std::lock_guard<std::mutex> lock(fFaultMutex);
                if (!fFault) fFault = std::current_exception();
                fFailed = true;
            }
        }
        // A task not begun after one failed counts as finished.
        last = fFinished.fetch_add(1) + 1 == count;
        state = fState.load();
    }
}

void TBColumnWorkers::Work(Wake& wake)
{
    while (true) {
        wake.Wait();
        if (fStopping) return;
        if (TakeTasks(true)) fCallerWake.Post();
    }
}
