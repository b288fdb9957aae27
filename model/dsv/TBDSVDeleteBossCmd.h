#pragma once
// Takes the view in its item list out of the workspace's view list and deletes it; the view
// list's observers hear of it while the view still exists.

#include "commands/Command.h"

class TBDSVDeleteBossCmd : public Command {
public:
    explicit TBDSVDeleteBossCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
