/*
 * Moves steps between two stacks whose backs are the most recent: Undo takes from fUndo and puts
 * on fRedo, Redo does the reverse.
 */
#include "database/ChangeJournal.h"

void UndoHistory::Push(std::unique_ptr<Step> step)
{
    if (!step) return;
    fUndo.push_back(std::move(step));
    // A new step makes the undone ones unreachable: after A, B, Undo, Push(C), fUndo holds A, C
    // and fRedo is empty.
    fRedo.clear();
}

bool UndoHistory::CanUndo() const
{
    return !fUndo.empty();
}

bool UndoHistory::CanRedo() const
{
    return !fRedo.empty();
}

std::string UndoHistory::GetUndoName() const
{
    return fUndo.empty() ? std::string() : fUndo.back()->GetName();
}

std::string UndoHistory::GetRedoName() const
{
    return fRedo.empty() ? std::string() : fRedo.back()->GetName();
}

bool UndoHistory::Undo()
{
    if (fUndo.empty()) return false;
    // While it runs, the step is on neither stack.
    std::unique_ptr<Step> step = std::move(fUndo.back());
    fUndo.pop_back();
    step->Undo();
    fRedo.push_back(std::move(step));
    return true;
}

bool UndoHistory::Redo()
{
    if (fRedo.empty()) return false;
    std::unique_ptr<Step> step = std::move(fRedo.back());
    fRedo.pop_back();
    step->Redo();
    fUndo.push_back(std::move(step));
    return true;
}

void UndoHistory::Discard()
{
    fUndo.clear();
    fRedo.clear();
}

int32 UndoHistory::GetUndoCount() const
{
    return static_cast<int32>(fUndo.size());
}
