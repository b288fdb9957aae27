/*
 * Has the project manager close one project as an undoable command, and turns a TBError raised on
 * the way into a report instead of letting it leave Do.
 */
#include "TBCloseProjectCmd.h"

#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCloseProjectCmd, kTBCloseProjectCmdImpl)

TBCloseProjectCmd::TBCloseProjectCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
    SetTarget(kSessionWorkspaceTarget);
}

void TBCloseProjectCmd::Do()
{
    try {
        const UIDList& items = GetItemListReference();
        // Checked before GetRef(0), which needs a first item; further items in the list are
        // ignored.
        if (items.IsEmpty()) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager = TBProjectCmdUtils::QueryManager();
        PMString message;
        TBProjectCmdUtils::ThrowIfFailed(manager->DoCommandCloseProject(items.GetRef(0), message), message);
        // Reached only when no step above threw.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (const TBError& failure) {
        TBProjectCmdUtils::Report(failure);
    }
}
