/*
 * Completes a project through the manager's CreateProject_Done, for two command bosses that share
 * this implementation. Do checks its parameters first and throws TBError for what is missing; the
 * catch turns that, or a failed creation, into a report. Only the first item of the list is used.
 */
#include "TBSaveProjectCmd.h"

#include "ITBProject.h"
#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "base/PMString.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"

REGISTER_IMPLEMENTATION(TBSaveProjectCmd, kTBSaveProjectCmdImpl)

TBSaveProjectCmd::TBSaveProjectCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
    SetTarget(kSessionWorkspaceTarget);
}

void TBSaveProjectCmd::Do()
{
    try {
        InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
        InterfacePtr<IBoolData> noKeys(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        if (!name || !noKeys || items.IsEmpty()) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProject> project(items.GetRef(0), IID_ITBPROJECT);
        if (!project) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager = TBProjectCmdUtils::QueryManager();
        const bool storageOnly = ::GetClass(this) == kTBCreateProjectStorageCmdBoss;
        // The flag is not consulted for storage alone, though its interface must still be present
        // to pass the test above.
        const int16 allowNoKeys = storageOnly ? kTrue : noKeys->Get();
        const int16 synchronise = storageOnly ? kFalse : kTrue;
        PMString message;
        TBProjectCmdUtils::ThrowIfFailed(
            manager->CreateProject_Done(items.GetRef(0), name->Get(), allowNoKeys, message, synchronise), message);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (const TBError& failure) {
        TBProjectCmdUtils::Report(failure);
    }
}

void TBSaveProjectCmd::DoNotify()
{
    // Both commands announce themselves under this one ID.
    TBProjectCmdUtils::Broadcast(kTBSaveProjectCmdBoss, this);
}
