/*
 * Keeps the one current session, hands it to the rest of the host, and declares the boss classes
 * it is built from. CreateSession stores the new session in a function-local pointer,
 * GetExecutionContextSession reads it, and EndSession winds the session down and empties the
 * pointer. The class table is offered to AddHostResources as a function during static
 * initialisation.
 */
#include "session/SessionSetup.h"

#include "base/FileUtils.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/IIdleTaskMgr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "session/IdlePump.h"
#include "session/LazyNotifier.h"
#include "session/StartupShutdown.h"

namespace {

// Returned by reference so that CreateSession and EndSession can assign through it; null means
// there is no session.
ISession*& CurrentSession()
{
    static ISession* session = nullptr;  // one reference
    return session;
}

// Initialised for the sake of the call; the bool itself is not read.
[[maybe_unused]] const bool gResourcesAdded = AddHostResources(&SessionSetup::GetResources);

}  // namespace

ISession* GetExecutionContextSession()
{
    return CurrentSession();
}

// Null when there is no session, when it has no workspace, or when the workspace gives nothing for
// `iid`.
IPMUnknown* QuerySessionPreferences(PMIID iid)
{
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace ? workspace->QueryInterface(iid) : nullptr;
}

namespace SessionSetup {

const PlugInResources& GetResources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "Host session",
        {
            ClassDeclaration{kSessionBoss,
                             kInvalidClass,
                             {{IID_ISESSION, kSessionImpl},
                              {IID_ISUBJECT, kCSubjectImpl},
                              {IID_IIDLETASKMGR, kIdleTaskMgrImpl},
                              {IID_IACTIVECONTEXT, kActiveContextImpl},
                              {IID_ISESSIONENVIRONMENT, kSessionEnvironmentImpl},
                              {IID_IK2SERVICEREGISTRY, kServiceRegistryImpl}}},
            ClassDeclaration{
                kAppBoss, kInvalidClass, {{IID_IAPPLICATION, kApplicationImpl}, {IID_ISUBJECT, kCSubjectImpl}}},
            ClassDeclaration{kWorkspaceBoss,
                             kInvalidClass,
                             {{IID_IWORKSPACE, kWorkspaceImpl},
                              {IID_ISUBJECT, kCSubjectImpl},
                              {IID_IWORKSPACEUIFLAG, kWorkspaceUIFlagImpl}}},
        },
        {},
        {},
        {},
    };
    return resources;
}

std::filesystem::path GetDefaultWorkspaceFile()
{
    IDFile folder;
    // An empty path tells the caller that there is no preferences folder.
    if (!FileUtils::GetUserPreferencesFolder(folder)) return {};
    return folder.GetPath() / "Workspace.tzdb";
}

ISession* CreateSession()
{
    // The pointer holds a single reference, so the old session has to end before it is
    // overwritten.
    EndSession();
    ISession* session = static_cast<ISession*>(CreateObject(kSessionBoss, IID_ISESSION));
    CurrentSession() = session;
    return session;
}

void EndSession()
{
    ISession* session = CurrentSession();
    if (!session) return;
    // Drops the running services without calling their Shutdown; RunShutdown has to come earlier
    // for that.
    StartupShutdown::Reset();
    IdlePump::DiscardPosts();
    LazyNotifier::Clear();
    if (InterfacePtr<IIdleTaskMgr> tasks{session, IID_IIDLETASKMGR}) tasks->RemoveAllTasks();
    session->CloseWorkspace();
    // No longer current while it goes: code run by its end finds no session.
    CurrentSession() = nullptr;
    session->Release();
}

}  // namespace SessionSetup
