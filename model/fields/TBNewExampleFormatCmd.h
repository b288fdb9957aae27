#pragma once
// Adds a user-defined custom numeric format to the workspace's format list. Its parameter
// is the command's string data: the mask. Undo is the host's: the list journals itself
// before the entry is appended.

#include "commands/Command.h"

class TBNewExampleFormatCmd : public Command {
public:
    explicit TBNewExampleFormatCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
};
