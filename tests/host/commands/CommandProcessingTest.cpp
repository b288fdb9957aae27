// Processing single and nested commands: undo and redo from the journal, failures,
// notifications, interceptors and scheduling.

#include "CommandsTestSupport.h"

#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/CommandResultChecks.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandInterceptor.h"
#include "commands/ICommandList.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "session/IdlePump.h"
#include "session/SessionIDs.h"

#include <string>
#include <vector>

namespace {

using CommandProcessingTest = CommandsTest;

TEST_F(CommandProcessingTest, PreDirtyCommandIsUndoneAndRedoneInPlace)
{
    // The step count of 1 further down also shows that NewItem leaves no undo step of its own.
    const UIDRef item = NewItem(1);
    InterfacePtr<ITestCounter> held(item, ITestCounter::kDefaultIID);

    InterfacePtr<ICommand> command(SetCounterCmd(item, 7, "Set Seven"));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(command->GetCommandState(), ICommand::kDone);
    EXPECT_EQ(held->Get(), 7);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Set Seven"));

    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(held->Get(), 1);  // the pointer held across undo sees the restored value
    // The caller's command object follows the journal: its state goes from done to undone, and
    // back to done after the redo.
    EXPECT_EQ(command->GetCommandState(), ICommand::kUndone);
    EXPECT_TRUE(CmdUtils::CanRedo(Doc()));
    EXPECT_EQ(CmdUtils::GetRedoStepName(Doc()), PMString("Set Seven"));

    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_EQ(held->Get(), 7);
    EXPECT_EQ(command->GetCommandState(), ICommand::kDone);
    EXPECT_EQ(CmdUtils::Redo(Doc()), kFailure);  // nothing left to redo
}

TEST_F(CommandProcessingTest, CreationAndDeletionAreUndone)
{
    InterfacePtr<ICommand> create(CreateItemCmd(5));
    ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
    // The command reports the object it made through its item list, which is read once processing
    // has succeeded.
    const UIDRef made = create->GetItemListReference().GetRef(0);
    ASSERT_TRUE(Doc()->IsValidUID(made.GetUID()));
    EXPECT_EQ(CounterOf(made), 5);

    ASSERT_EQ(Process(DeleteItemCmd(made)), kSuccess);
    EXPECT_FALSE(Doc()->IsValidUID(made.GetUID()));

    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);  // the deletion: back at the same UID
    ASSERT_TRUE(Doc()->IsValidUID(made.GetUID()));
    EXPECT_EQ(CounterOf(made), 5);

    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);  // the creation
    EXPECT_FALSE(Doc()->IsValidUID(made.GetUID()));

    // Redo replays in the original order, so the creation comes back before the deletion removes
    // the item again.
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(made), 5);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_FALSE(Doc()->IsValidUID(made.GetUID()));
}

TEST_F(CommandProcessingTest, NestedCommandsJoinTheOuterStep)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    // The command receives the script by address, so the script is a named local that outlives the
    // processing.
    const CommandScript script = [&](ICommand*) {
        Process(SetCounterCmd(a, 10, "Inner A"));
        Process(SetCounterCmd(b, 20, "Inner B"));
    };
    ASSERT_EQ(Process(ScriptedCmd(&script, "Outer")), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 20);
    // Three commands ran, but the inner two add no step and their names are not used: the outer
    // command stands for them all.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Outer"));

    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(a), 1);
    EXPECT_EQ(CounterOf(b), 2);
    EXPECT_FALSE(CmdUtils::CanUndo(Doc()));
}

TEST_F(CommandProcessingTest, FailedCommandRevertsItsChangesAndLeavesItsCode)
{
    const UIDRef item = NewItem(3);
    ASSERT_EQ(Process(SetCounterCmd(item, 4)), kSuccess);

    // A negative value makes this command fail with the positive number as its error code, so -42
    // yields 42.
    InterfacePtr<ICommand> failing(SetCounterCmd(item, -42));
    EXPECT_EQ(CmdUtils::ProcessCommand(failing), 42);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 42);
    EXPECT_EQ(CounterOf(item), 4);
    EXPECT_EQ(failing->GetCommandState(), ICommand::kNotDone);
    // The one remaining step is the earlier change to 4; the failed command added none.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);

    // While the failure stands nothing runs; once handled, work goes on.
    EXPECT_EQ(Process(SetCounterCmd(item, 9)), 42);
    EXPECT_EQ(CounterOf(item), 4);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Process(SetCounterCmd(item, 9)), kSuccess);
    EXPECT_EQ(CounterOf(item), 9);
}

