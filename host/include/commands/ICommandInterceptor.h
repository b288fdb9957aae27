#pragma once
// Sees commands before the processor runs them. Installed on the process-wide
// CommandProcessor (which holds no reference: an interceptor removes itself before it
// goes away). Every processed command reaches InterceptProcessCommand, or
// InterceptExecuteImmediate when it came through CmdUtils::ExecuteCommand; undo and redo
// reach only the undo and redo hooks, once per command of the step, never as processed
// commands.

#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;

class ICommandInterceptor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDINTERCEPTOR;

    enum InterceptResult : int32 {
        kCmdNotHandled = 0,  // the processor goes on as usual
        kCmdHandled = 1,     // the interceptor dealt with it: the processor skips it
    };

    virtual InterceptResult InterceptProcessCommand(ICommand* command) = 0;
    virtual InterceptResult InterceptScheduleCommand(ICommand* command) = 0;
    virtual InterceptResult InterceptExecuteDynamic(ICommand* command) = 0;
    // Installs on / removes from the processor (CommandProcessor::Get()).
    virtual void InstallSelf() = 0;
    virtual void DeinstallSelf() = 0;
    virtual InterceptResult InterceptExecuteImmediate(ICommand* command) = 0;
    virtual InterceptResult InterceptUndoDynamic(ICommand* command) = 0;
    virtual InterceptResult InterceptRedoDynamic(ICommand* command) = 0;
    virtual InterceptResult InterceptUndoImmediate(ICommand* command) = 0;
    virtual InterceptResult InterceptRedoImmediate(ICommand* command) = 0;
};
