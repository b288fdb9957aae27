#pragma once
// Purges the records of the project of its item list that the last synchronisation marked
// deleted, and announces the purge; the outcome is the global error code.

#include "commands/Command.h"

class TBPurgeDeletedCmd : public Command {
public:
    explicit TBPurgeDeletedCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override {}
    bool16 LowMemIsOK() const override { return kFalse; }
};
