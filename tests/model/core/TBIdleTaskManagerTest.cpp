// Idle time: the queue of idle processes, the generic idler that drains it one process
// per idle call, and the panel-update idler.

#include "ITBDebugUtils.h"
#include "ITBIdleProcess.h"
#include "ITBIdleProcessList.h"
#include "ITBPreferences.h"
#include "TBError.h"
#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "TBPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Utils.h"
#include "session/IIdleTask.h"
#include "session/IIdleTaskMgr.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IdlePump.h"
#include "session/SessionSetup.h"
#include "SubjectRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A process that answers false `fPendingRuns` times, then true, and notes every run and
// its own deletion.
class ProbeProcess : public ITBIdleProcess {
public:
    // Selects what Process throws once it has noted its name. kOther throws a plain int, which
    // derives from no exception class, so only a catch-all handler can stop it.
    enum class Failure { kNone, kTBError, kStdException, kOther };

    // The journal is held by reference and must outlive the process, because the destructor still
    // writes to it. The fixture's fJournal does: TearDown empties the queue while the fixture is
    // still alive.
    ProbeProcess(std::string name, std::vector<std::string>& journal, int32 pendingRuns = 0,
                 Failure failure = Failure::kNone)
        : fName(std::move(name)), fJournal(journal), fPendingRuns(pendingRuns), fFailure(failure)
    {
    }
    // Deletion is noted as "~" plus the name, so one list shows both the runs and the moment
    // ownership ended, in the order they happened.
    ~ProbeProcess() override { fJournal.push_back("~" + fName); }

    bool16 Process() override
    {
        // Noted before the switch, so a run that ends in a throw still leaves its name in the
        // journal.
        fJournal.push_back(fName);
        switch (fFailure) {
            case Failure::kTBError:
                throw TBError(kTBInternalErr, PMString("broken"), kTrue);
            case Failure::kStdException:
                throw std::runtime_error("broken");
            case Failure::kOther:
                throw 42;
            case Failure::kNone:
                break;
        }
        // The comparison uses the value before the decrement. With fPendingRuns 1, the first run
        // tests 1 > 0, answers kFalse and leaves 0; the second tests 0 > 0 and answers kTrue.
        return fPendingRuns-- > 0 ? kFalse : kTrue;
    }

private:
    std::string fName;
    // Shared by the processes of one test, so their entries interleave in true call order.
    std::vector<std::string>& fJournal;
    int32 fPendingRuns;
    Failure fFailure;
};

// A session with the plug-in registered and a workspace, but no start-up run: each test
// creates the idle tasks itself.
class IdleTaskTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this method at once; gtest then skips the test body but still calls
    // TearDown, so the clean-up there has to cope with a set-up that stopped halfway.
    void SetUp() override
    {
        // The test's name is part of the folder, so two tests of this fixture never share a
        // workspace file or a log.
        fSandbox = std::filesystem::temp_directory_path() /
                   ("tz-idle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted may have left its folder behind; an old workspace or log would
        // change what the test sees.
        std::filesystem::remove_all(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
        StartObjectModel();
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(GetPlugIn()), kSuccess);
        ISession* session = SessionSetup::CreateSession();
        ASSERT_TRUE(session);
        ASSERT_EQ(session->OpenWorkspace(fSandbox / "Workspace.tzdb"), kSuccess);
    }
    void TearDown() override
    {
        // Comes first, while the session and the object model are still up. Tests that already
        // uninstalled the tasks reach this call a second time, so it has to be harmless when
        // nothing is installed.
        TBIdleTaskManager::UninstallIdleTask();
        SessionSetup::EndSession();
        StopObjectModel();
        std::filesystem::remove_all(fSandbox);
    }

    // A null task or a session without a task manager also answers false. A false result therefore
    // says "not scheduled" only where the task is known to exist, which is why the install test
    // asserts both pointers first.
    static bool IsScheduled(IIdleTask* task)
    {
        InterfacePtr<IIdleTaskMgr> tasks(GetExecutionContextSession(), IID_IIDLETASKMGR);
        return tasks && task && tasks->IsTaskScheduled(task);
    }
    static int32 QueueLength()
    {
        // The queue is an interface on the same object as the generic idler, so it is reached
        // through the idler's pointer and goes away with it.
        InterfacePtr<ITBIdleProcessList> queue(TBIdleTaskManager::fTBGenericIdler, IID_ITBIDLEPROCESSLIST);
        // -1 marks a queue that could not be reached, so a result of 0 is always a real, empty
        // queue.
        return queue ? queue->Length() : -1;
    }

    std::filesystem::path fSandbox;
    std::vector<std::string> fJournal;
};

