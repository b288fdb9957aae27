#pragma once
// The command registered for setting a table's population data. The data that counts lives
// in the table's script label, written by ITBTablePopulationData::Assign; the command only
// checks that its target table and the command itself carry the population data and says
// so through the global error code. It changes nothing, so undo has nothing to restore.

#include "commands/Command.h"

class TBSetTablePopulationDataCmd : public Command {
public:
    explicit TBSetTablePopulationDataCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override {}
};
