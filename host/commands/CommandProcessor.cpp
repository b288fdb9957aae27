#include "commands/CommandProcessor.h"

#include "CommandStep.h"
#include "commands/CommandResultChecks.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "commands/ICommandInterceptor.h"
#include "database/ChangeJournal.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/IdlePump.h"
#include "session/LazyNotifier.h"
#include "session/SessionIDs.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

using Commands = CommandStep::Commands;

class Sequence final : public IAbortableCmdSeq {
public:
    void SetName(const PMString& name) override { fName = name; }
    PMString GetName() const override { return fName; }

private:
    PMString fName;
};

// One open command or sequence, and so one open frame of the change journal.
struct Scope {
    std::unique_ptr<Sequence> fSequence;  // null for a command running its Do
    Commands fCommands;                   // processed inside and kept (their changes stand)
    IDataBase* fTarget = nullptr;         // whose history the step goes to
    struct Mark {
        int32 fMark;
        size_t fCommandCount;
    };
    std::vector<Mark> fMarks;
    // The name of the first named sequence that ended inside this one: an unnamed sequence
    // around a named one makes a step the user knows by the inner name.
    std::string fInnerName;
};

struct Scheduled {
    int32 fPriority;
    InterfacePtr<ICommand> fCommand;
};

// The step last pushed on a database's history, while it is still the newest step there.
struct NewestStep {
    CommandStep* fStep;
    int32 fUndoCount;
};

InterfacePtr<ICommand> Hold(ICommand* command)
{
    command->AddRef();
    return InterfacePtr<ICommand>(command);
}

bool IsLive(IDataBase* db)
{
    return db && DBUtils::IsValidDataBase(db);
}

// The subject of the root of the database the command works on.
InterfacePtr<ISubject> QueryTargetSubject(ICommand* command)
{
    IDataBase* db = command->GetItemListReference().GetDataBase();
    if (!db) db = command->GetTargetUIDRef().GetDataBase();
    if (!IsLive(db) || !db->IsValidUID(db->GetRootUID())) return InterfacePtr<ISubject>();
    return InterfacePtr<ISubject>(db, db->GetRootUID(), IID_ISUBJECT);
}

IDataBase* TargetDataBase(ICommand* command)
{
    IDataBase* db = command->GetTargetUIDRef().GetDataBase();
    return db ? db : command->GetItemListReference().GetDataBase();
}

std::string NameOf(ICommand* command)
{
    PMString name;
    command->GetName(name);
    return name.GetUTF8String();
}

// A sequence's step is named by the sequence, or else by the first named sequence that
// ended inside it, or else by its first named command.
std::string SequenceStepName(const Scope& scope)
{
    const PMString name = scope.fSequence->GetName();
    if (!name.empty()) return name.GetUTF8String();
    if (!scope.fInnerName.empty()) return scope.fInnerName;
    for (const InterfacePtr<ICommand>& command : scope.fCommands) {
        std::string commandName = NameOf(command);
        if (!commandName.empty()) return commandName;
    }
    return std::string();
}

}  // namespace

struct CommandProcessor::State {
    std::vector<std::unique_ptr<Scope>> fScopes;
    std::vector<ICommandInterceptor*> fInterceptors;
    std::vector<Scheduled> fScheduled;
    std::map<IDataBase*, NewestStep> fNewest;
    int32 fReplayDepth = 0;
    // The lazy notifications of the outermost open command or sequence, for its undo step.
    std::unique_ptr<LazyNoticeRecord> fNotices;

    // Opens a scope; the outermost one (outside a replay) starts recording what it tells.
    void PushScope(std::unique_ptr<Scope> scope)
    {
        if (fScopes.empty() && fReplayDepth == 0) {
            fNotices = std::make_unique<LazyNoticeRecord>();
            LazyNotifier::SetRecord(fNotices.get());
        }
        fScopes.push_back(std::move(scope));
    }

    Scope* Top() { return fScopes.empty() ? nullptr : fScopes.back().get(); }

