#pragma once
// Locks or unlocks the view it names, and tells the workspace. Keeping a locked view's
// records is its caller's business.

#include "commands/Command.h"

class TBDSVSetLockCmd : public Command {
public:
    explicit TBDSVSetLockCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
};
