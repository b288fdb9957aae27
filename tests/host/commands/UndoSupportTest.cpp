// Invalidation cookies around undo and redo, the undo-support switch, the history service,
// and lazy notifications at the end of the outermost command.

#include "CommandsTestSupport.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsSetup.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandMgr.h"
#include "database/DBUtils.h"
#include "database/IInvalHandler.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "session/SessionSetup.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using UndoSupportTest = CommandsTest;

// The same id is used to attach the handler, to look it up again and in GetID, so the three must
// agree.
constexpr uint32 kClientID = 0x53500;

// Each call notes the counter of the watched item at that moment.
class CountingCookie : public IInvalCookie {
public:
    CountingCookie(std::vector<std::string>* log, UIDRef watched) : fLog(log), fWatched(watched) {}
    // The expected log holds no "merge", so the exact comparison fails if cookies are merged
    // during the test.
    void Merge(IInvalCookie*) override { fLog->push_back("merge"); }
    void InvalBeforeUndo() override { Note("before undo"); }
    void InvalAfterUndo() override { Note("after undo"); }
    void InvalBeforeRedo() override { Note("before redo"); }
    void InvalAfterRedo() override { Note("after redo"); }

private:
    // Reads the counter live at the time of the call, which is how the log proves whether a call
    // came before or after the data was restored.
    void Note(const char* when)
    {
        InterfacePtr<ITestCounter> counter(fWatched, ITestCounter::kDefaultIID);
        fLog->push_back(std::string(when) + " " + std::to_string(counter->Get()));
    }
    std::vector<std::string>* fLog;
    UIDRef fWatched;
};

class CountingHandler : public IInvalHandler {
public:
    CountingHandler(std::vector<std::string>* log, UIDRef watched) : fLog(log), fWatched(watched) {}
    // Makes a new cookie for each collection. Cookies write to the test's local log through a
    // pointer, so undo and redo must run while that vector is in scope.
    IInvalCookie* EndCollectingInvals() override { return new CountingCookie(fLog, fWatched); }
    uint32 GetID() const override { return kClientID; }
    void BeforeRevert_InvalAll() override {}
    void AfterRevert_InvalAll() override {}

private:
    std::vector<std::string>* fLog;
    UIDRef fWatched;
};

TEST_F(UndoSupportTest, InvalidationCookieIsCalledAroundUndoAndRedo)
{
    const UIDRef item = NewItem(1);
    std::vector<std::string> log;
    DBUtils::AttachInvalHandler(Doc(), new CountingHandler(&log, item), kClientID);

    // Collecting starts inside the running command, before the counter changes. The ASSERT in the
    // lambda leaves only the lambda, not the test, but the failure is still recorded.
    const CommandScript script = [&](ICommand*) {
        ASSERT_TRUE(DBUtils::StartCollectingInvals(Doc(), DBUtils::GetInvalHandler(Doc(), kClientID)));
        Process(SetCounterCmd(item, 2));
    };
    ASSERT_EQ(Process(ScriptedCmd(&script, "Collecting")), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    // The item goes from 1 to 2 in the command. Undo therefore sees 2 before and 1 after, and redo
    // sees 1 before and 2 after; a call on the wrong side of the restore would log the other
    // number.
    EXPECT_EQ(log, (std::vector<std::string>{"before undo 2", "after undo 1", "before redo 1", "after redo 2"}));
}

TEST_F(UndoSupportTest, SwitchingUndoSupportOffKeepsChangesOutOfTheHistory)
{
    const UIDRef item = NewItem(1);
    InterfacePtr<ICommandMgr> manager(Root(), IID_ICOMMANDMGR);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->SetUndoSupport(kFalse), kTrue);  // answers the setting before
    EXPECT_EQ(manager->SetUndoSupport(kFalse), kFalse);

    // With support off the command still runs and changes the item, but leaves no step behind.
    ASSERT_EQ(Process(SetCounterCmd(item, 2)), kSuccess);
    EXPECT_EQ(CounterOf(item), 2);
    EXPECT_FALSE(manager->CanUndo());

    EXPECT_EQ(manager->SetUndoSupport(kTrue), kFalse);
    ASSERT_EQ(Process(SetCounterCmd(item, 3, "Tracked")), kSuccess);
    EXPECT_EQ(manager->GetUndoStepName(), PMString("Tracked"));
    // Undo goes back to 2, not 1: the untracked change from 1 to 2 is the state the tracked step
    // started from.
    ASSERT_EQ(manager->Undo(), kSuccess);
    EXPECT_EQ(CounterOf(item), 2);
    // Redo puts a step back on the undo side, so DiscardHistory has something to remove.
    ASSERT_EQ(manager->Redo(), kSuccess);
    manager->DiscardHistory();
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_FALSE(manager->CanRedo());
}

// The session's history service: count, undo by number and discard per document.
class HistoryServiceTest : public CommandsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the session and goes down after it, so the session ends
        // while the base fixture's state still stands.
        CommandsTest::SetUp();
        fSession = SessionSetup::CreateSession();
    }
    void TearDown() override
    {
        SessionSetup::EndSession();
        CommandsTest::TearDown();
    }
    ISession* fSession = nullptr;
};

