#pragma once
// Follows up rows inserted into a table: every cell of the new rows takes the column options
// of its column, so that rows a user adds to a placed table carry the options of the rows
// around them. Its data: the table as its item list, the inserted rows as the reference row and
// their count (ITwoIntData), whether they went before (0) or after (1) it (IIntData), and their
// height (IRealNumberData, not read). Undone with the host's database undo. Failure shows only
// in the global error code.

#include "commands/Command.h"

class TBPostInsertRowsCmd : public Command {
public:
    explicit TBPostInsertRowsCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override {}

private:
    bool CopyColumnOptionsToNewRows();
};
