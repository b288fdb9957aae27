// Idle tasks and the idle pump: return codes, delays on the host clock, order within a
// slice, the main-thread post queue and the scheduled-command hook.

#include "SessionTestFixture.h"

#include "session/IIdleTaskMgr.h"
#include "session/ISubject.h"
#include "session/IdlePump.h"

#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class IdleTest : public SessionTest {
protected:
    void TearDown() override
    {
        IdlePump::SetScheduledCommandRunner({});
        SessionTest::TearDown();
    }

    InterfacePtr<IIdleTask> NewTask(const std::string& name, std::deque<uint32> answers = {})
    {
        InterfacePtr<IIdleTask> task = Create<IIdleTask>(kTestIdleTaskBoss);
        Of(task)->fName = name;
        Of(task)->fAnswers = std::move(answers);
        return task;
    }
    static TestIdleTask* Of(const InterfacePtr<IIdleTask>& task) { return Impl_<TestIdleTask>(task); }
    InterfacePtr<IIdleTaskMgr> Manager() const { return InterfacePtr<IIdleTaskMgr>(fSession, IID_IIDLETASKMGR); }
};

TEST_F(IdleTest, DontRunAgainUnschedulesTheTaskUntilItIsInstalledAgain)
{
    InterfacePtr<IIdleTask> task = NewTask("t", {kIdleTaskDontRunAgain});
    task->InstallTask(0);
    EXPECT_TRUE(Manager()->IsTaskScheduled(task));
    IdlePump::RunUntilQuiet();
    IdlePump::RunOneSlice();
    EXPECT_EQ(Of(task)->fRuns, 1);
    EXPECT_FALSE(Manager()->IsTaskScheduled(task));

    task->InstallTask(0);
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(Of(task)->fRuns, 2);
}

TEST_F(IdleTest, RunAtNextIdleRunsTheTaskAtEverySlice)
{
    InterfacePtr<IIdleTask> task = NewTask("t", {kIdleTaskRunAtNextIdle});
    task->InstallTask(0);
    // Never quiet while the task wants every slice: the cap ends the run.
    EXPECT_EQ(IdlePump::RunUntilQuiet(5), 5);
    EXPECT_EQ(Of(task)->fRuns, 5);
    task->UninstallTask();
    EXPECT_TRUE(IdlePump::IsQuiet());
    IdlePump::RunOneSlice();
    EXPECT_EQ(Of(task)->fRuns, 5);
}

TEST_F(IdleTest, DelaysAreMeasuredOnTheHostClock)
{
    InterfacePtr<IIdleTask> task = NewTask("t", {500});
    task->InstallTask(200);
    EXPECT_EQ(Manager()->GetTimeUntilNextTask(), 200);
    struct Step {
        uint64 fAdvance;
        int32 fRunsAfter;
    };
    // Installed with 200 ms, then 500 ms after each run.
    for (const Step& step : {Step{0, 0}, Step{199, 0}, Step{1, 1}, Step{1, 1}, Step{498, 1}, Step{1, 2}, Step{2000, 3}}) {
        AdvanceClock(step.fAdvance);
        IdlePump::RunUntilQuiet();
        EXPECT_EQ(Of(task)->fRuns, step.fRunsAfter) << "after advancing " << step.fAdvance;
    }
    EXPECT_EQ(Manager()->GetTimeUntilNextTask(), 500);
}

TEST_F(IdleTest, ASliceRunsTheTasksDueAtItsStartInInstallOrder)
{
    InterfacePtr<IIdleTask> a = NewTask("a"), b = NewTask("b"), c = NewTask("c"), late = NewTask("late");
    c->InstallTask(0);
    a->InstallTask(0);
    b->InstallTask(0);
    c->InstallTask(0);  // already scheduled: keeps its place
    // a takes b off and brings in a task that must wait for the next slice.
    Of(a)->fOnRun = [&] {
        b->UninstallTask();
        late->InstallTask(0);
    };
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog(), (Log{"c run", "a run"}));
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog(), (Log{"c run", "a run", "late run"}));
}

TEST_F(IdleTest, ATaskRescheduledWhileItRunsKeepsTheNewTime)
{
    InterfacePtr<IIdleTask> task = NewTask("t", {kIdleTaskDontRunAgain});
    Of(task)->fOnRun = [&] {
        if (Of(task)->fRuns == 1) task->InstallTask(50);
    };
    task->InstallTask(0);
    IdlePump::RunOneSlice();
    EXPECT_TRUE(Manager()->IsTaskScheduled(task));
    AdvanceClock(50);
    IdlePump::RunOneSlice();
    EXPECT_EQ(Of(task)->fRuns, 2);
    EXPECT_FALSE(Manager()->IsTaskScheduled(task));
}

TEST_F(IdleTest, TheManagerHoldsATaskOnlyWhileItIsScheduled)
{
    InterfacePtr<IIdleTask> task = NewTask("t", {kIdleTaskRunAtNextIdle, kIdleTaskDontRunAgain});
    task->InstallTask(0);
    task.reset();  // only the manager holds it now
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog(), (Log{"t run"}));
    IdlePump::RunOneSlice();
    EXPECT_EQ(TestLog(), (Log{"t run", "t run", "t destroyed"}));
    EXPECT_EQ(Manager()->CountTasks(), 0);
}

TEST_F(IdleTest, PostsFromOtherThreadsRunOnTheMainThreadInTheirOrder)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kPosts = 250;
    std::vector<std::vector<int>> seen(kThreads);
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                IdlePump::PostToMainThread([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[t].push_back(i);
                });
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(IdlePump::CountPosts(), kThreads * kPosts);
    EXPECT_TRUE(seen[0].empty());  // nothing runs before the main thread drains

    IdlePump::RunOneSlice();
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPosts));
        for (int i = 0; i < kPosts; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(IdleTest, APostQueuedByAPostWaitsForTheNextSlice)
{
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs < 3) IdlePump::PostToMainThread(again);
    };
    IdlePump::PostToMainThread(again);
    IdlePump::RunOneSlice();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(IdlePump::RunUntilQuiet(), 2);
    EXPECT_EQ(runs, 3);
}

TEST_F(IdleTest, ScheduledCommandsRunEachSliceAndTheirLazyChangesGoOutInThatSlice)
{
    InterfacePtr<ISubject> subject = Create<ISubject>(kTestSubjectBoss);
    InterfacePtr<IObserver> observer = Create<IObserver>(kTestObserverBoss);
    Impl_<TestObserver>(observer)->fName = "o";
    constexpr PMIID kProtocol{0x7C01};
    subject->AttachObserver(observer, kProtocol);

    int pending = 2;
    IdlePump::SetScheduledCommandRunner(
        [&] {
            if (pending == 0) return;
            --pending;
            TestLog().push_back("command");
            subject->ModelChange(MessageID{7}, kProtocol);
        },
        [&] { return pending > 0; });
    EXPECT_FALSE(IdlePump::IsQuiet());
    IdlePump::RunOneSlice();
    const std::string lazy = "o lazy " + std::to_string(kProtocol.Get()) + ":7";
    EXPECT_EQ(TestLog(), (Log{"command", lazy}));
    EXPECT_EQ(IdlePump::RunUntilQuiet(), 1);
    EXPECT_EQ(TestLog(), (Log{"command", lazy, "command", lazy}));
}

}  // namespace
