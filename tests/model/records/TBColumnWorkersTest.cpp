// The column workers: every task of a round runs once, round after round whatever the number
// of tasks and threads, a round's tasks run side by side, and a task's failure reaches the
// caller and leaves the workers ready for the next round.

#include "TBColumnWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(TBColumnWorkersTest, EveryTaskOfEveryRoundRunsOnce)
{
    // Rounds of one task and of many follow each other at once, so that a thread still
    // leaving a round meets the next one being set up.
    const std::vector<size_t> counts = {1, 2, 3, 5, 13, 64, 1, 1, 7, 2};
    for (size_t threads : {0, 1, 4}) {
        TBColumnWorkers workers(threads);
        for (int pass = 0; pass < 300; ++pass) {
            for (size_t count : counts) {
                std::vector<std::atomic<int>> runs(count);
                const std::thread::id caller = std::this_thread::get_id();
                std::atomic<bool> offCaller{false};
                workers.Run(count, [&](size_t i) {
                    if (std::this_thread::get_id() != caller) offCaller = true;
                    // Some tasks take a while, so that rounds end on different threads.
                    if ((i + static_cast<size_t>(pass)) % 5 == 0) std::this_thread::yield();
                    ++runs[i];
                });
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(runs[i].load(), 1) << threads << " threads, round of " << count << ", task " << i;
                // No thread beside the caller's: all on the caller's thread.
                if (threads == 0) {
                    ASSERT_FALSE(offCaller.load()) << threads << " threads, " << count;
                }
            }
        }
    }
}

TEST(TBColumnWorkersTest, ARoundsTasksRunSideBySide)
{
    // Each of the tasks waits for all of them to have begun: only threads woken for the round
    // let it end. A lost wake fails by the time limit instead of hanging.
    for (size_t threads : {1, 3}) {
        TBColumnWorkers workers(threads);
        for (int round = 0; round < 50; ++round) {
            std::mutex mutex;
            std::condition_variable all;
            size_t begun = 0;
            std::atomic<int> metAll{0};
            const size_t count = threads + 1;
            workers.Run(count, [&](size_t) {
                std::unique_lock<std::mutex> lock(mutex);
                if (++begun == count) all.notify_all();
                if (all.wait_for(lock, std::chrono::seconds(10), [&] { return begun == count; })) ++metAll;
            });
            ASSERT_EQ(metAll.load(), static_cast<int>(count)) << threads << " threads, round " << round;
        }
    }
}

TEST(TBColumnWorkersTest, AFailedTaskReachesTheCallerAndTheNextRoundRunsWhole)
{
    for (size_t threads : {0, 2}) {
        TBColumnWorkers workers(threads);
        std::vector<std::atomic<int>> runs(8);
        try {
            workers.Run(runs.size(), [&](size_t i) {
                ++runs[i];
                if (i == 0) throw std::runtime_error("cell too long");
            });
            FAIL() << "no exception with " << threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "cell too long");
        }
        // On the caller's thread alone, the tasks after the failed one are not begun.
        if (threads == 0) {
            for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 0) << i;
        }

        std::vector<std::atomic<int>> again(8);
        workers.Run(again.size(), [&](size_t i) { ++again[i]; });
        for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].load(), 1) << threads << " threads, task " << i;
    }
}