TEST_F(CommandProcessingTest, FailureOfTheOuterCommandRevertsWhatItsInnerCommandsDid)
{
    const UIDRef item = NewItem(1);
    const CommandScript script = [&](ICommand*) {
        Process(SetCounterCmd(item, 2));
        Process(CreateItemCmd(8));
        // Both inner commands have succeeded by now. Leaving the global error code set when the
        // script returns is what makes the outer command fail.
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
    };
    // Comparing the whole UID list shows that the item created inside is gone, without needing to
    // know its UID.
    const std::vector<UID> before = Doc()->GetUIDs();
    EXPECT_EQ(Process(ScriptedCmd(&script)), kFailure);
    EXPECT_EQ(CounterOf(item), 1);
    EXPECT_EQ(Doc()->GetUIDs(), before);
    EXPECT_FALSE(CmdUtils::CanUndo(Doc()));
}

TEST_F(CommandProcessingTest, InnerFailureHandledByTheOuterCommandKeepsTheRest)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    const CommandScript script = [&](ICommand*) {
        Process(SetCounterCmd(a, 10));
        EXPECT_EQ(Process(SetCounterCmd(b, -5)), 5);
        // Without this reset the code 5 would still stand when the script returns, and the outer
        // command would fail and take the change to a with it.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    };
    ASSERT_EQ(Process(ScriptedCmd(&script)), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 2);
}

// Refuses a result in which an item the command changed counts 13.
ErrorCode RefuseThirteen(const std::vector<UIDRef>& changed)
{
    for (const UIDRef& object : changed) {
        // Changed objects that have no counter are passed over, since the pointer is then null.
        InterfacePtr<ITestCounter> counter(object, ITestCounter::kDefaultIID);
        // The nonzero value becomes the error code of the refused command, as the tests below see
        // with 77.
        if (counter && counter->Get() == 13) return 77;
    }
    return kSuccess;
}

