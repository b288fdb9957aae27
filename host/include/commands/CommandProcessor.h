#pragma once
// The process-wide command processor behind CmdUtils: the stack of open commands and
// sequences (each one frame of the change journal), the scheduled-command queue, the
// interceptors, and undo and redo of whole steps. Main thread only.

#include "base/BaseTypes.h"

#include <memory>
#include <vector>

class IAbortableCmdSeq;
class ICommand;
class ICommandInterceptor;
class ICommandSequence;
class IDataBase;

class CommandProcessor {
public:
    static CommandProcessor& Get();

    // Interceptors are asked in installation order; installing one twice keeps one entry.
    void InstallInterceptor(ICommandInterceptor* interceptor);
    void RemoveInterceptor(ICommandInterceptor* interceptor);
    std::vector<ICommandInterceptor*> GetInterceptors() const;

    ErrorCode ProcessCommand(ICommand* command);
    ErrorCode ExecuteCommand(ICommand* command);
    ErrorCode ScheduleCommand(ICommand* command, int32 priority);
    int32 CountScheduledCommands() const;
    // Drops the scheduled commands that work on `db` (their target's or item list's
    // database): a document that closes takes its queued work with it.
    void DropScheduledCommandsFor(const IDataBase* db);
    // Processes what was scheduled before the call; what those commands schedule waits for
    // the next call. Run by the idle pump at every slice.
    void RunScheduledCommands();

    ICommandSequence* BeginSequence();
    IAbortableCmdSeq* BeginAbortableSequence();
    ErrorCode EndSequence(ICommandSequence* sequence);
    ErrorCode AbortSequence(IAbortableCmdSeq* sequence);
    int32 SetSequenceMark(ICommandSequence* sequence);
    ErrorCode RollBackSequence(ICommandSequence* sequence, int32 mark);

    // True while a command or sequence is open.
    bool IsProcessing() const;

    ErrorCode Undo(IDataBase* db);
    ErrorCode Redo(IDataBase* db);

    // Aborts whatever is open, drops scheduled commands and interceptors (a session ends,
    // a test starts).
    void Reset();

    // The history's steps call these around replaying their commands' changes.
    void BeginReplay();
    void EndReplay();
    void InterceptUndo(ICommand* command);
    void InterceptRedo(ICommand* command);

private:
    CommandProcessor();
    ErrorCode Run(ICommand* command);
    // Asks the interceptors (of processing, or of immediate execution) and runs the command,
    // both inside one step.
    ErrorCode Intercepted(ICommand* command, bool immediate);
    ~CommandProcessor();
    struct State;
    std::unique_ptr<State> fState;
};
