#pragma once
// Work that must go with a page item when it is deleted. Plug-ins add this interface to
// page item classes; the delete command (kDeleteCmdBoss) asks every item it deletes (the
// listed items and everything inside them, in walk order) before anything is removed.
// Pre-delete commands are processed right then, post-delete commands once the items are
// gone; both inside the delete's Do, so they join its undo step. A failing clean-up
// command fails the delete, which then changes nothing.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;
class IScrapItem;

class IDeleteCleanup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDELETECLEANUP;

    // One reference for the caller, or null for nothing to do. `scrapItem` is the copy the
    // delete keeps for the clipboard, when there is one (the stand-in keeps none: null).
    virtual ICommand* GetPreDeleteCommand(ICommand* deleteCmd, IScrapItem* scrapItem) = 0;
    virtual ICommand* GetPostDeleteCommand(ICommand* deleteCmd) = 0;
};
