/*
 * The session workspace's database is itself the list of open projects: there is no table beside
 * it, and each query walks its UIDs and picks objects by class. A project is found by its name,
 * which OpenProject sets right after making the object.
 */
#include "TBOpenProjects.h"

#include "ITBDSVData.h"
#include "TBID.h"
#include "TBProject.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

namespace {

IDataBase* WorkspaceDataBase()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->GetWorkspaceDataBase() : nullptr;
}

}  // namespace

namespace TBOpenProjects {

bool IsProjectClass(ClassID cls)
{
    // One step up is compared, so a provider's class has to derive directly from kTBProjectBoss.
    return cls == kTBProjectBoss || ObjectModel::Get().GetParentClass(cls) == kTBProjectBoss;
}

ITBProject* QueryProjectByName(const PMString& name)
{
    IDataBase* db = WorkspaceDataBase();
    if (!db) return nullptr;
    for (UID uid : db->GetUIDs()) {
        if (!IsProjectClass(db->GetClass(uid))) continue;
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        // The first match in UID order wins. forget() passes the reference to the caller, who has
        // to release it.
        if (project && project->GetProjectName().IsEqual(name, false)) return project.forget();
    }
    return nullptr;
}

UIDRef OpenProject(const PMString& name, ClassID projectClass)
{
    IDataBase* db = WorkspaceDataBase();
    if (!db) return UIDRef::gNull;
    InterfacePtr<ITBProject> open(QueryProjectByName(name));
    // A project already open is returned whatever its class; `projectClass` matters only for a new
    // one.
    if (open) return ::GetUIDRef(open);
    const UID uid = db->NewUID(projectClass);
    InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
    auto* made = dynamic_cast<TBProject*>(project.get());
    if (!made) return UIDRef::gNull;
    made->SetProjectName(name);
    return UIDRef(db, uid);
}

UIDList GetOpenProjects()
{
    IDataBase* db = WorkspaceDataBase();
    // Made before the check, so that without a workspace the caller still gets a list, empty and
    // with no database.
    UIDList projects(db);
    if (!db) return projects;
    for (UID uid : db->GetUIDs()) {
        if (IsProjectClass(db->GetClass(uid))) projects.Append(uid);
    }
    return projects;
}

bool IsShownByAView(const ITBProject* project)
{
    IDataBase* db = WorkspaceDataBase();
    if (!db || !project) return false;
    for (UID uid : db->GetUIDs()) {
        if (db->GetClass(uid) != kTBDSVBoss) continue;
        InterfacePtr<ITBDSVData> view(db, uid, IID_ITBDSVDATA);
        if (!view) continue;
        InterfacePtr<ITBProject> shown(QueryProjectByName(view->GetProjectName()));
        // A view knows its project by name only, so the object found is compared, not the name: a
        // second project of the same name does not count as shown.
        if (shown.get() == project) return true;
    }
    return false;
}

}  // namespace TBOpenProjects
