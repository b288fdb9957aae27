#pragma once
// Hides master items on one page: each master item of the item list gets an entry in the
// page's override list with no local item, so that it stops showing there. The page comes
// in the IUIDData of the command. Entries already on the page are not looked at: callers
// hand only master items the page does not override yet. Never fails.

#include "commands/Command.h"

class TBOverrideAndDeleteCmd : public Command {
public:
    explicit TBOverrideAndDeleteCmd(IPMUnknown* boss);
    ~TBOverrideAndDeleteCmd() override;

protected:
    void Do() override;
};