TEST_F(IdleTaskTest, InstallingCreatesBothTasksWithoutSchedulingThem)
{
    TBIdleTaskManager::InstallIdleTask();
    ASSERT_TRUE(TBIdleTaskManager::fTBGenericIdler);
    ASSERT_TRUE(TBIdleTaskManager::fTBPanelUpdateIdler);
    EXPECT_FALSE(IsScheduled(TBIdleTaskManager::fTBGenericIdler));
    EXPECT_FALSE(IsScheduled(TBIdleTaskManager::fTBPanelUpdateIdler));
    EXPECT_STREQ(TBIdleTaskManager::fTBGenericIdler->TaskName(),
                 "TBGenericIdler: generic idler, calls idlers which are waiting in the ITBIdleProcessList");
    EXPECT_EQ(QueueLength(), 0);

    TBIdleTaskManager::UninstallIdleTask();
    // Uninstalling must reset the static pointers as well as drop the tasks.
    EXPECT_FALSE(TBIdleTaskManager::fTBGenericIdler);
    EXPECT_FALSE(TBIdleTaskManager::fTBPanelUpdateIdler);
}

TEST_F(IdleTaskTest, OneProcessPerIdleCallFirstInFirstOutRequeuedUntilDone)
{
    TBIdleTaskManager::InstallIdleTask();
    // When AddIdler answers true the queue owns the process and deletes it, so the test keeps no
    // pointer to it.
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("A", fJournal, /*pendingRuns=*/1)));
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("B", fJournal)));
    EXPECT_TRUE(IsScheduled(TBIdleTaskManager::fTBGenericIdler));

    // One entry per idle call. A has one pending run: call 1 runs it, gets kFalse and puts it
    // behind B. Call 2 runs B, which is done and deleted. Call 3 finishes A. Call 4 finds nothing
    // to run.
    const std::vector<std::vector<std::string>> slices = {{"A"}, {"B", "~B"}, {"A", "~A"}, {}};
    for (size_t n = 0; n < slices.size(); ++n) {
        SCOPED_TRACE("idle call " + std::to_string(n + 1));
        // Cleared before each call so that the comparison sees this call's entries alone.
        fJournal.clear();
        IdlePump::RunOneSlice();
        EXPECT_EQ(fJournal, slices[n]);
    }
    // The call that found the queue empty sent the idler dormant.
    EXPECT_FALSE(IsScheduled(TBIdleTaskManager::fTBGenericIdler));
    EXPECT_TRUE(IdlePump::IsQuiet());
}

TEST_F(IdleTaskTest, OnlyTheFirstEntryOfAnEmptyQueueSchedulesTheIdler)
{
    TBIdleTaskManager::InstallIdleTask();
    IIdleTask* idler = TBIdleTaskManager::fTBGenericIdler;
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("A", fJournal)));
    ASSERT_TRUE(IsScheduled(idler));

    // Unscheduled behind the manager's back: a second entry must not schedule it again.
    idler->UninstallTask();
    // The queue still holds A, so its length goes from 1 to 2. Only the step from 0 to 1 schedules
    // the idler.
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("B", fJournal)));
    EXPECT_FALSE(IsScheduled(idler));
    EXPECT_EQ(QueueLength(), 2);

    // Drained and dormant: the next entry wakes it again.
    idler->InstallTask(0);
    // Three calls are made here: one for A, one for B, and one that finds the queue empty and lets
    // the idler go dormant.
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(fJournal, (std::vector<std::string>{"A", "~A", "B", "~B"}));
    EXPECT_FALSE(IsScheduled(idler));
    fJournal.clear();
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("C", fJournal)));
    EXPECT_TRUE(IsScheduled(idler));
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(fJournal, (std::vector<std::string>{"C", "~C"}));
}

TEST_F(IdleTaskTest, AddIdlerRefusesWithoutIdleTasksAndLeavesTheProcessToTheCaller)
{
    EXPECT_FALSE(TBIdleTaskManager::AddIdler(nullptr));
    // Lives on the stack, so the queue may neither keep nor delete it after refusing it. Its own
    // destructor writes to the journal only when the test ends, after the last check.
    ProbeProcess before("before start-up", fJournal);
    EXPECT_FALSE(TBIdleTaskManager::AddIdler(&before));

    TBIdleTaskManager::InstallIdleTask();
    EXPECT_FALSE(TBIdleTaskManager::AddIdler(nullptr));
    // Still queued at shut-down: never run, deleted with the queue.
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("queued", fJournal)));
    TBIdleTaskManager::UninstallIdleTask();
    // There is no "queued" entry ahead of "~queued": the process was deleted without having been
    // run.
    EXPECT_EQ(fJournal, std::vector<std::string>{"~queued"});

    ProbeProcess after("after shut-down", fJournal);
    EXPECT_FALSE(TBIdleTaskManager::AddIdler(&after));
    IdlePump::RunUntilQuiet();
    // The unchanged journal shows that neither refused process was run by the pump.
    EXPECT_EQ(fJournal, std::vector<std::string>{"~queued"});
}