    // Index of the scope of `sequence`, or -1.
    int32 FindSequence(const ICommandSequence* sequence) const
    {
        for (size_t i = 0; i < fScopes.size(); ++i)
            if (fScopes[i]->fSequence && fScopes[i]->fSequence.get() == sequence) return static_cast<int32>(i);
        return -1;
    }

    // Ends every sequence opened above `index` and left open (a Do that forgot to end one).
    bool CloseSequencesAbove(size_t index)
    {
        while (fScopes.size() > index + 1) {
            if (!fScopes.back()->fSequence) return false;
            CommitTop(SequenceStepName(*fScopes.back()), ICommand::kRegularUndo);
        }
        return true;
    }

    // Closes the innermost scope keeping its changes: folds it into the scope below, or
    // forms the undo step when it was the outermost.
    void CommitTop(const std::string& name, ICommand::Undoability undoability)
    {
        std::unique_ptr<Scope> scope = std::move(fScopes.back());
        fScopes.pop_back();
        std::unique_ptr<Step> changes = ChangeJournal::Get().CommitFrame(name);
        if (Scope* parent = Top()) {
            for (InterfacePtr<ICommand>& command : scope->fCommands) parent->fCommands.push_back(std::move(command));
            if (!parent->fTarget) parent->fTarget = scope->fTarget;
            if (parent->fInnerName.empty() && scope->fSequence) {
                const PMString own = scope->fSequence->GetName();
                parent->fInnerName = own.empty() ? scope->fInnerName : own.GetUTF8String();
            }
            Recycle(std::move(scope));
            return;
        }
        RecordStep(std::move(changes), *scope, name, undoability);
        fNotices.reset();
        LazyNotifier::Flush();
        Recycle(std::move(scope));
    }

    // Closes the innermost scope reverting its changes.
    void AbortTop()
    {
        std::unique_ptr<Scope> scope = std::move(fScopes.back());
        fScopes.pop_back();
        ChangeJournal::Get().AbortFrame();
        if (fScopes.empty()) {
            fNotices.reset();
            LazyNotifier::Flush();
        }
        Recycle(std::move(scope));
    }

    void RecordStep(std::unique_ptr<Step> changes, Scope& scope, const std::string& name,
                    ICommand::Undoability undoability)
    {
        // Commands processed while a step is replayed belong to no step of their own.
        if (!changes || fReplayDepth > 0) return;
        IDataBase* db = IsLive(scope.fTarget) ? scope.fTarget : nullptr;
        if (!db) {
            std::vector<IDataBase*> touched = changes->GetDataBases();
            if (!touched.empty() && IsLive(touched.front())) db = touched.front();
        }
        if (!db) return;
        UndoHistory& history = db->GetUndoHistory();
        if (undoability == ICommand::kNotUndoable) {
            history.Discard();
            fNewest.erase(db);
            return;
        }
        if (undoability == ICommand::kAutoUndo) {
            if (CommandStep* newest = NewestStepOf(db)) {
                newest->Join(std::move(changes), std::move(scope.fCommands));
                if (fNotices) newest->AddNotices(*fNotices);
                return;
            }
        }
        auto step = std::make_unique<CommandStep>(name, std::move(changes), std::move(scope.fCommands));
        CommandStep* pushed = step.get();
        if (fNotices) pushed->AddNotices(*fNotices);
        history.Push(std::move(step));
        fNewest[db] = NewestStep{pushed, history.GetUndoCount()};
    }

    // The step this processor last pushed on `db`, when it is still the newest one there
    // (not undone, discarded or followed by another).
    CommandStep* NewestStepOf(IDataBase* db)
    {
        auto found = fNewest.find(db);
        if (found == fNewest.end()) return nullptr;
        const UndoHistory& history = db->GetUndoHistory();
        if (history.CanRedo() || history.GetUndoCount() != found->second.fUndoCount) return nullptr;
        return found->second.fStep;
    }

    std::vector<ICommandInterceptor*> Interceptors() const { return fInterceptors; }

