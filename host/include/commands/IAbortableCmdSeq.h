#pragma once
// A command sequence that can be aborted (CmdUtils::AbortCommandSequence): aborting
// reverts exactly what was changed since it began, and the enclosing work goes on.

#include "commands/ICommandSequence.h"

class IAbortableCmdSeq : public ICommandSequence {
protected:
    ~IAbortableCmdSeq() override = default;
};