TEST_F(IdleTaskTest, AProcessThatThrowsIsDroppedAndTheQueueGoesOn)
{
    using Failure = ProbeProcess::Failure;
    // The debug log on, in the workspace folder.
    std::filesystem::create_directories(fSandbox);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // The log file is looked for in the project home, so this has to point at the sandbox before
    // anything is logged.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> debugLog;
    ASSERT_TRUE(debugLog);
    debugLog->SetLogging(kTrue);
    const std::filesystem::path logFile = fSandbox / "Tabrova Zodi Log.txt";

    TBIdleTaskManager::InstallIdleTask();
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("TBError", fJournal, 0, Failure::kTBError)));
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("std", fJournal, 0, Failure::kStdException)));
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("other", fJournal, 0, Failure::kOther)));
    ASSERT_TRUE(TBIdleTaskManager::AddIdler(new ProbeProcess("fine", fJournal)));

    EXPECT_NO_THROW(IdlePump::RunUntilQuiet());
    // Each name appears once and is followed directly by its deletion: a process that throws is
    // not put back in the queue, and the next one still gets its turn.
    EXPECT_EQ(fJournal,
              (std::vector<std::string>{"TBError", "~TBError", "std", "~std", "other", "~other", "fine", "~fine"}));
    EXPECT_EQ(QueueLength(), 0);

    std::ostringstream log;
    // If the log file is missing or empty, nothing is inserted and the text stays empty, so the
    // searches below fail instead of passing by accident.
    log << std::ifstream(logFile).rdbuf();
    // The TBError and the runtime_error both carry the text "broken", so either one yields the
    // first message. The int has no text to report and yields the second.
    for (const char* what : {"dropped: broken", "dropped: unknown exception"})
        EXPECT_NE(log.str().find(what), std::string::npos) << what << " in:\n" << log.str();
}

TEST_F(IdleTaskTest, PanelUpdatesRunOncePerSchedulingAndNeverWithoutTheTask)
{
    InterfacePtr<ISubject> workspace(QuerySessionPreferences<ISubject>());
    ASSERT_TRUE(workspace);
    SubjectRecorder listener(workspace, IID_ITBPANELUPDATEPROTOCOL);

    // No task exists yet, so the request has nothing to schedule and is not remembered for later:
    // the counts after installation start from 1.
    TBIdleTaskManager::ScheduleProductUpdater();
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(listener.Immediate().size(), static_cast<size_t>(0)) << "before start-up";

    TBIdleTaskManager::InstallIdleTask();
    EXPECT_STREQ(TBIdleTaskManager::fTBPanelUpdateIdler->TaskName(),
                 "TBPanelUpdateIdler: Responsible for update the product tables during the next available idle");
    // Two requests before the pump runs make one notification. The recorder keeps its entries, so
    // the expected size equals the round: 1, then 2.
    for (int32 round = 1; round <= 2; ++round) {
        TBIdleTaskManager::ScheduleProductUpdater();
        TBIdleTaskManager::ScheduleProductUpdater();
        IdlePump::RunUntilQuiet();
        EXPECT_EQ(listener.Immediate().size(), static_cast<size_t>(round));
    }

    // Uninstalled while waiting: it does not run, and it can be scheduled again later.
    TBIdleTaskManager::ScheduleProductUpdater();
    // Takes the waiting task off the schedule directly; the count has to stay at 2 although a
    // request was made.
    TBIdleTaskManager::fTBPanelUpdateIdler->UninstallTask();
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(listener.Immediate().size(), static_cast<size_t>(2));
    TBIdleTaskManager::ScheduleProductUpdater();
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(listener.Immediate().size(), static_cast<size_t>(3));

    TBIdleTaskManager::UninstallIdleTask();
    TBIdleTaskManager::ScheduleProductUpdater();
    IdlePump::RunUntilQuiet();
    EXPECT_EQ(listener.Immediate().size(), static_cast<size_t>(3)) << "after shut-down";
}

}  // namespace
