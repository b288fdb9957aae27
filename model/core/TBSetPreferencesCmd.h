#pragma once
// Copies the new preferences the command carries onto the session workspace's, and tells
// the workspace's observers when asked to. Undo and redo are the host's: every field that
// changes is journaled by its setter inside the command.

#include "commands/Command.h"

class TBSetPreferencesCmd : public Command {
public:
    explicit TBSetPreferencesCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
