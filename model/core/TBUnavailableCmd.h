#pragma once
// Stands in for the commands of subsystems not in this build yet: the command classes are
// declared with their data, so the command factory fills them as it will, but processing
// one fails with kFailure and a message saying the operation is not available, so that no
// caller takes it for done. Each registration below goes when its real command arrives.

#include "commands/Command.h"

class TBUnavailableCmd : public Command {
public:
    explicit TBUnavailableCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
