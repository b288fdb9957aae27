#include "commands/Command.h"

#include "commands/ErrorUtils.h"

#include "database/IDataBase.h"
#include "session/ISession.h"

Command::Command(IPMUnknown* boss) : CPMUnknown<ICommand>(boss) {}

Command::~Command() = default;

void Command::SetItemList(const UIDList& items)
{
    fItemList = items;
}

const UIDList* Command::GetItemList() const
{
    return &fItemList;
}

const UIDList& Command::GetItemListReference() const
{
    return fItemList;
}

void Command::SetUndoability(Undoability undoability)
{
    fUndoability = undoability;
}

ICommand::Undoability Command::GetUndoability() const
{
    return fUndoability;
}

void Command::SetCreatorID(int32 creator)
{
    fCreatorID = creator;
}

int32 Command::GetCreatorID() const
{
    return fCreatorID;
}

ICommand::CommandState Command::GetCommandState() const
{
    return fState;
}

void Command::SetCommandState(CommandState state)
{
    fState = state;
}

bool16 Command::LowMemIsOK() const
{
    return kTrue;
}

UIDRef Command::GetTargetUIDRef() const
{
    if (fTarget.GetDataBase()) return fTarget;
    if (fTargetKind == kSessionWorkspaceTarget) {
        ISession* session = GetExecutionContextSession();
        IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
        return workspace ? UIDRef(workspace, workspace->GetRootUID()) : UIDRef();
    }
    IDataBase* db = fItemList.GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef();
}

void Command::SetTarget(const UIDRef& target)
{
    fTarget = target;
}

void Command::SetTarget(Target target)
{
    fTargetKind = target;
    fTarget = UIDRef();
}

void Command::SetName(const PMString& name)
{
    fName = name;
    fNameSet = true;
}

void Command::GetName(PMString& name)
{
    if (!fNameSet) SetName(CreateName());
    name = fName;
}

PMString Command::CreateName()
{
    return PMString();
}

void Command::DoNotify() {}

void Command::Undo() {}

void Command::Redo() {}

void Command::Fail()
{
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
}
