// The compound command: processes the commands of its ICommandList in order, so that
// they form one command (one step, one failure).

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

// The commands of a compound, in the order they were appended and are processed.
class CommandList : public CPMUnknown<ICommandList> {
public:
    explicit CommandList(IPMUnknown* boss) : CPMUnknown<ICommandList>(boss) {}

    void AppendCommand(ICommand* command) override
    {
        // A null must not get in: callers walk the list until GetNthCommand answers null, so a
        // null in the middle would hide the commands after it.
        if (!command) return;
        command->AddRef();
        fCommands.emplace_back(command);
    }
    int32 CountCommands() const override { return static_cast<int32>(fCommands.size()); }
    // The pointer comes without a reference added for the caller, and a negative or too large
    // index gives null.
    ICommand* GetNthCommand(int32 n) const override
    {
        return n >= 0 && n < CountCommands() ? fCommands[static_cast<size_t>(n)].get() : nullptr;
    }

private:
    std::vector<InterfacePtr<ICommand>> fCommands;
};

class CompoundCommand : public Command {
public:
    explicit CompoundCommand(IPMUnknown* boss) : Command(boss) {}

    // Aimed where its first command is aimed, so its step and notifications go there.
    UIDRef GetTargetUIDRef() const override
    {
        ICommand* first = Nth(0);
        return first ? first->GetTargetUIDRef() : Command::GetTargetUIDRef();
    }

protected:
    // Takes the first name that is not empty: with names "" and "Set Option" the compound is
    // called "Set Option".
    PMString CreateName() override
    {
        PMString name;
        for (int32 n = 0; ICommand* command = Nth(n); ++n) {
            command->GetName(name);
            if (!name.empty()) break;
        }
        return name;
    }

    // Stops at the first failure: if the second of three commands fails, the first has been
    // processed and the third is not tried.
    void Do() override
    {
        for (int32 n = 0; ICommand* command = Nth(n); ++n)
            if (CmdUtils::ProcessCommand(command) != kSuccess) return;
    }

private:
    ICommand* Nth(int32 n) const
    {
        // The list is released on return, but the command stays alive through the reference that
        // the list keeps on this same boss.
        InterfacePtr<ICommandList> list(this, IID_ICOMMANDLIST);
        return list ? list->GetNthCommand(n) : nullptr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CommandList, kCommandListImpl)
REGISTER_HOST_IMPLEMENTATION(CompoundCommand, kCompoundCommandImpl)
