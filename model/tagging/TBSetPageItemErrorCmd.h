#pragma once
// Gives every page item of the item list the error flag of the command's
// ITBSetPageItemErrorCmdData: what checking the item against its data found. An item
// without tag data fails the command.

#include "commands/Command.h"

class TBSetPageItemErrorCmd : public Command {
public:
    explicit TBSetPageItemErrorCmd(IPMUnknown* boss) : Command(boss) {}
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    void Do() override;
};
