#pragma once
// The commands that change placed counts: each entry of the command's ITBPlacedCountCmdData
// tells its field to count one placement more (TBIncrementPlacedCountCmd) or one less
// (TBDecrementPlacedCountCmd). The counts live in the records in memory, not in a database,
// so each change is also handed to the placed-count invalidation handler of the item
// list's database: its cookie makes the counts follow undo and redo. Neither command forms
// an undo step of its own; both join the step that processes them.

#include "commands/Command.h"

class TBPlacedCountCmd : public Command {
public:
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    TBPlacedCountCmd(IPMUnknown* boss, int16 increment);
    void Do() override;
    void DoNotify() override;

private:
    int16 fIncrement;
};

class TBIncrementPlacedCountCmd : public TBPlacedCountCmd {
public:
    explicit TBIncrementPlacedCountCmd(IPMUnknown* boss) : TBPlacedCountCmd(boss, 1) {}

protected:
    PMString CreateName() override { return PMString(); }
};

class TBDecrementPlacedCountCmd : public TBPlacedCountCmd {
public:
    explicit TBDecrementPlacedCountCmd(IPMUnknown* boss) : TBPlacedCountCmd(boss, 0) {}
};
