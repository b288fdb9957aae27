#pragma once
// Leaves the selection to one panel table: the table controllers of every other view in
// the same database lose their row and column selections. Selections are panel state,
// never journaled, so the command joins the step before it instead of making an empty one.

#include "commands/Command.h"

class TBFinaliseSelectionCmd : public Command {
public:
    explicit TBFinaliseSelectionCmd(IPMUnknown* boss);

protected:
    void Do() override;
    // The workspace hears that a panel's selection is final (the record panel follows it).
    void DoNotify() override;
};
