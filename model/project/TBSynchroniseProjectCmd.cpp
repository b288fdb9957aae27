/*
 * Runs a project's synchronisation as a command: Do gets the project from QueryProject, its
 * high-level interface from that same object, and both settings from the command's own data
 * interfaces, which must be filled beforehand.
 */
#include "TBSynchroniseProjectCmd.h"

#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBSynchroniseProjectCmd, kTBSynchroniseProjectCmdImpl)

TBSynchroniseProjectCmd::TBSynchroniseProjectCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kNotUndoable);
}

ITBProject* TBSynchroniseProjectCmd::QueryProject() const
{
    const UIDRef ref = TBProjectCmdUtils::FirstLiveItem(GetItemList());
    // With no live item the reference has no database; the nil returned here becomes kFailure in
    // Do.
    if (!ref.GetDataBase()) return nullptr;
    // forget hands the reference to the caller, who must release it; Do's InterfacePtr does so.
    return InterfacePtr<ITBProject>(ref, IID_ITBPROJECT).forget();
}

void TBSynchroniseProjectCmd::Do()
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<IBoolData> report(this, IID_IBOOLDATA);
    InterfacePtr<IIntData> kind(this, IID_IINTDATA);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Checked before anything runs, so a missing interface leaves the project unsynchronised and
    // the manager untold.
    if (!project || !highLevel || !report || !kind || !manager) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    PMString error;
    const ErrorCode result = highLevel->DoCommandSynchronizeWithDataSource(
        error, static_cast<ITBProject::eSynchronizeType>(kind->Get()), report->Get());
    // Told before the error code is set, so the code left standing is the synchronisation's.
    manager->ProjectChange(project, kTBSynchroniseProjectCmdBoss);
    if (result != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(result, &error);
    else
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
