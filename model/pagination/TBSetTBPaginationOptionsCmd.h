#pragma once
// Replaces a project's pagination options with the ones the command carries, as one undo
// step: the options' own setters keep the pre-image the host undoes to. The first item of
// the item list is the project.

#include "commands/Command.h"

class TBSetTBPaginationOptionsCmd : public Command {
public:
    explicit TBSetTBPaginationOptionsCmd(IPMUnknown* boss);

protected:
    // Fails, changing nothing, without a project that has options or without options to give.
    void Do() override;
};
