#pragma once
// Makes the carried filter the view's current filter and, when its flag says so, filters
// the view's rows again (a filter over the entire data source empties a permanent row cache
// first). Fails, changing nothing, without the carried filter, the flag or
// the view's current filter, and when it is to filter an object that is no view.

#include "commands/Command.h"

class TBDSVApplyFilterCmd : public Command {
public:
    explicit TBDSVApplyFilterCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
