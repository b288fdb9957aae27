#pragma once
// Projects made in memory for tests: an object of the project boss (or of a provider's
// class) in the session workspace, named, registered with the project manager and marked
// loaded, as a project the user created and synchronised would be.

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBProject.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <string>

// The registered project of that name (case ignored), or a new one of `projectClass`;
// UIDRef::gNull without a workspace.
inline UIDRef OpenTestProject(const PMString& name, ClassID projectClass = kTBProjectBoss)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session ? session->GetWorkspaceDataBase() : nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!db || !manager) return UIDRef::gNull;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
        if (project && project->GetProjectName().IsEqual(name, false)) return manager->GetProjectByIndex(i);
    }
    const UIDRef ref(db, db->NewUID(projectClass));
    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    auto* made = dynamic_cast<TBProject*>(project.get());
    if (!made) return UIDRef::gNull;
    made->SetProjectName(name);
    made->SetLoadState(3);
    manager->Append(ref);
    return ref;
}

// The registered project of that name (one reference), or nil.
inline ITBProject* QueryTestProject(const PMString& name)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

// A view of the project of that name, entered in the workspace's view list as the new-view
// command enters it, with no columns yet; UIDRef::gNull without a workspace.
inline UIDRef NewTestView(const PMString& projectName)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session ? session->GetWorkspaceDataBase() : nullptr;
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!db || !views) return UIDRef::gNull;
    const UIDRef view(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVData>(view, IID_ITBDSVDATA)->SetProjectName(projectName);
    views->Append(view.GetUID());
    return view;
}

// Takes the view out of the workspace's view list and deletes it, as closing its panel does.
inline void DeleteTestView(const UIDRef& view)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (views) views->Delete(view.GetUID());
}

// A snapshot as a whole save writes it in the column form (version 8: version 7's bytes, then
// zeros up to a multiple of eight bytes and the commit field) in the column form of the earlier
// build (version 7). Its columns must end with a byte that is not 0 (the byte count of the last
// column's texts).
inline std::string SnapshotColumnFormOf(const std::string& snapshot)
{
    if (snapshot.size() < 13) return snapshot;
    size_t end = snapshot.size() - 8;
    while (end > 0 && snapshot.size() - 8 - end < 7 && snapshot[end - 1] == '\0') --end;
    std::string columns = snapshot.substr(0, end);
    columns[4] = '\7';
    return columns;
}
