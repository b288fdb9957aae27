#pragma once
// Makes a view of the project in its item list, in the workspace database, with one column
// per field of the project, enters it in the workspace's view list and leaves it as the
// item list; the view list's observers hear of it.

#include "commands/Command.h"

class TBDSVNewBossCmd : public Command {
public:
    explicit TBDSVNewBossCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
};
