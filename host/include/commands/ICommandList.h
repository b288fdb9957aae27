#pragma once
// The commands a compound command (kCompoundCommandBoss) processes, in order, as one
// command: the first failure stops it, and then everything it did is reverted.

#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;

class ICommandList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDLIST;

    // Keeps a reference to `command`; the caller keeps its own.
    virtual void AppendCommand(ICommand* command) = 0;
    virtual int32 CountCommands() const = 0;
    // Borrowed, or null past the end.
    virtual ICommand* GetNthCommand(int32 n) const = 0;
};
