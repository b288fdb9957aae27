#pragma once
// Stores the carried filter creator settings on the view.

#include "commands/Command.h"

class TBSetDataFilterCreatorCmd : public Command {
public:
    explicit TBSetDataFilterCreatorCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
