#pragma once
// A setting of section "Tabrova" changed in the session's workspace and read again by the
// user interface, as a new start would read it.

#include "ITBPreferenceManager.h"
#include "TBID.h"
#include "TBUISettings.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

inline void SetTabrovaSetting(const char* key, const char* value)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    if (!settings) return;
    settings->SetKeyValue(PMString(key, PMString::kDontTranslateDuringCall),
                          PMString(value, PMString::kDontTranslateDuringCall),
                          PMString("Tabrova", PMString::kDontTranslateDuringCall), kFalse);
    TBUISettings::Read();
}
