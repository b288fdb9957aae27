#pragma once
// Base of every command implementation: keeps the item list, undoability, name, creator,
// state and target, so that a command writes Do (and DoNotify when observers must hear).
// A command boss is an ordinary class declared in resources with ICommand and its data
// interfaces; CmdUtils::CreateCommand makes one.

#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"

class Command : public CPMUnknown<ICommand> {
public:
    explicit Command(IPMUnknown* boss);
    ~Command() override;

    void SetItemList(const UIDList& items) override;
    const UIDList* GetItemList() const override;
    const UIDList& GetItemListReference() const override;

    void SetUndoability(Undoability undoability) override;
    Undoability GetUndoability() const override;
    void SetCreatorID(int32 creator) override;
    int32 GetCreatorID() const override;
    CommandState GetCommandState() const override;
    bool16 LowMemIsOK() const override;

    // The explicit target when one was set; the session workspace for that named target;
    // otherwise the root of the item list's database (null without a database).
    UIDRef GetTargetUIDRef() const override;
    void SetTarget(const UIDRef& target);
    void SetTarget(Target target);

    void SetName(const PMString& name) override;
    void GetName(PMString& name) override;

protected:
    // The host's own commands are named in plain words, not by string-table keys.
    static PMString FixedName(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    // Leaves the failure code at the end of Do: the processor then reverts what Do changed.
    static void Fail();

    PMString CreateName() override;
    void DoNotify() override;
    void Undo() override;
    void Redo() override;
    void SetCommandState(CommandState state) override;

private:
    UIDList fItemList;
    Undoability fUndoability = kRegularUndo;
    int32 fCreatorID = -1;
    CommandState fState = kNotDone;
    PMString fName;
    bool fNameSet = false;
    Target fTargetKind = kItemListTarget;
    UIDRef fTarget;
};
