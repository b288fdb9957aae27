#pragma once
// Gives records of one project a new library status (their whole product state flag word)
// and saves the project. Parameters on the command: the records (ITBRecordList), the status
// (IIntData, used as int16) and the project as the item list's first UIDRef.
//
// The flags live in memory, not in a database: an invalidation cookie makes them follow undo
// and redo. A failed save fails the command with the save's error and leaves the flags as
// they were.

#include "commands/Command.h"

class TBSetRecordsLibraryStatusCmd : public Command {
public:
    explicit TBSetRecordsLibraryStatusCmd(IPMUnknown* boss);

    bool16 LowMemIsOK() const override { return kFalse; }

protected:
    void Do() override;
    void DoNotify() override {}
};
