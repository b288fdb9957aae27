/*
 * Passes the name and flag held on the command's boss to the project manager, then turns the
 * outcome into the item list and the global error code. Failures, returned or thrown as TBError,
 * end in TBProjectCmdUtils::Report, and DoNotify broadcasts under this command's boss class.
 */
#include "TBLoadProjectBossCmd.h"

#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"

REGISTER_IMPLEMENTATION(TBLoadProjectBossCmd, kTBLoadProjectBossCmdImpl)

TBLoadProjectBossCmd::TBLoadProjectBossCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
    SetTarget(kSessionWorkspaceTarget);
}

void TBLoadProjectBossCmd::Do()
{
    try {
        InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
        InterfacePtr<IBoolData> configurationOnly(this, IID_IBOOLDATA);
        // Both data interfaces have to be on the boss; lacking either, the catch below reports the
        // error.
        if (!name || !configurationOnly) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager = TBProjectCmdUtils::QueryManager();
        UIDRef project;
        PMString message;
        // A project not found yet is reported without an exception, as the manager tells it.
        const ErrorCode opened = manager->DoCommandOpenProject(name->Get(), configurationOnly->Get(), project, message);
        if (opened != kSuccess) {
            TBProjectCmdUtils::Report(TBError(opened, message, kTrue));
            return;
        }
        // Set only after a successful open, so a failure leaves the item list as it was.
        SetItemList(UIDList(project));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (const TBError& failure) {
        TBProjectCmdUtils::Report(failure);
    }
}

void TBLoadProjectBossCmd::DoNotify()
{
    TBProjectCmdUtils::Broadcast(kTBLoadProjectBossCmdBoss, this);
}
