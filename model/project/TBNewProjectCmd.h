#pragma once
// Makes a new, unnamed project of the provider its string data names, registered with the
// workspace's project manager; the item list then holds the new project.

#include "commands/Command.h"

class TBNewProjectCmd : public Command {
public:
    explicit TBNewProjectCmd(IPMUnknown* boss);

protected:
    void Do() override;
    PMString CreateName() override;
    bool16 LowMemIsOK() const override { return kFalse; }
};
