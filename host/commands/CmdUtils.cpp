#include "commands/CmdUtils.h"

#include "commands/CommandProcessor.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/ChangeJournal.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/ObjectModel.h"

namespace {

UndoHistory* HistoryOf(IDataBase* db)
{
    return db && DBUtils::IsValidDataBase(db) ? &db->GetUndoHistory() : nullptr;
}

}  // namespace

namespace CmdUtils {

ICommand* CreateCommand(ClassID cls)
{
    return static_cast<ICommand*>(CreateObject(cls, IID_ICOMMAND));
}

ICommand* CreateCommand(ClassID cls, const UIDList& items)
{
    ICommand* command = CreateCommand(cls);
    if (command) command->SetItemList(items);
    return command;
}

ErrorCode ProcessCommand(ICommand* command)
{
    return CommandProcessor::Get().ProcessCommand(command);
}

ErrorCode ExecuteCommand(ICommand* command)
{
    return CommandProcessor::Get().ExecuteCommand(command);
}

ErrorCode ScheduleCommand(ICommand* command, int32 priority)
{
    return CommandProcessor::Get().ScheduleCommand(command, priority);
}

ICommandSequence* BeginCommandSequence()
{
    return CommandProcessor::Get().BeginSequence();
}

ErrorCode EndCommandSequence(ICommandSequence* sequence)
{
    return CommandProcessor::Get().EndSequence(sequence);
}

IAbortableCmdSeq* BeginAbortableCmdSeq()
{
    return CommandProcessor::Get().BeginAbortableSequence();
}

ErrorCode AbortCommandSequence(IAbortableCmdSeq* sequence)
{
    return CommandProcessor::Get().AbortSequence(sequence);
}

SequenceMark SetSequenceMark(ICommandSequence* sequence)
{
    return CommandProcessor::Get().SetSequenceMark(sequence);
}

ErrorCode RollBackCommandSequence(ICommandSequence* sequence, SequenceMark mark)
{
    return CommandProcessor::Get().RollBackSequence(sequence, mark);
}

bool16 CanUndo(IDataBase* db)
{
    UndoHistory* history = HistoryOf(db);
    return history && history->CanUndo() ? kTrue : kFalse;
}

bool16 CanRedo(IDataBase* db)
{
    UndoHistory* history = HistoryOf(db);
    return history && history->CanRedo() ? kTrue : kFalse;
}

ErrorCode Undo(IDataBase* db)
{
    return CommandProcessor::Get().Undo(db);
}

ErrorCode Redo(IDataBase* db)
{
    return CommandProcessor::Get().Redo(db);
}

PMString GetUndoStepName(IDataBase* db)
{
    UndoHistory* history = HistoryOf(db);
    return history ? PMString(history->GetUndoName()) : PMString();
}

PMString GetRedoStepName(IDataBase* db)
{
    UndoHistory* history = HistoryOf(db);
    return history ? PMString(history->GetRedoName()) : PMString();
}

int32 GetUndoStepCount(IDataBase* db)
{
    UndoHistory* history = HistoryOf(db);
    return history ? history->GetUndoCount() : 0;
}

void DiscardHistory(IDataBase* db)
{
    if (UndoHistory* history = HistoryOf(db)) history->Discard();
}

SequenceContext::SequenceContext(const PMString* name) : fSequence(BeginCommandSequence())
{
    if (name && fSequence) fSequence->SetName(*name);
}

SequenceContext::SequenceContext(const PMString& name) : SequenceContext(&name) {}

SequenceContext::~SequenceContext()
{
    EndCommandSequence(fSequence);
}

SequencePtr::SequencePtr() : fSequence(BeginCommandSequence()) {}

SequencePtr::~SequencePtr()
{
    EndCommandSequence(fSequence);
}

}  // namespace CmdUtils
