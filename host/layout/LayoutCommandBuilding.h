#pragma once
// Shared by the layout module's command builders: a command whose one datum is a flag.

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"

// A command of `cls` on `items` with its IBoolData set to `flag` (one reference), or null.
inline ICommand* CreateFlagCommand(ClassID cls, const UIDList& items, bool16 flag)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls, items));
    InterfacePtr<IBoolData> data(command, IID_IBOOLDATA);
    if (!data) return nullptr;
    data->Set(flag);
    return command.forget();
}
