// The register of the session's projects: every project opened or created in the session,
// found by name (case ignored, loaded on demand) through a name cache.

#include "TBProjectManager.h"

#include "ITBCommands.h"
#include "ITBDSVData.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "TBID.h"
#include "TBProject.h"
#include "base/IPMStream.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

PMString LowerCase(const PMString& name)
{
    PMString key(name);
    key.ToLower();
    return key;
}

// Processes the command without showing the user anything and without leaving an error
// for the user's next command: lookups fail silently.
ErrorCode ProcessSilently(ICommand* command)
{
    Utils<ITBCommands> commands;
    if (!commands || !command) return kFailure;
    const bool16 showing = CAlert::GetShowAlerts();
    CAlert::SetShowAlerts(kFalse);
    const ErrorCode result = commands->ProcessCommand(command, kFalse, nullptr);
    CAlert::SetShowAlerts(showing);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBProjectManager, kTBProjectManagerImpl)

TBProjectManager::TBProjectManager(IPMUnknown* boss) : CPMUnknown<ITBProjectManager>(boss) {}

TBProjectManager::~TBProjectManager()
{
    FlushProjectCache();
}

void TBProjectManager::ReadWrite(IPMStream* stream, ImplementationID)
{
    // A count, then each registered project's UID.
    int32 count = CountProjects();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        FlushProjectCache();
        fProjects.clear();
        if (count < 0) count = 0;
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            UID uid = kInvalidUID;
            stream->XferReference(uid);
            fProjects.push_back(uid);
        }
        return;
    }
    for (UID uid : fProjects) stream->XferReference(uid);
}

IDataBase* TBProjectManager::GetDataBase() const
{
    ISession* session = GetExecutionContextSession();
    return session ? session->GetWorkspaceDataBase() : nullptr;
}

bool TBProjectManager::IsProjectClass(ClassID cls)
{
    for (ClassID at = cls; at != kInvalidClass; at = ObjectModel::Get().GetParentClass(at))
        if (at == kTBProjectBoss) return true;
    return false;
}

void TBProjectManager::FlushProjectCache() const
{
    auto cache = std::move(fNameCache);
    fNameCache.clear();
    for (auto& [unused, project] : cache) project->Release();
}

void TBProjectManager::Append(const UIDRef& project)
{
    const UID uid = project.GetUID();
    if (uid == kInvalidUID || std::find(fProjects.begin(), fProjects.end(), uid) != fProjects.end()) return;
    PreDirty();
    fProjects.push_back(uid);
}

bool16 TBProjectManager::Remove(const UIDRef& project)
{
    FlushProjectCache();
    const auto found = std::find(fProjects.begin(), fProjects.end(), project.GetUID());
    if (found != fProjects.end()) {
        PreDirty();
        fProjects.erase(found);
    }
    return kTrue;
}

UIDRef TBProjectManager::GetProjectByIndex(int32 index) const
{
    IDataBase* db = GetDataBase();
    if (!db || index < 0 || index >= CountProjects()) return UIDRef(nullptr, kInvalidUID);
    return UIDRef(db, fProjects[static_cast<size_t>(index)]);
}

bool TBProjectManager::LoadProjectIfNeeded(ITBProject* project) const
{
    auto* loaded = dynamic_cast<TBProject*>(project);
    if (!loaded) return true;
    const int32 state = loaded->GetLoadState();
    if (state == 3 || state == 1 || state == 4) return true;
    Utils<ITBCommands> commands;
    if (!commands) return false;
    UIDRef ref = ::GetUIDRef(project);
    InterfacePtr<ICommand> load(commands->QueryTBLoadProjectCmd(ref));
    return load && ProcessSilently(load) == kSuccess;
}

ITBProject* TBProjectManager::QueryProjectByName(const PMString& name, int16 openIfNeeded) const
{
    const PMString key = LowerCase(name);
    const auto cached = fNameCache.find(key);
    if (cached != fNameCache.end()) {
        if (LoadProjectIfNeeded(cached->second)) {
            cached->second->AddRef();
            return cached->second;
        }
        cached->second->Release();
        fNameCache.erase(cached);
    }

    IDataBase* db = GetDataBase();
    if (!db) return nullptr;
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (!project || !project->GetProjectName().IsEqual(name, false)) continue;
        if (!LoadProjectIfNeeded(project)) return nullptr;
        project->AddRef();
        fNameCache[key] = project.get();
        return project.forget();
    }

    if (openIfNeeded != 1) return nullptr;
    Utils<ITBCommands> commands;
    if (!commands) return nullptr;
    InterfacePtr<ICommand> open(commands->QueryTBLoadProjectCmd(name, 0));
    if (!open || ProcessSilently(open) != kSuccess) return nullptr;
    const UIDList& items = open->GetItemListReference();
    if (items.IsEmpty()) return nullptr;
    InterfacePtr<ITBProject> project(items.GetRef(0), IID_ITBPROJECT);
    if (!project) return nullptr;
    project->AddRef();
    fNameCache[key] = project.get();
    // A change a lookup makes is told like the command's own: the project is open now.
    return project.forget();
}

ITBProject* TBProjectManager::QueryProjectByFieldDefinition(ITBFieldDefinition* definition) const
{
    IDataBase* db = GetDataBase();
    if (!db || !definition) return nullptr;
    for (UID uid : fProjects) {
        InterfacePtr<ITBFieldDefinitionList> list(db, uid, IID_ITBFIELDDEFINITIONLIST);
        if (!list || list->IndexOf(definition) < 0) continue;
        InterfacePtr<ITBProject> project(list, IID_ITBPROJECT);
        if (project) return project.forget();
    }
    return nullptr;
}

bool TBProjectManager::IsShownByAView(const ITBProject* project) const
{
    IDataBase* db = GetDataBase();
    if (!db || !project) return false;
    for (UID uid : db->GetUIDs()) {
        if (db->GetClass(uid) != kTBDSVBoss) continue;
        InterfacePtr<ITBDSVData> view(db, uid, IID_ITBDSVDATA);
        if (!view) continue;
        for (UID registered : fProjects) {
            InterfacePtr<ITBProject> shown(db, registered, IID_ITBPROJECT);
            if (shown.get() == project && shown->GetProjectName().IsEqual(view->GetProjectName(), false))
                return true;
        }
    }
    return false;
}

int32 TBProjectManager::RemoveUnusedProjects()
{
    if (fUnusedProjectsRemoved) return 1;
    IDataBase* db = GetDataBase();
    if (!db) return 2;
    fUnusedProjectsRemoved = true;
    const std::vector<UID> registered = fProjects;
    for (UID uid : registered) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (!project || IsShownByAView(project)) continue;
        project.reset();
        // A project that stays open harms nothing: the next one is closed all the same.
        CloseProject(UIDRef(db, uid));
    }
    return kSuccess;
}
