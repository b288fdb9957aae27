#pragma once
// Applies the view preset its string data names (a file of the view's project's
// "Configurations" folder) to the view its item list names, and redraws the panel. A preset
// that cannot be applied fails the command with the preset's error and message.

#include "commands/Command.h"

class TBDSVLoadConfigurationCmd : public Command {
public:
    explicit TBDSVLoadConfigurationCmd(IPMUnknown* boss);

    // Not while memory is low: the preset is read and parsed whole.
    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
};
