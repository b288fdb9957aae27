#pragma once
// Sees every command the host processes, before it runs, and prepares the plug-in's
// reactions: the paste warning after a paste, the table model observer on a table before
// host table commands (and announcements of merges and conversions to text), and the
// formatting-rule data of a copied story. It never handles or blocks a command; undo and
// redo pass without any reaction.

#include "commands/ICommandInterceptor.h"
#include "objectmodel/CPMUnknown.h"

class TBDocCommandInterceptor : public CPMUnknown<ICommandInterceptor> {
public:
    explicit TBDocCommandInterceptor(IPMUnknown* boss);

    InterceptResult InterceptProcessCommand(ICommand* command) override;
    InterceptResult InterceptScheduleCommand(ICommand* command) override;
    InterceptResult InterceptExecuteDynamic(ICommand* command) override;
    // Registers with / leaves the command processor of the session.
    void InstallSelf() override;
    void DeinstallSelf() override;
    InterceptResult InterceptExecuteImmediate(ICommand* command) override;
    InterceptResult InterceptUndoDynamic(ICommand* command) override;
    InterceptResult InterceptRedoDynamic(ICommand* command) override;
    InterceptResult InterceptUndoImmediate(ICommand* command) override;
    InterceptResult InterceptRedoImmediate(ICommand* command) override;

private:
    static void QueuePasteWarning();
    static void PrepareTable(ICommand* command, ClassID commandClass);
    static void CopyRuleSetData(ICommand* command);
};