TEST_F(HistoryServiceTest, CountsUndoesAndDiscardsPerDocument)
{
    ASSERT_NE(fSession, nullptr);
    InterfacePtr<ICommandHistory> history(fSession, IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    const UIDRef item = NewItem(0);
    // Three separate commands take the counter through 1, 2 and 3, one undo step each.
    for (int32 value = 1; value <= 3; ++value) ASSERT_EQ(Process(SetCounterCmd(item, value)), kSuccess);
    EXPECT_EQ(history->CountUndoSteps(Root()), 3);

    // Taking back two of three steps moves the counter from 3 to 1 and leaves one step.
    ASSERT_EQ(history->Undo(Root(), 2), kSuccess);
    EXPECT_EQ(CounterOf(item), 1);
    EXPECT_EQ(history->CountUndoSteps(Root()), 1);
    // Asking for more steps than there are fails, yet the steps that exist are still undone: the
    // counter drops from 1 to 0.
    EXPECT_EQ(history->Undo(Root(), 2), kFailure);  // only one was left
    EXPECT_EQ(CounterOf(item), 0);

    // Brings back the first of three undone steps, so two are still waiting for redo when the
    // history is discarded. That gives the CanRedo check below its meaning.
    ASSERT_EQ(history->Redo(Root(), 1), kSuccess);
    history->DiscardHistory(Root());
    EXPECT_EQ(history->CountUndoSteps(Root()), 0);
    EXPECT_FALSE(CmdUtils::CanRedo(Doc()));
    EXPECT_EQ(CounterOf(item), 1);  // discarding changes nothing in the document
}

TEST_F(HistoryServiceTest, WorkspaceTargetSendsTheStepToTheWorkspaceHistory)
{
    ASSERT_EQ(fSession->OpenWorkspace(std::filesystem::temp_directory_path() / "tz-commands-unwritten" / "Workspace.tzdb"),
              kSuccess);
    IDataBase* workspace = fSession->GetWorkspaceDataBase();
    const UIDRef workspaceRoot(workspace, workspace->GetRootUID());
    const UIDRef item = NewItem(0);
    // The nested command changes an item of the document, while the outer command is aimed at the
    // workspace. The outer target decides which history gets the step.
    const CommandScript script = [&](ICommand*) { Process(SetCounterCmd(item, 4)); };
    InterfacePtr<ICommand> command(ScriptedCmd(&script, "Workspace Change"));
    command->SetItemList(UIDList());
    // The item list was emptied first, so the command names no document item, and the target then
    // resolves to the workspace's root.
    dynamic_cast<Command*>(command.get())->SetTarget(ICommand::kSessionWorkspaceTarget);
    EXPECT_EQ(command->GetTargetUIDRef(), workspaceRoot);

    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 0);
    InterfacePtr<ICommandMgr> manager(workspaceRoot, IID_ICOMMANDMGR);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetUndoStepName(), PMString("Workspace Change"));
    // Undoing through the workspace's manager restores the document's item from 4 to 0, although
    // the document has no undo step of its own.
    ASSERT_EQ(manager->Undo(), kSuccess);
    EXPECT_EQ(CounterOf(item), 0);
}

// Counts lazy updates on the document's subject.
class LazyCounter : public CObserver {
public:
    explicit LazyCounter(IPMUnknown* boss) : CObserver(boss) {}
    void LazyUpdate(ISubject*, PMIID, MessageID) override { ++fCount; }
    int32 fCount = 0;
};

TEST_F(UndoSupportTest, LazyNotificationsArriveWhenTheOutermostCommandEnds)
{
    constexpr PMIID kProtocol{0x7150};
    // A bare boss for the observer. AddRef and Release do nothing because both objects live on the
    // stack; the boss is declared first and so outlives the counter.
    struct : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } boss;
    LazyCounter counter(&boss);
    InterfacePtr<ISubject> subject(Root(), IID_ISUBJECT);
    subject->AttachObserver(&counter, kProtocol, IID_IOBSERVER);

    // Starts at -1 so that a script that never ran cannot pass for one that saw no notifications.
    int32 seenInside = -1;
    const CommandScript inner = [&](ICommand*) { subject->ModelChange(MessageID{1}, kProtocol); };
    const CommandScript outer = [&](ICommand*) {
        Process(ScriptedCmd(&inner));
        seenInside = counter.fCount;
    };
    {
        // The sequence wraps the outer command, which makes three levels: the end of the inner
        // command, then of the outer one, must each leave the count at 0, and only closing the
        // sequence brings it to 1.
        CmdUtils::SequenceContext sequence;
        ASSERT_EQ(Process(ScriptedCmd(&outer)), kSuccess);
        EXPECT_EQ(counter.fCount, 0);  // the sequence is still open
    }
    EXPECT_EQ(seenInside, 0);
    EXPECT_EQ(counter.fCount, 1);
    // The counter is a local object, so it is detached before it goes out of scope.
    subject->DetachObserver(&counter, kProtocol, IID_IOBSERVER);
}

}  // namespace
