#include "TBSetPreferencesCmd.h"

#include "ITBPreferences.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

namespace {

IWorkspace* QueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

}  // namespace

REGISTER_IMPLEMENTATION(TBSetPreferencesCmd, kTBSetPreferencesCmdImpl)

TBSetPreferencesCmd::TBSetPreferencesCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetPreferencesCmd::Do()
{
    InterfacePtr<IWorkspace> workspace(QueryWorkspace());
    InterfacePtr<ITBPreferences> current(workspace, IID_ITBPREFERENCES);
    InterfacePtr<ITBPreferences> wanted(this, IID_ITBPREFERENCES);
    if (!current || !wanted) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    current->Clone(wanted);
}

void TBSetPreferencesCmd::DoNotify()
{
    InterfacePtr<IBoolData> notify(this, IID_IBOOLDATA);
    if (!notify || !notify->Get()) return;
    InterfacePtr<IWorkspace> workspace(QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (!subject) return;
    subject->ModelChange(kTBPreferencesChangedMessage, IID_ITBPREFERENCES, static_cast<ICommand*>(this));
}
