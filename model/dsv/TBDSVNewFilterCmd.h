#pragma once
// Adds a copy of the filter it carries to the named filters of the view in its item
// list, as a new filter object in the view's database. Refuses a name the list holds and
// a list that is full. Undo is the host's: the list and the new object are journaled.

#include "commands/Command.h"

class TBDSVNewFilterCmd : public Command {
public:
    explicit TBDSVNewFilterCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override;
};
