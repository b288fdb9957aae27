#pragma once
// The command manager of a database, on its root object: the undo-support switch and the
// database's undo history. Its interface ID is also the protocol on which the root's
// subject hears kBeforeDoMessage and kAfterDoMessage for every command aimed at it.

#include "base/PMString.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommandMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDMGR;

    // Switches journaling of the database on or off and answers the setting before.
    // While off, changes are applied but cannot be undone or aborted.
    virtual bool16 SetUndoSupport(bool16 on) = 0;
    virtual bool16 GetUndoSupport() const = 0;

    virtual bool16 CanUndo() const = 0;
    virtual bool16 CanRedo() const = 0;
    virtual ErrorCode Undo() = 0;
    virtual ErrorCode Redo() = 0;
    virtual PMString GetUndoStepName() const = 0;
    virtual PMString GetRedoStepName() const = 0;
    virtual void DiscardHistory() = 0;
};
