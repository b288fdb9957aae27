#pragma once
// Stores the carried status filters on the view and, when its flag says so, filters the
// rows again. Observers hear it as an applied filter.

#include "commands/Command.h"

class TBDSVSetAdvancedFilterOptionsCmd : public Command {
public:
    explicit TBDSVSetAdvancedFilterOptionsCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
};
