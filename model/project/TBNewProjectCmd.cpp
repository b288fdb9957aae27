/*
 * Hands the provider name from the command's string data to the project manager and publishes the
 * project it makes through the item list. Any failure is thrown as a TBError to the one catch in
 * Do, which reports it.
 */
#include "TBNewProjectCmd.h"

#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/IStringData.h"

REGISTER_IMPLEMENTATION(TBNewProjectCmd, kTBNewProjectBossCmdImpl)

TBNewProjectCmd::TBNewProjectCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kAutoUndo);
}

PMString TBNewProjectCmd::CreateName()
{
    return PMString("0x53500kTBNewProjectDialogTitleKey");
}

void TBNewProjectCmd::Do()
{
    try {
        InterfacePtr<IStringData> provider(this, IID_ISTRINGDATA);
        if (!provider) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager = TBProjectCmdUtils::QueryManager();
        UIDRef project;
        PMString message;
        TBProjectCmdUtils::ThrowIfFailed(manager->DoCommandNewProject(provider->Get(), project, message), message);
        // Reached only when the manager succeeded, so the list is not changed for a failed
        // project.
        SetItemList(UIDList(project));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (const TBError& failure) {
        TBProjectCmdUtils::Report(failure);
    }
}
