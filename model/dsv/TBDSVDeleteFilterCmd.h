#pragma once
// Takes the named filter its string names out of the view's list and deletes its object.

#include "commands/Command.h"

class TBDSVDeleteFilterCmd : public Command {
public:
    explicit TBDSVDeleteFilterCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
