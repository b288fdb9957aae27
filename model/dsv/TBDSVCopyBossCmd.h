#pragma once
// Copies the options of the first view it names onto the second: sort, status filters, named
// filters, current filter, row cache, columns and grouping. Name, lock, project and panel
// file stay the destination's own.

#include "commands/Command.h"

class TBDSVCopyBossCmd : public Command {
public:
    explicit TBDSVCopyBossCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
