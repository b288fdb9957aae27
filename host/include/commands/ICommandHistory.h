#pragma once
// The command history as the session offers it: the undo history of each document (or
// any database) named by a reference to one of its objects, usually its root.

#include "base/UID.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommandHistory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDHISTORY;

    // Forgets every undo and redo step of the database of `document`.
    virtual void DiscardHistory(const UIDRef& document) = 0;
    virtual int32 CountUndoSteps(const UIDRef& document) const = 0;
    // Undoes the newest `count` steps; kFailure when fewer could be undone.
    virtual ErrorCode Undo(const UIDRef& document, int32 count = 1) = 0;
    virtual ErrorCode Redo(const UIDRef& document, int32 count = 1) = 0;
};
