#pragma once
// Fills the view it names again from its project. It never fails: a view it cannot reach
// stays as it was.

#include "commands/Command.h"

class TBDSVPopulateCmd : public Command {
public:
    explicit TBDSVPopulateCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