TEST_F(CommandProcessingTest, ResultCheckFailsACommandWhoseResultItRefuses)
{
    CommandResultChecks::Add(&RefuseThirteen);
    const UIDRef item = NewItem(1);
    ASSERT_EQ(Process(SetCounterCmd(item, 2)), kSuccess);
    EXPECT_EQ(Process(SetCounterCmd(item, 13)), 77);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(CounterOf(item), 2);
    // Only the change to 2 counts as a step; the refused one was reverted and left nothing in the
    // history.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);

    // What the command leaves counts, not the states it passes through; inside an outer
    // command, a refused inner one is a failure the outer command may handle.
    const CommandScript script = [&](ICommand*) {
        InterfacePtr<ITestCounter> counter(item, ITestCounter::kDefaultIID);
        // The counter passes through 13 and ends at 14. The check looks at the end state alone, so
        // the outer command is accepted.
        counter->Set(13);
        counter->Set(14);
        EXPECT_EQ(Process(SetCounterCmd(NewItem(0), 13)), 77);
        // Handles the refusal of the inner command; the outer command could not succeed with 77
        // still set.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    };
    ASSERT_EQ(Process(ScriptedCmd(&script)), kSuccess);
    EXPECT_EQ(CounterOf(item), 14);
    // Undo goes back to the value before the whole command, 2, and not to the 13 set on the way.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 2);
}

TEST_F(CommandProcessingTest, ExceptionFromDoIsAFailure)
{
    const UIDRef item = NewItem(1);
    const CommandScript script = [&](ICommand*) {
        Process(SetCounterCmd(item, 2));
        // Thrown after an inner command has succeeded, so the test covers both the conversion to
        // kFailure and the revert from 2 to 1.
        throw std::runtime_error("escaped");
    };
    EXPECT_EQ(Process(ScriptedCmd(&script)), kFailure);
    EXPECT_EQ(CounterOf(item), 1);
}

TEST_F(CommandProcessingTest, AutoUndoCommandJoinsTheStepBeforeIt)
{
    const UIDRef item = NewItem(0);
    ASSERT_EQ(Process(SetCounterCmd(item, 1, "First")), kSuccess);
    InterfacePtr<ICommand> automatic(SetCounterCmd(item, 2, "Automatic"));
    // Undoability is a property of the single command object and has to be set before it is
    // processed.
    automatic->SetUndoability(ICommand::kAutoUndo);
    ASSERT_EQ(CmdUtils::ProcessCommand(automatic), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("First"));

    // One undo takes back both commands, from 2 past 1 to 0, and one redo brings both back. The
    // automatic command shares the fate of the step it joined and does not rename it.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 0);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 2);

    // With the step before it undone there is nothing to join: it forms its own.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    InterfacePtr<ICommand> alone(SetCounterCmd(item, 3, "Alone"));
    alone->SetUndoability(ICommand::kAutoUndo);
    ASSERT_EQ(CmdUtils::ProcessCommand(alone), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Alone"));
    // Forming a new step drops what could be redone, here "First" with the automatic change inside
    // it.
    EXPECT_FALSE(CmdUtils::CanRedo(Doc()));
}

TEST_F(CommandProcessingTest, NotUndoableCommandKeepsItsChangesAndLeavesNothingToUndo)
{
    const UIDRef item = NewItem(0);
    ASSERT_EQ(Process(SetCounterCmd(item, 1, "First")), kSuccess);
    ASSERT_EQ(Process(SetCounterCmd(item, 2, "Second")), kSuccess);
    // Leaves one step to undo and one to redo, so that the test can see the final command clear
    // both sides.
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    InterfacePtr<ICommand> final(SetCounterCmd(item, 5, "Final"));
    final->SetUndoability(ICommand::kNotUndoable);
    ASSERT_EQ(CmdUtils::ProcessCommand(final), kSuccess);
    EXPECT_EQ(CounterOf(item), 5);
    // "First" undone over the counter would put back a value the command replaced.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 0);
    EXPECT_FALSE(CmdUtils::CanRedo(Doc()));
    EXPECT_NE(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(item), 5);
}

// Records what reaches the document's command-manager protocol.
class CommandObserver : public CObserver {
public:
    // The boss pointer is only passed on to the base class; it has to stay valid as long as the
    // observer does.
    explicit CommandObserver(IPMUnknown* boss) : CObserver(boss) {}
    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        // A subject can carry several protocols, so messages of other protocols are dropped before
        // the pointer is interpreted.
        if (protocol != IID_ICOMMANDMGR) return;
        // The void pointer carries no type. The cast holds only because notifications of this
        // protocol pass an ICommand pointer.
        auto* command = static_cast<ICommand*>(changedBy);
        PMString name;
        command->GetName(name);
        // An unexpected message is logged as "other" instead of being skipped, so it shows up as a
        // mismatch in the expected log.
        fLog.push_back((message == kBeforeDoMessage  ? "before "
                        : message == kAfterDoMessage ? "after "
                                                     : "other ") +
                       name.GetUTF8String());
        fCommands.push_back(command);
    }
    std::vector<std::string> fLog;
    // Plain pointers without a reference, meant for comparing identity; a command may be gone by
    // the time the log is examined.
    std::vector<ICommand*> fCommands;
};

// A boss-less observer: enough for a subject, which only calls through the pointer.
struct StandaloneObserver {
    // Reference counting does nothing here because the object is a plain member or local: its
    // lifetime is its scope, and no count may ever delete it.
    struct Counter : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } fBoss;
    // Declared after fBoss on purpose: members are built in order and destroyed in reverse, so the
    // boss exists for the observer's whole life.
    CommandObserver fObserver{&fBoss};
};

