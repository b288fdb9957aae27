#pragma once
// Making and running commands, sequences of them, and the undo history of a database.
//
// Processing runs the command's Do then DoNotify, between kBeforeDoMessage and
// kAfterDoMessage on the IID_ICOMMANDMGR protocol of its target database's root subject.
// A command fails when the global error code is non-zero at the end of its Do: what it
// changed is reverted, and the code is answered and left set. While a code is left set,
// no command runs (ProcessCommand answers that code) until someone sets it back to kSuccess.
//
// The outermost command or sequence forms one undo step on the history of its target
// database (or of the first database it changed); whatever is processed inside it joins
// that step. Lazy notifications are delivered when the outermost command or sequence ends.
// Main thread only.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class IAbortableCmdSeq;
class ICommand;
class ICommandSequence;
class IDataBase;

namespace CmdUtils {

// A new command of class `cls` (one reference for the caller), or null when the class is
// unknown or is no command.
ICommand* CreateCommand(ClassID cls);
// The same with its item list set.
ICommand* CreateCommand(ClassID cls, const UIDList& items);
// Processing does not take the caller's reference; the caller releases the command.
ErrorCode ProcessCommand(ICommand* command);
// The same, announced to interceptors as an immediate execution.
ErrorCode ExecuteCommand(ICommand* command);

// Order of scheduled commands within one idle slice: higher first, then first come first.
enum SchedulePriority : int32 { kLowPriority = 0, kNormalPriority = 1, kHighPriority = 2 };
// Queues `command` (adding a reference) to be processed at the next idle slice.
ErrorCode ScheduleCommand(ICommand* command, int32 priority = kNormalPriority);

// Sequences nest. Ending or aborting a null sequence does nothing; ending or aborting an
// outer sequence first ends (or aborts) the ones still open inside it.
ICommandSequence* BeginCommandSequence();
ErrorCode EndCommandSequence(ICommandSequence* sequence);
IAbortableCmdSeq* BeginAbortableCmdSeq();
// Reverts what changed since the sequence began; the sequence is closed and forms no step.
ErrorCode AbortCommandSequence(IAbortableCmdSeq* sequence);

// Marks inside the innermost open sequence: rolling back reverts what changed since the
// mark and keeps the sequence (and the mark) open.
using SequenceMark = int32;
constexpr SequenceMark kInvalidSequenceMark = -1;
SequenceMark SetSequenceMark(ICommandSequence* sequence);
ErrorCode RollBackCommandSequence(ICommandSequence* sequence, SequenceMark mark);

// The undo history of a database. Undo and redo are refused (kFailure) while a command or
// sequence is open, or when there is nothing to undo or redo.
bool16 CanUndo(IDataBase* db);
bool16 CanRedo(IDataBase* db);
ErrorCode Undo(IDataBase* db);
ErrorCode Redo(IDataBase* db);
// The name of the step Undo (Redo) would revert, as given (a key is not translated here).
PMString GetUndoStepName(IDataBase* db);
PMString GetRedoStepName(IDataBase* db);
int32 GetUndoStepCount(IDataBase* db);
void DiscardHistory(IDataBase* db);

// A sequence for the length of a scope.
class SequenceContext {
public:
    explicit SequenceContext(const PMString* name = nullptr);
    explicit SequenceContext(const PMString& name);
    ~SequenceContext();
    SequenceContext(const SequenceContext&) = delete;
    SequenceContext& operator=(const SequenceContext&) = delete;

    ICommandSequence* GetSequence() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};

// A sequence reached like a pointer for the length of a scope.
class SequencePtr {
public:
    SequencePtr();
    ~SequencePtr();
    SequencePtr(const SequencePtr&) = delete;
    SequencePtr& operator=(const SequencePtr&) = delete;

    ICommandSequence* operator->() const { return fSequence; }
    ICommandSequence* get() const { return fSequence; }
    explicit operator bool() const { return fSequence != nullptr; }

private:
    ICommandSequence* fSequence;
};

}  // namespace CmdUtils
