#pragma once
// Overwrites the view's named filter of the carried filter's name with the carried filter.

#include "commands/Command.h"

class TBDSVUpdateFilterCmd : public Command {
public:
    explicit TBDSVUpdateFilterCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
