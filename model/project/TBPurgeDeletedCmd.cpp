/*
 * Runs the purge in Do through the project's high-level interface and reports through the global
 * error code alone. The first live item of the item list names the project; a missing project or
 * high-level interface ends the command with kFailure before the purge is started.
 */
#include "TBPurgeDeletedCmd.h"

#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBPurgeDeletedCmd, kTBPurgeDeletedCmdImpl)

TBPurgeDeletedCmd::TBPurgeDeletedCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kNotUndoable);
}

void TBPurgeDeletedCmd::Do()
{
    const UIDRef ref = TBProjectCmdUtils::FirstLiveItem(GetItemList());
    InterfacePtr<ITBProject> project(ref.GetDataBase() ? InterfacePtr<ITBProject>(ref, IID_ITBPROJECT).forget() : nullptr);
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!project || !highLevel) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    PMString error;
    bool16 purged = kFalse;
    const ErrorCode result = highLevel->DoCommandPurgeDeleted(error, purged);
    // Tested apart from result: a call that sets purged and still fails is announced too, and its
    // own error code is set afterwards.
    if (purged) {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        manager->ProjectChange(project, kTBPurgeDeletedCmdBoss);
    }
    if (result != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(result, &error);
    else
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