    // Every command opens two scopes and closes them again: closed ones are kept for the
    // next, with the room their lists had.
    std::unique_ptr<Scope> NewScope()
    {
        if (fSpare.empty()) return std::make_unique<Scope>();
        std::unique_ptr<Scope> scope = std::move(fSpare.back());
        fSpare.pop_back();
        return scope;
    }
    void Recycle(std::unique_ptr<Scope> scope)
    {
        scope->fSequence.reset();
        scope->fCommands.clear();
        scope->fTarget = nullptr;
        scope->fMarks.clear();
        scope->fInnerName.clear();
        constexpr size_t kKept = 16;
        if (fSpare.size() < kKept) fSpare.push_back(std::move(scope));
    }
    std::vector<std::unique_ptr<Scope>> fSpare;
};

CommandProcessor& CommandProcessor::Get()
{
    // Never destroyed: commands it holds may belong to plug-ins unloaded before exit.
    static auto* processor = new CommandProcessor;
    return *processor;
}

CommandProcessor::CommandProcessor() : fState(std::make_unique<State>()) {}

CommandProcessor::~CommandProcessor() = default;

void CommandProcessor::InstallInterceptor(ICommandInterceptor* interceptor)
{
    auto& list = fState->fInterceptors;
    if (!interceptor || std::find(list.begin(), list.end(), interceptor) != list.end()) return;
    list.push_back(interceptor);
}

void CommandProcessor::RemoveInterceptor(ICommandInterceptor* interceptor)
{
    std::erase(fState->fInterceptors, interceptor);
}

std::vector<ICommandInterceptor*> CommandProcessor::GetInterceptors() const
{
    return fState->fInterceptors;
}

namespace {

using Hook = ICommandInterceptor::InterceptResult (ICommandInterceptor::*)(ICommand*);

// Asks every interceptor (of a copy of the list: one may remove itself); handled when any
// says so. There are few: the copy stays on the stack.
bool AskInterceptors(const std::vector<ICommandInterceptor*>& live, Hook hook, ICommand* command)
{
    constexpr size_t kInPlace = 4;
    std::array<ICommandInterceptor*, kInPlace> inPlace{};
    std::vector<ICommandInterceptor*> more;
    const size_t count = live.size();
    ICommandInterceptor* const* first = inPlace.data();
    if (count > kInPlace) {
        more = live;
        first = more.data();
    } else {
        std::copy(live.begin(), live.end(), inPlace.begin());
    }
    bool handled = false;
    for (ICommandInterceptor* const* at = first; at != first + count; ++at)
        if (((*at)->*hook)(command) == ICommandInterceptor::kCmdHandled) handled = true;
    return handled;
}

// Runs a command's own code; an exception that escapes it is the command's failure.
template <class Call>
void RunGuarded(Call call)
{
    try {
        call();
    } catch (...) {
        if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) ErrorUtils::PMSetGlobalErrorCode(kFailure);
    }
}

void Announce(const InterfacePtr<ISubject>& subject, MessageID message, ICommand* command)
{
    if (subject) subject->Change(message, IID_ICOMMANDMGR, command);
}

void TellWorkspace(ICommand* command)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{::GetClass(command).Get()}, IID_IPROCESSEDCOMMAND_PROTOCOL, command);
}

}  // namespace

ErrorCode CommandProcessor::ProcessCommand(ICommand* command)
{
    return Intercepted(command, false);
}

ErrorCode CommandProcessor::ExecuteCommand(ICommand* command)
{
    return Intercepted(command, true);
}

// What the interceptors change before a command runs belongs to the command's step: it is
// undone with the command and taken back when the command fails.
ErrorCode CommandProcessor::Intercepted(ICommand* command, bool immediate)
{
    const Hook hook = immediate ? &ICommandInterceptor::InterceptExecuteImmediate : &ICommandInterceptor::InterceptProcessCommand;
    if (!command) return kFailure;
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess) return ErrorUtils::PMGetGlobalErrorCode();
    InterfacePtr<ICommand> held = Hold(command);
    fState->PushScope(fState->NewScope());
    const size_t index = fState->fScopes.size() - 1;
    ChangeJournal::Get().BeginFrame();
    const bool handled = AskInterceptors(fState->fInterceptors, hook, command);
    fState->CloseSequencesAbove(index);
    const ErrorCode result = handled ? ErrorUtils::PMGetGlobalErrorCode() : Run(command);
    fState->CloseSequencesAbove(index);
    if (result != kSuccess) {
        fState->AbortTop();
        return result;
    }
    Scope& own = *fState->fScopes.back();
    if (!own.fTarget) own.fTarget = TargetDataBase(command);
    fState->CommitTop(NameOf(command), command->GetUndoability());
    return result;
}