TEST_F(CommandProcessingTest, DocumentSubjectHearsBeforeAndAfterWithTheCommand)
{
    const UIDRef item = NewItem(0);
    InterfacePtr<ISubject> subject(Root(), IID_ISUBJECT);
    ASSERT_TRUE(subject);
    StandaloneObserver observer;
    // The subject is given the address of a local, so the matching detach at the end has to use
    // the same protocol and interface ID and come before the observer goes out of scope.
    subject->AttachObserver(&observer.fObserver, IID_ICOMMANDMGR, IID_IOBSERVER);

    InterfacePtr<ICommand> command(SetCounterCmd(item, 1, "Watched"));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(observer.fObserver.fLog, (std::vector<std::string>{"before Watched", "after Watched"}));
    // Both notifications carry the very command object the caller processed.
    EXPECT_EQ(observer.fObserver.fCommands, (std::vector<ICommand*>{command.get(), command.get()}));

    observer.fObserver.fLog.clear();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_NE(Process(SetCounterCmd(item, -3, "Failing")), kSuccess);
    // A failing command is announced in full as well, so hearing "after" does not mean that the
    // command succeeded.
    EXPECT_EQ(observer.fObserver.fLog, (std::vector<std::string>{"before Failing", "after Failing"}));

    observer.fObserver.fLog.clear();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);  // undo processes no command
    EXPECT_TRUE(observer.fObserver.fLog.empty());
    subject->DetachObserver(&observer.fObserver, IID_ICOMMANDMGR, IID_IOBSERVER);
}

// Each hook hands a label of its own to Log, which makes the log show both which hook was called
// and in what order. The answer is the same for all hooks and depends on fHandle.
class RecordingInterceptor : public CPMUnknown<ICommandInterceptor> {
public:
    explicit RecordingInterceptor(IPMUnknown* boss) : CPMUnknown<ICommandInterceptor>(boss) {}
    InterceptResult InterceptProcessCommand(ICommand* command) override { return Log("process", command); }
    InterceptResult InterceptScheduleCommand(ICommand* command) override { return Log("schedule", command); }
    InterceptResult InterceptExecuteDynamic(ICommand* command) override { return Log("dynamic", command); }
    // Registers this object by address with the one processor. The tests keep the interceptor in a
    // local, so each of them has to deinstall it before returning.
    void InstallSelf() override { CommandProcessor::Get().InstallInterceptor(this); }
    void DeinstallSelf() override { CommandProcessor::Get().RemoveInterceptor(this); }
    InterceptResult InterceptExecuteImmediate(ICommand* command) override { return Log("execute", command); }
    InterceptResult InterceptUndoDynamic(ICommand* command) override { return Log("undo dynamic", command); }
    InterceptResult InterceptRedoDynamic(ICommand* command) override { return Log("redo dynamic", command); }
    InterceptResult InterceptUndoImmediate(ICommand* command) override { return Log("undo", command); }
    InterceptResult InterceptRedoImmediate(ICommand* command) override { return Log("redo", command); }

    std::vector<std::string> fLog;
    // When true, every hook claims its command and the processor does not carry it out. False
    // merely records.
    bool fHandle = false;

private:
    // Writes entries such as "process Outer": the label, a space and the command's name.
    InterceptResult Log(const char* what, ICommand* command)
    {
        PMString name;
        command->GetName(name);
        fLog.push_back(std::string(what) + " " + name.GetUTF8String());
        return fHandle ? kCmdHandled : kCmdNotHandled;
    }
};

// Relies on the same member order as StandaloneObserver: the boss is built before the interceptor
// that points to it.
struct StandaloneInterceptor {
    StandaloneObserver::Counter fBoss;
    RecordingInterceptor fInterceptor{&fBoss};
};

