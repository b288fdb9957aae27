#pragma once
// A host command that fails on cue, for tests of what a failure part-way leaves.

#include "commands/CommandProcessor.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandInterceptor.h"
#include "objectmodel/Boss.h"

// Refuses the n-th command of one class processed while it lives, as a host command that
// fails would: the global error code (`code`) set, the command not run.
class FailingCommand : public ICommandInterceptor {
public:
    FailingCommand(ClassID command, int32 failing, ErrorCode code = kFailure)
        : fCommand(command), fFailing(failing), fCode(code)
    {
        CommandProcessor::Get().InstallInterceptor(this);
    }
    ~FailingCommand() override { CommandProcessor::Get().RemoveInterceptor(this); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    InterceptResult InterceptProcessCommand(ICommand* command) override
    {
        if (::GetClass(command) != fCommand || ++fSeen != fFailing) return kCmdNotHandled;
        ErrorUtils::PMSetGlobalErrorCode(fCode);
        return kCmdHandled;
    }
    InterceptResult InterceptScheduleCommand(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptExecuteDynamic(ICommand*) override { return kCmdNotHandled; }
    void InstallSelf() override {}
    void DeinstallSelf() override {}
    InterceptResult InterceptExecuteImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoImmediate(ICommand*) override { return kCmdNotHandled; }

    // How many commands of the class were processed so far; with `failing` 0 none is refused.
    int32 Seen() const { return fSeen; }

private:
    ClassID fCommand;
    int32 fFailing;
    ErrorCode fCode;
    int32 fSeen = 0;
};
