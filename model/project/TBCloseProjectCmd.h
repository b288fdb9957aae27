#pragma once
// Closes the project its item list names: the project object leaves the workspace and the
// manager's register; its folder on disk is not touched.

#include "commands/Command.h"

class TBCloseProjectCmd : public Command {
public:
    explicit TBCloseProjectCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override {}
};
