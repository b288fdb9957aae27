#pragma once
// A command: one change to the model, processed through CmdUtils. Its boss carries this
// interface and the data interfaces its parameters travel on. Undo and redo come from the
// change journal (every persistent change a command makes is journaled through PreDirty),
// so a command writes Do and, when observers must hear of the change, DoNotify.

#include "base/PMString.h"
#include "base/UID.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class CommandProcessor;
class CommandStep;

class ICommand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMAND;

    // How a command joins the undo history. Inside another command's Do or inside an open
    // sequence every command joins the step of the outermost one, whatever it says here.
    // Processed on its own:
    //   kRegularUndo: it forms an undo step of its own, named after the command.
    //   kAutoUndo: it forms no step of its own; its changes join the newest step of its
    //   target database's history, and are undone and redone with it. With no step there
    //   to join (empty history, or the newest step already undone) it forms its own.
    //   kNotUndoable: it forms no step, and its target database's history is discarded:
    //   an older step replayed over changes that no step holds would corrupt them.
    enum Undoability : int32 { kRegularUndo = 0, kAutoUndo = 1, kNotUndoable = 2 };

    enum CommandState : int32 {
        kNotDone = 0,  // not processed yet, or its Do failed (its changes were reverted)
        kUndone = 1,   // its step was undone
        kDone = 2,     // processed, or redone
    };

    // Named targets a command may aim at instead of its item list's database.
    enum Target : int32 {
        kSessionWorkspaceTarget = 0,  // the session workspace
        kItemListTarget = 1,          // the root of the item list's database (the default)
    };

    virtual void SetItemList(const UIDList& items) = 0;
    // Never null: a command without items has an empty list.
    virtual const UIDList* GetItemList() const = 0;
    virtual const UIDList& GetItemListReference() const = 0;

    virtual void SetUndoability(Undoability undoability) = 0;
    virtual Undoability GetUndoability() const = 0;
    // Who made the command (-1: nobody in particular); kept for those who ask.
    virtual void SetCreatorID(int32 creator) = 0;
    virtual int32 GetCreatorID() const = 0;
    virtual CommandState GetCommandState() const = 0;
    // Whether the command may run when memory is short; the stand-in has no such limit.
    virtual bool16 LowMemIsOK() const = 0;

    // The object the command changes: where its notifications go and whose database's
    // history receives its step.
    virtual UIDRef GetTargetUIDRef() const = 0;

    // The name the history lists the step under. GetName fills `name` with the name set,
    // or else with CreateName's answer; an empty name means none.
    virtual void SetName(const PMString& name) = 0;
    virtual void GetName(PMString& name) = 0;

protected:
    friend class CommandProcessor;
    friend class CommandStep;
class CommandStep;

    virtual PMString CreateName() = 0;
    // The change. A failure is a non-zero global error code at its end
    // (ErrorUtils::PMSetGlobalErrorCode); the processor then reverts what it changed.
    virtual void Do() = 0;
    // Tells observers; runs after a successful Do, still inside the command's step.
    virtual void DoNotify() = 0;
    // Kept for commands written with them. The history replays the journal to undo and
    // redo a step, which restores everything persistent; it does not call these.
    virtual void Undo() = 0;
    virtual void Redo() = 0;

    virtual void SetCommandState(CommandState state) = 0;
};
