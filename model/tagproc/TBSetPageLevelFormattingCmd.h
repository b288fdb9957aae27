#pragma once
// Gives every item of the item list (a page, or an item on a page, which stands for its
// page) the command's own page-level formatting overrides. When an item has no page, the
// command changes nothing and fails.

#include "commands/Command.h"

class TBSetPageLevelFormattingCmd : public Command {
public:
    explicit TBSetPageLevelFormattingCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override;
};
