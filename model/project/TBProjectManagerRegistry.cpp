// The register of the session's projects: every project opened or created in the session,
// found by name (case ignored, loaded on demand) through a name cache.

#include "TBProjectManager.h"

#include "ITBCommands.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "TBID.h"
#include "TBError.h"
#include "TBProject.h"
#include "TBRunMessages.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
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
#include <vector>

namespace {

// Works on a copy, so the caller's name keeps its case. FindCached searches with keys made here,
// so CacheProject has to be given such keys too: "Shop" and "SHOP" both become "shop" and share
// one entry.
PMString LowerCase(const PMString& name)
{
    PMString key(name);
    key.ToLower();
    return key;
}

// Processes the command without showing the user anything and without leaving an error
// for the user's next command: lookups fail silently. What the load noted though it went on
// (a damaged snapshot kept aside, values lost with it) is no failure and is told once the
// command is done: to a caller collecting notes, or else in an alert of its own.
ErrorCode ProcessSilently(ICommand* command)
{
    Utils<ITBCommands> commands;
    if (!commands || !command) return kFailure;
    std::vector<PMString> notes;
    ErrorCode result = kFailure;
    {
        // The collector lives only as long as this block. It has to be gone before the notes are
        // passed on below, because they are meant for a collector of the caller and not for this
        // one.
        TBRunMessages loaded;
        // The former setting is put back rather than a plain kTrue, so a call nested in one that
        // already hides alerts does not turn them on again. It is back before the notes are told,
        // which may need an alert.
        const bool16 showing = CAlert::GetShowAlerts();
        CAlert::SetShowAlerts(kFalse);
        result = commands->ProcessCommand(command, kFalse, nullptr);
        CAlert::SetShowAlerts(showing);
        notes = loaded.TakeEach();
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    for (const PMString& note : notes)
        if (!TBRunMessages::Note(note)) CAlert::WarningAlert(note);
    return result;
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBProjectManager, kTBProjectManagerImpl)

TBProjectManager::TBProjectManager(IPMUnknown* boss) : CPMUnknown<ITBProjectManager>(boss) {}

// The cache owns a reference to each project in it, and the map would not release them by itself.
TBProjectManager::~TBProjectManager()
{
    FlushProjectCache();
}

void TBProjectManager::ReadWrite(IPMStream* stream, ImplementationID)
{
    // A count, then each registered project's UID.
    int32 count = CountProjects();
    // The one call serves both directions: on writing it sends the count out, on reading it
    // replaces the count with the stored one.
    stream->XferInt32(count);
    if (stream->IsReading()) {
        // The cached projects were found through the old list, so they go together with it. A
        // negative stored count is then read as an empty list.
        FlushProjectCache();
        fProjects.clear();
        if (count < 0) count = 0;
        // The stream state is asked before each entry, so a count larger than the data behind it
        // stops the loop once the stream goes bad.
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

// Climbs from the class through its parents. The class itself counts, so kTBProjectBoss and
// whatever derives from it give true; reaching kInvalidClass means no ancestor matched.
bool TBProjectManager::IsProjectClass(ClassID cls)
{
    for (ClassID at = cls; at != kInvalidClass; at = ObjectModel::Get().GetParentClass(at))
        if (at == kTBProjectBoss) return true;
    return false;
}

// The entries are moved out before the first Release, so that a project destroyed by it finds the
// cache already empty should it come back here. A moved-from map has no promised content, hence
// the clear. The last-found iterator points into the old entries and is given up first.
void TBProjectManager::FlushProjectCache() const
{
    fLastFoundValid = false;
    auto cache = std::move(fNameCache);
    fNameCache.clear();
    for (auto& [unused, project] : cache) project->Release();
}

void TBProjectManager::CacheProject(const PMString& key, ITBProject* project) const
{
    // The lookup's own commands (the open of a stored data source) may have filled the key
    // meanwhile: overwritten, that entry's reference would never be let go.
    project->AddRef();
    // An existing entry stays in place and only its pointer is exchanged, so an iterator kept in
    // fLastFound remains valid. The new reference was taken above, before the old one is released:
    // when both are the same project, it cannot be destroyed in between.
    const auto [entry, added] = fNameCache.try_emplace(key, project);
    if (added) return;
    entry->second->Release();
    entry->second = project;
}

// Keeps the list free of invalid and repeated UIDs. PreDirty has to precede the change, for the
// database to know that the object's stored data is about to differ; a call that changes nothing
// leaves it undisturbed.
void TBProjectManager::Append(const UIDRef& project)
{
    const UID uid = project.GetUID();
    if (uid == kInvalidUID || std::find(fProjects.begin(), fProjects.end(), uid) != fProjects.end()) return;
    PreDirty();
    fProjects.push_back(uid);
}

// The whole cache is flushed, as its entries are keyed by name and not by UID. A project that is
// not registered is no failure: the result is kTrue in either case.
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

// An index outside 0 to count - 1, or a session without a workspace database, gives an invalid
// reference instead of an error.
UIDRef TBProjectManager::GetProjectByIndex(int32 index) const
{
    IDataBase* db = GetDataBase();
    if (!db || index < 0 || index >= CountProjects()) return UIDRef(nullptr, kInvalidUID);
    return UIDRef(db, fProjects[static_cast<size_t>(index)]);
}

// True means the caller may go on with the project. States 1, 3 and 4 pass without a command, as
// does an implementation other than TBProject; any other state runs the load command silently, and
// its failure gives false.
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

// Gives end() when the name is not cached, and a miss leaves the remembered entry alone. Adding to
// a std::map does not disturb its iterators, but erasing does: whoever removes entries must clear
// fLastFoundValid.
std::map<PMString, ITBProject*>::iterator TBProjectManager::FindCached(const PMString& name) const
{
    // The same name as last time, letter for letter, has the same key: it is not lower-cased
    // and looked up again.
    if (fLastFoundValid && name == fLastFoundName) return fLastFound;
    const auto found = fNameCache.find(LowerCase(name));
    if (found == fNameCache.end()) return found;
    fLastFoundName = name;
    fLastFound = found;
    fLastFoundValid = true;
    return found;
}

// Looks in the cache, then among the registered projects, and opens by name only when openIfNeeded
// is 1. The project returned carries a reference that the caller must release.
ITBProject* TBProjectManager::QueryProjectByName(const PMString& name, int16 openIfNeeded) const
{
    const auto cached = FindCached(name);
    if (cached != fNameCache.end()) {
        if (LoadProjectIfNeeded(cached->second)) {
            cached->second->AddRef();
            return cached->second;
        }
        cached->second->Release();
        fLastFoundValid = false;
        fNameCache.erase(cached);
    }
    const PMString key = LowerCase(name);

    IDataBase* db = GetDataBase();
    if (!db) return nullptr;
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (!project || !project->GetProjectName().IsEqual(name, false)) continue;
        // Both outcomes leave the loop, so it does not continue over a list that the load may have
        // changed. A registered project that cannot be loaded gives null, even with openIfNeeded
        // 1.
        if (!LoadProjectIfNeeded(project)) return nullptr;
        // The cache takes a reference of its own, while forget hands this function's reference to
        // the caller.
        CacheProject(key, project.get());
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
    CacheProject(key, project.get());
    // A change a lookup makes is told like the command's own: the project is open now.
    return project.forget();
}

// Unlike QueryProjectByName, this gives a registered project in whatever load state it is, without
// loading it, and neither reads nor fills the name cache.
ITBProject* TBProjectManager::QueryProjectConfigurationByName(const PMString& name) const
{
    IDataBase* db = GetDataBase();
    if (!db) return nullptr;
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (project && project->GetProjectName().IsEqual(name, false)) return project.forget();
    }
    Utils<ITBCommands> commands;
    if (!commands) return nullptr;
    InterfacePtr<ICommand> open(commands->QueryTBLoadProjectCmd(name, 1));
    if (!open || ProcessSilently(open) != kSuccess) return nullptr;
    const UIDList& items = open->GetItemListReference();
    if (items.IsEmpty()) return nullptr;
    InterfacePtr<ITBProject> project(items.GetRef(0), IID_ITBPROJECT);
    return project.forget();
}

// The definition list and the project are interfaces of the same object, so the project is queried
// from the list that holds the definition. No project is loaded for this.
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

// Compares without QueryProjectByName, so that asking does not load anything. A project counts
// only if it is registered, which the pointer comparison proves, and if a view carries its name,
// case ignored.
bool TBProjectManager::IsShownByAView(const ITBProject* project) const
{
    IDataBase* db = GetDataBase();
    // The manager sits on the workspace, beside the list of every view.
    InterfacePtr<ITBDSVBossList> views(this, IID_ITBDSVBOSSLIST);
    if (!db || !project || !views) return false;
    for (int32 i = 0; i < views->Length(); ++i) {
        InterfacePtr<ITBDSVData> view(views->GetByIndex(i), IID_ITBDSVDATA);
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
    InterfacePtr<ITBDSVBossList> views(this, IID_ITBDSVBOSSLIST);
    if (!db || !views) return 2;
    // Set only once the database and the view list are there: a call that returned 2 can be
    // repeated, while calls after this point return 1 and do nothing.
    fUnusedProjectsRemoved = true;
    // A copy, because closing projects may change fProjects while the last loop runs.
    std::vector<UID> unused = fProjects;
    for (int32 i = 0; i < views->Length(); ++i) {
        InterfacePtr<ITBDSVData> view(views->GetByIndex(i), IID_ITBDSVDATA);
        if (!view) break;
        InterfacePtr<ITBProject> shown(QueryProjectByName(view->GetProjectName(), 0));
        if (!shown) continue;
        const UID shownUID = ::GetUID(shown);
        unused.erase(std::remove(unused.begin(), unused.end(), shownUID), unused.end());
    }
    // A project that stays open harms nothing: the next one is closed all the same.
    for (UID uid : unused) CloseProject(UIDRef(db, uid));
    return kSuccess;
}

// Sets the project only on success. The lookup accepts states 1, 3 and 4 as they are, but here
// anything other than 3 goes through a load command, this time with its error text passed to the
// caller.
ErrorCode TBProjectManager::GetProject(const PMString& name, UIDRef& project, PMString& error)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ITBProject> found(QueryProjectByName(name, 0));
    if (found) {
        auto* loaded = dynamic_cast<TBProject*>(found.get());
        UIDRef ref = ::GetUIDRef(found);
        if (loaded && loaded->GetLoadState() == 3) {
            project = ref;
            return kSuccess;
        }
        if (!commands) return kFailure;
        InterfacePtr<ICommand> load(commands->QueryTBLoadProjectCmd(ref));
        if (!load) return kFailure;
        const ErrorCode result = commands->ProcessCommand(load, kFalse, &error);
        if (result != kSuccess) return result;
        project = ref;
        return kSuccess;
    }
    // Also reached when the lookup found a registered project but could not load it silently: the
    // command by name tries again and can report why.
    if (!commands) return kFailure;
    InterfacePtr<ICommand> open(commands->QueryTBLoadProjectCmd(name, 0));
    if (!open) return kFailure;
    const ErrorCode result = commands->ProcessCommand(open, kFalse, &error);
    if (result != kSuccess) return result;
    const UIDList& items = open->GetItemListReference();
    if (items.IsEmpty()) return kFailure;
    project = items.GetRef(0);
    return kSuccess;
}

// A registered project that loads settles it; otherwise the storage is tasted without reading the
// provider. A TBError from tasting counts as no project.
bool16 TBProjectManager::ProjectExists(const PMString& name) const
{
    InterfacePtr<ITBProject> found(QueryProjectByName(name, 0));
    if (found) return kTrue;
    PMString provider;
    bool16 isTemplate = kFalse;
    try {
        return TasteProject(name, kFalse, provider, isTemplate) == kSuccess ? kTrue : kFalse;
    } catch (const TBError&) {
        return kFalse;
    }
}

// Starts from an empty list and adds registered projects only; a sub-project that is merely stored
// does not appear.
void TBProjectManager::GetSubProjects(const PMString& parentName, UIDList& projects)
{
    IDataBase* db = GetDataBase();
    projects = UIDList(db);
    if (!db) return;
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (!project) continue;
        PMString parent, child;
        SplitName(project->GetProjectName(), parent, child);
        if (!child.IsEmpty() && !parent.IsEmpty() && parent == parentName) projects.Append(uid);
    }
}

bool16 TBProjectManager::IsSubProject(ITBProject* parent, ITBProject* candidate)
{
    if (!parent || !candidate) return kFalse;
    UIDList subProjects(GetDataBase());
    GetSubProjects(parent->GetProjectName(), subProjects);
    return subProjects.Location(::GetUID(candidate)) >= 0 ? kTrue : kFalse;
}

// Null for a project whose name has no sub-project part. The parent is not opened for this, so it
// must be registered already.
ITBProject* TBProjectManager::QueryParentProject(ITBProject* project)
{
    if (!project) return nullptr;
    PMString parent, child;
    SplitName(project->GetProjectName(), parent, child);
    if (child.IsEmpty()) return nullptr;
    return QueryProjectByName(parent, 0);
}

// Without tasting, the presence of the marker file decides. With tasting the marker plays no part,
// and a folder holding only a project file of the older generation counts as well.
bool TBProjectManager::IsStoredProject(const PMString& pathedName, bool16 taste, eFileSelector marker) const
{
    if (!taste) return !IsFileMissing(pathedName, marker);
    PMString provider;
    bool16 isTemplate = kFalse;
    try {
        return TasteProject(pathedName, kFalse, provider, isTemplate) == kSuccess;
    } catch (const TBError&) {
        return false;
    }
}

// Appends to the names, each with its path from the workspace: "Shop" found below "Group" becomes
// "Group:Shop". A folder that is a data source is not searched further, and one that cannot be
// listed adds nothing.
void TBProjectManager::ListProjectsBelow(const PMString& folderPath, bool16 taste, K2Vector<PMString>& names)
{
    Utils<ITBFileUtils> fileUtils;
    IDFile folder;
    PMString path;
    GetPathToProjectStorage(folderPath, path);
    if (!fileUtils || path.IsEmpty() || !FileUtils::PMStringToIDFile(path, folder)) return;
    K2Vector<PMString> subFolders;
    if (!fileUtils->GetFolderList(folder, subFolders, kFalse)) return;
    for (PMString& subFolder : subFolders) {
        subFolder.SetTranslatable(kFalse);
        if (IsTabrovaInternalFolder(subFolder)) continue;
        PMString pathed(folderPath);
        if (!pathed.IsEmpty()) pathed.Append(":");
        pathed.Append(subFolder);
        pathed.SetTranslatable(kFalse);
        if (IsStoredProject(pathed, taste, eFieldsFile))
            names.push_back(pathed);
        else
            // Deeper levels always taste: only the workspace's own level may be told by file.
            ListProjectsBelow(pathed, kTrue, names);
    }
}

bool16 TBProjectManager::ListAllProjects(K2Vector<PMString>& names, bool16 skipOpen, bool16 tasteFolders)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBFileUtils> fileUtils;
    IDFile root;
    if (!preferences || !fileUtils || preferences->GetProjectHome().IsEmpty() ||
        !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), root))
        return kFalse;
    K2Vector<PMString> folders;
    if (!fileUtils->GetFolderList(root, folders, kFalse)) return kFalse;
    // Cleared only after the workspace could be listed, so a kFalse result leaves the caller's
    // names as they were.
    names.clear();
    for (PMString& folder : folders) {
        folder.SetTranslatable(kFalse);
        if (IsTabrovaInternalFolder(folder)) continue;
        if (IsStoredProject(folder, tasteFolders, eDatasourceFile))
            names.push_back(folder);
        else
            ListProjectsBelow(folder, tasteFolders, names);
    }
    if (!skipOpen) {
        IDataBase* db = GetDataBase();
        for (UID uid : fProjects) {
            InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
            if (!project) continue;
            const PMString name = project->GetProjectName();
            // An open project usually has its folder in the list already, so its name is added
            // only when it is not there yet.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return kTrue;
}
