#pragma once
// The session of the execution context: the application, the workspace and its
// database, the active context. The session boss also carries the service registry,
// the idle-task manager and a subject. The operations under "host side" are for the
// host program: the plug-ins only read.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

#include <filesystem>

class IActiveContext;
class IApplication;
class IDataBase;
class IWorkspace;

class ISession : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISESSION;

    virtual IApplication* QueryApplication() const = 0;
    // The workspace (one reference), or null before a workspace is open.
    virtual IWorkspace* QueryWorkspace() const = 0;
    virtual IDataBase* GetWorkspaceDataBase() const = 0;
    virtual IActiveContext* GetActiveContext() const = 0;

    // Host side. Reads the workspace database from `file`, or makes a new workspace when
    // the file does not exist yet; a file that cannot be read leaves no workspace and
    // answers its error. An open workspace is closed first, unsaved.
    virtual ErrorCode OpenWorkspace(const std::filesystem::path& file) = 0;
    // Writes the workspace to the file it was opened from (its folder made when missing).
    virtual ErrorCode SaveWorkspace() = 0;
    virtual void CloseWorkspace() = 0;
    virtual std::filesystem::path GetWorkspaceFile() const = 0;
};

// The session of the execution context, or null outside a session (borrowed).
ISession* GetExecutionContextSession();

// Interface `iid` of the session workspace (one reference), or null.
IPMUnknown* QuerySessionPreferences(PMIID iid);
template <class I>
I* QuerySessionPreferences()
{
    return static_cast<I*>(QuerySessionPreferences(I::kDefaultIID));
}
