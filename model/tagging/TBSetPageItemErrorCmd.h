#pragma once
// Gives the one page item of the item list the error flag of the command's
// ITBSetPageItemErrorCmdData: what checking the item against its data found. A list of
// more or fewer items, or an item without tag data, fails the command.

#include "commands/Command.h"

class TBSetPageItemErrorCmd : public Command {
public:
    explicit TBSetPageItemErrorCmd(IPMUnknown* boss) : Command(boss) {}
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    void Do() override;
    void DoNotify() override;
};
