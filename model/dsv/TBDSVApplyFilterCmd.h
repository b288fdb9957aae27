#pragma once
// Makes the carried filter the view's current filter and, when its flag says so, filters
// the view's rows again. Never fails: a view without a current filter is left alone.

#include "commands/Command.h"

class TBDSVApplyFilterCmd : public Command {
public:
    explicit TBDSVApplyFilterCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
