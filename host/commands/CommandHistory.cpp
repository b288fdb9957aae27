// ICommandHistory on the session: the undo history of any database, named by a
// reference to one of its objects.

#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class CommandHistory : public CPMUnknown<ICommandHistory> {
public:
    explicit CommandHistory(IPMUnknown* boss) : CPMUnknown<ICommandHistory>(boss) {}

    void DiscardHistory(const UIDRef& document) override { CmdUtils::DiscardHistory(document.GetDataBase()); }
    int32 CountUndoSteps(const UIDRef& document) const override
    {
        return CmdUtils::GetUndoStepCount(document.GetDataBase());
    }
    ErrorCode Undo(const UIDRef& document, int32 count) override
    {
        for (int32 i = 0; i < count; ++i)
            if (CmdUtils::Undo(document.GetDataBase()) != kSuccess) return kFailure;
        return kSuccess;
    }
    ErrorCode Redo(const UIDRef& document, int32 count) override
    {
        for (int32 i = 0; i < count; ++i)
            if (CmdUtils::Redo(document.GetDataBase()) != kSuccess) return kFailure;
        return kSuccess;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CommandHistory, kCommandHistoryImpl)
