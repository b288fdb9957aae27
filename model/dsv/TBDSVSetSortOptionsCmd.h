#pragma once
// Stores the carried sort options on the view and, when its flag says so, sorts the rows
// again. Sends no notification of its own.

#include "commands/Command.h"

class TBDSVSetSortOptionsCmd : public Command {
public:
    explicit TBDSVSetSortOptionsCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
