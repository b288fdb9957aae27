#pragma once
// Empties the row cache it names and makes it inactive.

#include "commands/Command.h"

class TBDSVFlushCacheCmd : public Command {
public:
    explicit TBDSVFlushCacheCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
