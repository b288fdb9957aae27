/*
 * Copies an integer from the command boss into the IIntData of the view it targets, as a regular
 * undoable step, and then announces the change on the workspace's subject.
 */
#include "TBDSVSetLockCmd.h"

#include "TBDSVCommandUtils.h"
#include "TBID.h"

#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBDSVSetLockCmd, kTBDSVSetLockCmdImpl)

TBDSVSetLockCmd::TBDSVSetLockCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

// Never sets an error code: a view without a lock flag stays as it is.
void TBDSVSetLockCmd::Do()
{
    InterfacePtr<IIntData> lock(TBDSVCommandUtils::QueryViewPart<IIntData>(this));
    InterfacePtr<IIntData> value(this, IID_IINTDATA);
    if (lock && value) lock->Set(value->Get());
}

void TBDSVSetLockCmd::DoNotify()
{
    // The message goes out on the workspace, not on the view, so an observer has to attach there.
    // Without a session or a workspace nothing is sent.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{kTBDSVSetLockCmdBoss.Get()}, IID_IINTDATA, this);
}