ErrorCode CommandProcessor::Run(ICommand* command)
{
    InterfacePtr<ICommand> held = Hold(command);
    InterfacePtr<ISubject> subject = QueryTargetSubject(command);
    Announce(subject, kBeforeDoMessage, command);
    // An observer that failed leaves its code: the command does not run then.
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess) return ErrorUtils::PMGetGlobalErrorCode();

    fState->PushScope(fState->NewScope());
    const size_t index = fState->fScopes.size() - 1;
    ChangeJournal::Get().BeginFrame();

    RunGuarded([command] { command->Do(); });
    fState->CloseSequencesAbove(index);
    if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) {
        RunGuarded([] {
            const ErrorCode verdict = CommandResultChecks::Run(ChangeJournal::Get().GetFrameObjects());
            if (verdict != kSuccess) ErrorUtils::PMSetGlobalErrorCode(verdict);
        });
    }
    const ErrorCode result = ErrorUtils::PMGetGlobalErrorCode();
    if (result != kSuccess) {
        command->SetCommandState(ICommand::kNotDone);
        fState->AbortTop();
        Announce(subject, kAfterDoMessage, command);
        return result;
    }

    // Done before DoNotify: observers told from there ask whether the change stands.
    command->SetCommandState(ICommand::kDone);
    RunGuarded([command] { command->DoNotify(); });
    // Still inside the command's step: what observers do in answer joins it.
    Announce(subject, kAfterDoMessage, command);
    TellWorkspace(command);
    fState->CloseSequencesAbove(index);

    Scope& own = *fState->fScopes.back();
    own.fCommands.insert(own.fCommands.begin(), held);
    if (IDataBase* target = TargetDataBase(command)) own.fTarget = target;
    fState->CommitTop(NameOf(command), command->GetUndoability());
    return result;
}

ErrorCode CommandProcessor::ScheduleCommand(ICommand* command, int32 priority)
{
    if (!command) return kFailure;
    InterfacePtr<ICommand> held = Hold(command);
    if (AskInterceptors(fState->fInterceptors, &ICommandInterceptor::InterceptScheduleCommand, command))
        return kSuccess;
    fState->fScheduled.push_back(Scheduled{priority, held});
    IdlePump::SetScheduledCommandRunner([] { CommandProcessor::Get().RunScheduledCommands(); },
                                        [] { return CommandProcessor::Get().CountScheduledCommands() > 0; });
    return kSuccess;
}

int32 CommandProcessor::CountScheduledCommands() const
{
    return static_cast<int32>(fState->fScheduled.size());
}

void CommandProcessor::DropScheduledCommandsFor(const IDataBase* db)
{
    if (!db) return;
    std::erase_if(fState->fScheduled, [db](const Scheduled& entry) {
        ICommand* command = entry.fCommand.get();
        return command->GetTargetUIDRef().GetDataBase() == db || command->GetItemListReference().GetDataBase() == db;
    });
}

void CommandProcessor::RunScheduledCommands()
{
    if (IsProcessing() || fState->fScheduled.empty()) return;
    std::vector<Scheduled> due;
    due.swap(fState->fScheduled);
    std::stable_sort(due.begin(), due.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.fPriority > b.fPriority; });
    // Nobody waits for a scheduled command's answer: a code left by earlier work would
    // keep it from running, and its own failure (already reverted) has nobody to tell.
    for (const Scheduled& entry : due) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ProcessCommand(entry.fCommand);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

ICommandSequence* CommandProcessor::BeginSequence()
{
    return BeginAbortableSequence();
}

