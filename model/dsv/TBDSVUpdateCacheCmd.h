#pragma once
// Writes the view's present rows into its row cache and sets the cache's state to the
// value the command carries.

#include "commands/Command.h"

class TBDSVUpdateCacheCmd : public Command {
public:
    explicit TBDSVUpdateCacheCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