TEST_F(CommandProcessingTest, InterceptorsSeeEveryProcessedCommandAndNoUndoOrRedo)
{
    const UIDRef item = NewItem(0);
    StandaloneInterceptor recorder;
    recorder.fInterceptor.InstallSelf();

    // The inner command passes through the same process hook as the outer one, and is logged after
    // it because it starts while the outer one runs.
    const CommandScript script = [&](ICommand*) { Process(SetCounterCmd(item, 5, "Inner")); };
    ASSERT_EQ(Process(ScriptedCmd(&script, "Outer")), kSuccess);
    InterfacePtr<ICommand> executed(SetCounterCmd(item, 6, "Executed"));
    // ExecuteCommand reports through the execute hook instead of the process hook, which gives
    // "execute Executed" below.
    ASSERT_EQ(CmdUtils::ExecuteCommand(executed), kSuccess);
    EXPECT_EQ(recorder.fInterceptor.fLog,
              (std::vector<std::string>{"process Outer", "process Inner", "execute Executed"}));

    recorder.fInterceptor.fLog.clear();
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(Doc()), kSuccess);
    for (const std::string& entry : recorder.fInterceptor.fLog) {
        // With a start position of 0, rfind can match only at the beginning, so this tests for a
        // prefix.
        EXPECT_EQ(entry.rfind("process", 0), std::string::npos) << entry;
        EXPECT_EQ(entry.rfind("execute", 0), std::string::npos) << entry;
    }
    EXPECT_EQ(recorder.fInterceptor.fLog, (std::vector<std::string>{"undo Executed", "redo Executed"}));

    // A command the interceptor handles is not run by the processor.
    recorder.fInterceptor.fHandle = true;
    // The caller still gets kSuccess for a handled command, although the counter stays at 6.
    ASSERT_EQ(Process(SetCounterCmd(item, 8)), kSuccess);
    EXPECT_EQ(CounterOf(item), 6);

    // fHandle is still true, so the counter can reach 7 only if the interceptor is really out of
    // the way.
    recorder.fInterceptor.DeinstallSelf();
    recorder.fInterceptor.fLog.clear();
    ASSERT_EQ(Process(SetCounterCmd(item, 7)), kSuccess);
    EXPECT_TRUE(recorder.fInterceptor.fLog.empty());
    EXPECT_EQ(CounterOf(item), 7);
}

TEST_F(CommandProcessingTest, ScheduledCommandRunsAtTheNextIdleSlice)
{
    const UIDRef item = NewItem(0);
    StandaloneInterceptor recorder;
    recorder.fInterceptor.InstallSelf();

    InterfacePtr<ICommand> low(SetCounterCmd(item, 1, "Low"));
    InterfacePtr<ICommand> high(SetCounterCmd(item, 2, "High"));
    // The low one is queued first on purpose: the order of scheduling must not decide the order of
    // running.
    ASSERT_EQ(CmdUtils::ScheduleCommand(low, CmdUtils::kLowPriority), kSuccess);
    ASSERT_EQ(CmdUtils::ScheduleCommand(high, CmdUtils::kHighPriority), kSuccess);
    low.reset();  // the queue holds its own reference
    EXPECT_EQ(CounterOf(item), 0);
    EXPECT_EQ(high->GetCommandState(), ICommand::kNotDone);
    EXPECT_FALSE(IdlePump::IsQuiet());

    IdlePump::RunOneSlice();
    // The end value tells the order: high sets 2 and low then overwrites it with 1. The reverse
    // order would leave 2.
    EXPECT_EQ(CounterOf(item), 1);  // high priority first, then low
    EXPECT_EQ(high->GetCommandState(), ICommand::kDone);
    // The schedule hook is called at once, in the order of the calls, while the process hook is
    // called when the slice runs the commands.
    EXPECT_EQ(recorder.fInterceptor.fLog,
              (std::vector<std::string>{"schedule Low", "schedule High", "process High", "process Low"}));
    // Although they ran in one slice, the two commands remain separate steps.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 2);
    EXPECT_TRUE(IdlePump::IsQuiet());
    recorder.fInterceptor.DeinstallSelf();
}

TEST_F(CommandProcessingTest, CommandScheduledFromACommandWaitsForTheSlice)
{
    const UIDRef item = NewItem(0);
    const CommandScript script = [&](ICommand*) {
        InterfacePtr<ICommand> later(SetCounterCmd(item, 9, "Later"));
        // The local pointer is released when the script returns, long before the slice; the
        // queue's own reference keeps the command alive until then.
        CmdUtils::ScheduleCommand(later);
    };
    ASSERT_EQ(Process(ScriptedCmd(&script)), kSuccess);
    EXPECT_EQ(CounterOf(item), 0);
    IdlePump::RunOneSlice();
    EXPECT_EQ(CounterOf(item), 9);
    // The command runs after the outer one has finished, so it makes its own step instead of
    // joining.
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Later"));
}