IAbortableCmdSeq* CommandProcessor::BeginAbortableSequence()
{
    std::unique_ptr<Scope> scope = fState->NewScope();
    scope->fSequence = std::make_unique<Sequence>();
    IAbortableCmdSeq* sequence = scope->fSequence.get();
    fState->PushScope(std::move(scope));
    ChangeJournal::Get().BeginFrame();
    return sequence;
}

ErrorCode CommandProcessor::EndSequence(ICommandSequence* sequence)
{
    if (!sequence) return kSuccess;
    const int32 index = fState->FindSequence(sequence);
    if (index < 0 || !fState->CloseSequencesAbove(static_cast<size_t>(index))) return kFailure;
    fState->CommitTop(SequenceStepName(*fState->fScopes.back()), ICommand::kRegularUndo);
    return kSuccess;
}

ErrorCode CommandProcessor::AbortSequence(IAbortableCmdSeq* sequence)
{
    if (!sequence) return kSuccess;
    const int32 index = fState->FindSequence(sequence);
    if (index < 0) return kFailure;
    for (size_t i = static_cast<size_t>(index) + 1; i < fState->fScopes.size(); ++i)
        if (!fState->fScopes[i]->fSequence) return kFailure;
    while (fState->fScopes.size() > static_cast<size_t>(index)) fState->AbortTop();
    return kSuccess;
}

int32 CommandProcessor::SetSequenceMark(ICommandSequence* sequence)
{
    Scope* top = fState->Top();
    if (!sequence || !top || top->fSequence.get() != sequence) return -1;
    const int32 mark = ChangeJournal::Get().SetMark();
    top->fMarks.push_back(Scope::Mark{mark, top->fCommands.size()});
    return mark;
}

ErrorCode CommandProcessor::RollBackSequence(ICommandSequence* sequence, int32 mark)
{
    Scope* top = fState->Top();
    if (!sequence || !top || top->fSequence.get() != sequence) return kFailure;
    auto found =
        std::find_if(top->fMarks.begin(), top->fMarks.end(), [mark](const Scope::Mark& m) { return m.fMark == mark; });
    if (found == top->fMarks.end()) return kFailure;
    ChangeJournal::Get().RollBackToMark(mark);
    top->fCommands.resize(std::min(top->fCommands.size(), found->fCommandCount));
    // Marks set after this one name states that no longer exist.
    top->fMarks.erase(found + 1, top->fMarks.end());
    return kSuccess;
}

bool CommandProcessor::IsProcessing() const
{
    return !fState->fScopes.empty();
}

ErrorCode CommandProcessor::Undo(IDataBase* db)
{
    if (!IsLive(db) || IsProcessing() || fState->fReplayDepth > 0) return kFailure;
    if (!db->GetUndoHistory().Undo()) return kFailure;
    LazyNotifier::Flush();
    return kSuccess;
}

ErrorCode CommandProcessor::Redo(IDataBase* db)
{
    if (!IsLive(db) || IsProcessing() || fState->fReplayDepth > 0) return kFailure;
    if (!db->GetUndoHistory().Redo()) return kFailure;
    LazyNotifier::Flush();
    return kSuccess;
}

void CommandProcessor::Reset()
{
    while (!fState->fScopes.empty()) {
        fState->fScopes.pop_back();
        if (ChangeJournal::Get().GetDepth() > 0) ChangeJournal::Get().AbortFrame();
    }
    fState->fScheduled.clear();
    fState->fInterceptors.clear();
    fState->fNewest.clear();
    fState->fReplayDepth = 0;
    fState->fNotices.reset();
}

void CommandProcessor::BeginReplay()
{
    ++fState->fReplayDepth;
}

void CommandProcessor::EndReplay()
{
    --fState->fReplayDepth;
}

void CommandProcessor::InterceptUndo(ICommand* command)
{
    for (ICommandInterceptor* interceptor : fState->Interceptors()) interceptor->InterceptUndoImmediate(command);
}

void CommandProcessor::InterceptRedo(ICommand* command)
{
    for (ICommandInterceptor* interceptor : fState->Interceptors()) interceptor->InterceptRedoImmediate(command);
}
