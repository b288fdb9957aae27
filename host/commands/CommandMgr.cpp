// ICommandMgr on a database's root object: the undo-support switch and the history of
// the database the object lives in.

#include "commands/CmdUtils.h"
#include "commands/ICommandMgr.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class CommandMgr : public CPMUnknown<ICommandMgr> {
public:
    explicit CommandMgr(IPMUnknown* boss) : CPMUnknown<ICommandMgr>(boss) {}

    bool16 SetUndoSupport(bool16 on) override
    {
        IDataBase* db = DataBase();
        if (!db) return kFalse;
        return db->SetUndoSupport(on != kFalse) ? kTrue : kFalse;
    }
    bool16 GetUndoSupport() const override
    {
        IDataBase* db = DataBase();
        return db && db->GetUndoSupport() ? kTrue : kFalse;
    }
    bool16 CanUndo() const override { return CmdUtils::CanUndo(DataBase()); }
    bool16 CanRedo() const override { return CmdUtils::CanRedo(DataBase()); }
    ErrorCode Undo() override { return CmdUtils::Undo(DataBase()); }
    ErrorCode Redo() override { return CmdUtils::Redo(DataBase()); }
    PMString GetUndoStepName() const override { return CmdUtils::GetUndoStepName(DataBase()); }
    PMString GetRedoStepName() const override { return CmdUtils::GetRedoStepName(DataBase()); }
    void DiscardHistory() override { CmdUtils::DiscardHistory(DataBase()); }

private:
    IDataBase* DataBase() const { return ::GetDataBase(this); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CommandMgr, kCommandMgrImpl)