TEST_F(CommandProcessingTest, CompoundCommandRunsItsCommandsAsOne)
{
    const UIDRef a = NewItem(1);
    const UIDRef b = NewItem(2);
    // Only the second command's value varies, so the failing and the succeeding compound are
    // otherwise alike. With -6 the first command succeeds before the second fails with 6.
    const auto makeCompound = [&](int32 second) {
        InterfacePtr<ICommand> compound(CmdUtils::CreateCommand(kCompoundCommandBoss));
        InterfacePtr<ICommandList> list(compound, IID_ICOMMANDLIST);
        InterfacePtr<ICommand> first(SetCounterCmd(a, 10, "Save"));
        InterfacePtr<ICommand> then(SetCounterCmd(b, second, "Close"));
        list->AppendCommand(first);
        list->AppendCommand(then);
        return compound;
    };

    InterfacePtr<ICommand> failing = makeCompound(-6);
    EXPECT_EQ(CmdUtils::ProcessCommand(failing), 6);
    EXPECT_EQ(CounterOf(a), 1);  // the first command's change went with the failure
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    // The temporary pointer returned by the lambda lives until the end of the full expression, and
    // with it the command while it is processed.
    ASSERT_EQ(CmdUtils::ProcessCommand(makeCompound(20)), kSuccess);
    EXPECT_EQ(CounterOf(a), 10);
    EXPECT_EQ(CounterOf(b), 20);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    // The step is named after the first command in the list, not the last.
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()), PMString("Save"));
}

TEST_F(CommandProcessingTest, CreateCommandOfAClassWithoutICommandIsNull)
{
    EXPECT_EQ(CmdUtils::CreateCommand(kTestItemBoss), nullptr);
    EXPECT_EQ(CmdUtils::CreateCommand(ClassID{0x7199}), nullptr);
    // Processing null is an ordinary failure, so the result of a creation that gave null can be
    // passed straight on.
    EXPECT_EQ(CmdUtils::ProcessCommand(nullptr), kFailure);
}

}  // namespace

// Processes a command of its own before each command named "Target".
class PreparingInterceptor : public RecordingInterceptor {
public:
    // The function is taken by value and moved into the member, so the interceptor owns its copy.
    // What the function captures by reference must still outlive the interceptor.
    PreparingInterceptor(IPMUnknown* boss, std::function<void()> prepare)
        : RecordingInterceptor(boss), fPrepare(std::move(prepare))
    {
    }
    InterceptResult InterceptProcessCommand(ICommand* command) override
    {
        PMString name;
        command->GetName(name);
        // The name test also ends the recursion: the command that fPrepare processes comes through
        // this same hook, and without the test it would prepare itself again and again.
        if (name.GetUTF8String() == "Target") fPrepare();
        // Leaves the target to the processor, which runs it after the preparation. The base
        // class's log and fHandle play no part in this override.
        return kCmdNotHandled;
    }

private:
    std::function<void()> fPrepare;
};

TEST_F(CommandProcessingTest, WhatAnInterceptorDoesBeforeACommandIsPartOfItsStep)
{
    const UIDRef prepared = NewItem(0);
    const UIDRef target = NewItem(0);
    // Taken as a baseline, so the check below measures what this one command adds.
    const int32 steps = CmdUtils::GetUndoStepCount(Doc());
    StandaloneObserver::Counter boss;
    PreparingInterceptor interceptor(&boss, [&] { Process(SetCounterCmd(prepared, 40, "Prepare")); });
    interceptor.InstallSelf();
    ASSERT_EQ(Process(SetCounterCmd(target, 1, "Target")), kSuccess);
    EXPECT_EQ(CounterOf(prepared), 40);
    // Two commands ran, "Prepare" and "Target", yet only one step was added, and it carries the
    // target's name.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), steps + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(Doc()).GetUTF8String(), "Target");
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(CounterOf(prepared), 0) << "undone with the command";
    EXPECT_EQ(CounterOf(target), 0);

    // A command that fails takes back what was done for it.
    const CommandScript failing = [](ICommand*) { ErrorUtils::PMSetGlobalErrorCode(kFailure); };
    // The name "Target" triggers the preparation again, which sets the counter to 40 before the
    // script fails; the failure brings it back to 0.
    EXPECT_EQ(Process(ScriptedCmd(&failing, "Target")), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(CounterOf(prepared), 0);
    interceptor.DeinstallSelf();
}
