// The session (kSessionImpl): owns the application boss and the workspace database.

#include "session/ISession.h"

#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/IWorkspace.h"

#include <memory>
#include <system_error>

// The application is created with the session and kept until its end, while workspaces can be
// opened and closed in between. The database and its path are set together in OpenWorkspace and
// cleared together in CloseWorkspace.
class Session : public CPMUnknown<ISession> {
public:
    explicit Session(IPMUnknown* boss);
    ~Session() override;

    IApplication* QueryApplication() const override;
    IWorkspace* QueryWorkspace() const override;
    IDataBase* GetWorkspaceDataBase() const override { return fWorkspace.get(); }
    IActiveContext* GetActiveContext() const override;

    ErrorCode OpenWorkspace(const std::filesystem::path& file) override;
    ErrorCode SaveWorkspace() override;
    void CloseWorkspace() override;
    std::filesystem::path GetWorkspaceFile() const override { return fWorkspaceFile; }

private:
    static std::unique_ptr<IDataBase> NewWorkspace();

    // Null if the object could not be created, so each use tests it first.
    IApplication* fApplication;  // one reference
    std::unique_ptr<IDataBase> fWorkspace;
    std::filesystem::path fWorkspaceFile;
};

REGISTER_HOST_IMPLEMENTATION(Session, kSessionImpl)

Session::Session(IPMUnknown* boss)
    : CPMUnknown<ISession>(boss), fApplication(static_cast<IApplication*>(CreateObject(kAppBoss, IID_IAPPLICATION)))
{
}

Session::~Session()
{
    // Closed explicitly so that the database goes before the application is released; left to the
    // member's own destructor, it would go afterwards.
    CloseWorkspace();
    if (fApplication) fApplication->Release();
}

IApplication* Session::QueryApplication() const
{
    // The caller gets a reference of its own and has to release it.
    if (fApplication) fApplication->AddRef();
    return fApplication;
}

IWorkspace* Session::QueryWorkspace() const
{
    if (!fWorkspace || !fWorkspace->GetRootUID().IsValid()) return nullptr;
    return static_cast<IWorkspace*>(fWorkspace->Instantiate(fWorkspace->GetRootUID(), IID_IWORKSPACE));
}

IActiveContext* Session::GetActiveContext() const
{
    // The context is an interface of this same boss: borrowing it needs no reference.
    IActiveContext* context = static_cast<IActiveContext*>(QueryInterface(IID_IACTIVECONTEXT));
    // Gives back the reference that QueryInterface added. The caller must not release the pointer,
    // nor keep it longer than the session's boss lives.
    if (context) context->Release();
    return context;
}

std::unique_ptr<IDataBase> Session::NewWorkspace()
{
    std::unique_ptr<IDataBase> db = DataBaseFactory::CreateDataBase("Workspace");
    const UID root = db->NewUID(kWorkspaceBoss);
    // The root is what QueryWorkspace instantiates and what OpenWorkspace checks by class, so a
    // database without one is given up.
    if (!root.IsValid()) return nullptr;
    db->SetRootUID(root);
    return db;
}

ErrorCode Session::OpenWorkspace(const std::filesystem::path& file)
{
    // The old workspace is closed before the new file is looked at, so a failed open leaves no
    // workspace at all. SaveWorkspace is not called on the way; a caller who wants the old
    // contents saved calls it first.
    CloseWorkspace();
    std::error_code ec;
    // A missing file is no error: a new workspace is made and the path is remembered for
    // SaveWorkspace.
    if (!std::filesystem::exists(file, ec)) {
        fWorkspace = NewWorkspace();
        if (!fWorkspace) return kFailure;
        fWorkspaceFile = file;
        return kSuccess;
    }
    ErrorCode error = kSuccess;
    std::unique_ptr<IDataBase> db = DataBaseFactory::OpenDataBase(file, &error);
    // Falls back to kFailure so that a missing database is never reported as success.
    if (!db) return error != kSuccess ? error : kFailure;
    // Some other database under the workspace's name is not taken for the workspace.
    if (db->GetClass(db->GetRootUID()) != kWorkspaceBoss) return kFailure;
    fWorkspace = std::move(db);
    fWorkspaceFile = file;
    return kSuccess;
}

ErrorCode Session::SaveWorkspace()
{
    if (!fWorkspace || fWorkspaceFile.empty()) return kFailure;
    std::error_code ec;
    // A bare file name has no parent path and skips this step. The error code is tested and not
    // the return value, because create_directories also returns false when the directory already
    // exists.
    if (fWorkspaceFile.has_parent_path()) std::filesystem::create_directories(fWorkspaceFile.parent_path(), ec);
    if (ec) return kFailure;
    // A workspace without a file, or with a different one, goes through SaveAs, which is given the
    // remembered path.
    if (fWorkspace->HasFile() && fWorkspace->GetFile() == fWorkspaceFile) return fWorkspace->Save();
    return fWorkspace->SaveAs(fWorkspaceFile);
}

void Session::CloseWorkspace()
{
    fWorkspace.reset();
    fWorkspaceFile.clear();
}
