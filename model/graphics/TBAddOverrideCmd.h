#pragma once
// Records local items of a page as the overrides of master items, so that each stands for
// its master item there. The item list holds pairs (local item, master item); the page comes
// in the IUIDData of the command. An entry a master item had on the page is replaced. An odd
// item list changes nothing. Never fails.

#include "commands/Command.h"

class TBAddOverrideCmd : public Command {
public:
    explicit TBAddOverrideCmd(IPMUnknown* boss);
    ~TBAddOverrideCmd() override;

protected:
    void Do() override;
};
