#pragma once
// Opens the stored project its string data names (only its configuration when its flag
// is set); the item list then holds the opened project. Observers of the workspace hear of it.

#include "commands/Command.h"

class TBLoadProjectBossCmd : public Command {
public:
    explicit TBLoadProjectBossCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
    bool16 LowMemIsOK() const override { return kFalse; }
};
