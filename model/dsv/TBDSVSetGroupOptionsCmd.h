#pragma once
// Stores the carried group options on the view and, when its flag says so, groups the
// rows again. Sends nothing of its own.

#include "commands/Command.h"

class TBDSVSetGroupOptionsCmd : public Command {
public:
    explicit TBDSVSetGroupOptionsCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
