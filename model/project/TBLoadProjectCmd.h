#pragma once
// Loads the registered project its item list names.

#include "commands/Command.h"

class TBLoadProjectCmd : public Command {
public:
    explicit TBLoadProjectCmd(IPMUnknown* boss);

protected:
    void Do() override;
    bool16 LowMemIsOK() const override { return kFalse; }
};
