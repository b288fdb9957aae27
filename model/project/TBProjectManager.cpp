/*
 * Turns project names into paths on disk and, when a document is synchronised, resets the placed
 * status of all projects and records the changed counts for undo. In a name, ":" separates folder
 * levels and the first "/" separates a parent from its child. Every path is built in the same
 * order: a base folder is picked, the name becomes a relative folder, that folder is checked for
 * "." and ".." levels, and the file or folder name is joined last. If a step fails, the path
 * getters return early and leave the caller's outputs as they were. fStagedStorage can redirect a
 * project name to another storage name before it is split.
 */
#include "TBProjectManager.h"

#include "TBDataProviderHelper.h"
#include "TBUntranslatable.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBDocumentRuns.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBSyncWithDocument.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPlacedCountSnapshot.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>
#include <string>
#include <string_view>


namespace {

// FileSelectorToFileName uses the eFileSelector value as the index, so the order here must match
// the enum. A new name has to go in at the position of its selector.
constexpr const char* kFileNames[] = {
    "Snapshot.dat",
    "UserDatasource.xml",
    "Fields.xml",
    "Datasource.xml",
    "Tags.xml",
    "Pagination.xml",
    "View.xml",
    "DuringPagination.jsx",
    "AfterPagination.jsx",
    "DynamicData.xml",
    "SuppressedUI.xml",
    "FieldGroups.xml",
    "SnapshotFormatting.dat",
};

// Indexed by eFolderSelector, so the order counts here too. "Data" stands twice because two
// selectors share the folder name; GetPathToFolder tells them apart by the selector, which decides
// the base folder, not by this text.
constexpr const char* kFolderNames[] = {"Images", "Assets", "Data", "Configurations", "Scripts", "XSLT", "Data"};

// The per-user cache of a multi-user workspace lies in the host's local cached-data folder.
constexpr const char* kLocalCacheFolderName = "Tabrova Workspace";

// The folder of one workspace inside the local cache: data sources of the same name in two
// workspaces must not share their cached records. The workspace folder's name keeps it
// recognisable, a digest of its whole path tells same-named folders apart.
std::string LocalCacheKeyOfWorkspace(const PMString& workspace)
{
    // An empty key means that no cache folder can be named, and GetBaseFolder then fails instead
    // of using the cache root.
    Utils<ITBUtils> utils;
    if (!utils || workspace.IsEmpty()) return std::string();
    IDFile folder;
    FileUtils::PMStringToIDFile(workspace, folder);
    // The digest is taken over the path text, so another spelling of the same folder gives another
    // key. Its first 16 characters are kept: a folder "Work" gets "Work " followed by those 16
    // characters.
    const std::string digest = utils->SHA256Encode(workspace.GetUTF8String()).substr(0, 16);
    const std::string name = folder.GetPath().filename().string();
    // A path that ends in no file name, such as a root folder, has only the digest as its key.
    return name.empty() ? digest : name + " " + digest;
}

// Picks the files that move to the per-user cache in a multi-user workspace. The others stay in
// the workspace folder, and in a single-user workspace these four do as well, because
// GetBaseFolder then ignores the choice.
bool IsLocalCacheFile(ITBProjectManager::eFileSelector selector)
{
    return selector == ITBProjectManager::eSnapshotFile || selector == ITBProjectManager::eUserDatasourceFile ||
           selector == ITBProjectManager::ePaginationFile || selector == ITBProjectManager::eSnapshotFormattingFile;
}

bool HasWorkspace()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return false;
    // The query hands over a reference, which InterfacePtr releases on return; only the presence
    // of the workspace is tested.
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace.get() != nullptr;
}

bool IsMultiUserWorkspace(const ITBPreferences& preferences)
{
    return preferences.GetIsMultiUserWorkspace() != kFalse;
}

// Joins the ":"-separated items of a project name with BuildPath, so that each is one
// folder level and empty items add nothing.
void ProjectNameToRelativePath(ITBFileUtils& fileUtils, const PMString& name, PMString& path)
{
    int32 start = 0;
    // With "A:B" the passes take "A" and then "B"; start becomes 4, past the length of 3, and the
    // loop ends. The "<=" allows a last pass for the empty item after a trailing colon.
    while (start <= name.CharCount()) {
        int32 colon = name.IndexOfWChar(u':', start);
        if (colon < 0) colon = name.CharCount();
        fileUtils.BuildPath(name.Substring(start, colon - start), path);
        start = colon + 1;
    }
}

// True when a level of the relative folder, between ":" or "/" in either path form, is "."
// or "..": joined onto the workspace it would name the workspace itself or climb out of it.
bool LeavesTheWorkspace(const PMString& relative)
{
    const std::u16string& units = relative.Units();
    size_t start = 0;
    while (start <= units.size()) {
        size_t end = units.find_first_of(u":/", start);
        if (end == std::u16string::npos) end = units.size();
        const std::u16string_view level(units.data() + start, end - start);
        // Whole levels are compared, so "A/../B" is refused while "A..B" passes. An empty path has
        // one empty level and passes too.
        if (level == u"." || level == u"..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Splits at the first "/": "A/B/C" gives "A" and "B/C". Without a slash, or with nothing before or
// after it, the whole name is the parent and the child is empty.
void TBProjectManager::SplitName(const PMString& name, PMString& parent, PMString& child)
{
    parent = name;
    child = Untranslatable(PMString());
    const int32 slash = name.IndexOfWChar(u'/');
    if (slash <= 0 || slash + 1 >= name.CharCount()) return;
    parent = name.Substring(0, slash);
    child = name.Substring(slash + 1);
}

// Splits at the last ":": "A:B:C" gives the leaf "C" and the folders "A:B". A name that starts
// with its only colon or ends in one stays whole as the leaf, unlike in GetPathedProjectNameParts.
void TBProjectManager::SplitPath(const PMString& name, PMString& leaf, PMString& folders)
{
    leaf = name;
    folders = Untranslatable(PMString());
    const int32 colon = name.LastIndexOfString(":");
    if (colon <= 0 || colon + 1 >= name.CharCount()) return;
    folders = name.Substring(0, colon);
    leaf = name.Substring(colon + 1);
}

bool16 TBProjectManager::IsTabrovaInternalFolder(const PMString& folderName)
{
    return folderName == PMString("Tabrova Zodi Reports") ||
                   folderName == PMString("Tabrova Zodi Data Source Templates")
               ? kTrue
               : kFalse;
}

PMString TBProjectManager::GetParentNamePart(const PMString& name)
{
    PMString parent, child;
    SplitName(name, parent, child);
    return parent;
}

PMString TBProjectManager::GetProjectNamePart(const PMString& name)
{
    PMString parent, child;
    SplitName(name, parent, child);
    // A name without a child is itself the project, so the parent part is returned.
    return child.IsEmpty() ? parent : child;
}

PMString TBProjectManager::GetFullPathToProject(const PMString& parentName, const PMString& childName)
{
    if (parentName.IsEmpty()) return childName;
    PMString full(parentName);
    full.Append("/");
    full.Append(childName);
    // The joined name is data and must not be looked up as a translation key.
    full.SetTranslatable(kFalse);
    return full;
}

// Splits at the last colon even when one side is empty: "A:" gives the folders "A" and an empty
// leaf.
void TBProjectManager::GetPathedProjectNameParts(const PMString& name, PMString& folders, PMString& leaf) const
{
    const int32 colon = name.LastIndexOfString(":");
    if (colon < 0) {
        folders = Untranslatable(PMString());
        leaf = name;
        return;
    }
    folders = Untranslatable(name.Substring(0, colon));
    leaf = Untranslatable(name.Substring(colon + 1));
}

// Appends to folders without clearing it, and an empty name changes neither output. Empty items
// are kept: "A::B" adds "A" and an empty folder, and the leaf is "B".
void TBProjectManager::GetPathedProjectNameParts(const PMString& name, K2Vector<PMString>& folders,
                                                 PMString& leaf) const
{
    std::vector<PMString> items;
    int32 start = 0;
    while (start <= name.CharCount() && !name.IsEmpty()) {
        int32 colon = name.IndexOfWChar(u':', start);
        if (colon < 0) colon = name.CharCount();
        items.push_back(Untranslatable(name.Substring(start, colon - start)));
        start = colon + 1;
    }
    if (items.empty()) return;
    for (size_t i = 0; i + 1 < items.size(); ++i) folders.push_back(items[i]);
    leaf = items.back();
}

void TBProjectManager::GetPathToProjectStorage(const PMString& projectName, PMString& path) const
{
    // Any selector outside the sub-folders names the project folder itself.
    GetPathToFolder(projectName, static_cast<eFolderSelector>(-1), &path, nullptr);
}

bool16 TBProjectManager::IsFileMissing(const PMString& projectName, eFileSelector selector) const
{
    IDFile file;
    PMString path;
    GetPathToFile(projectName, selector, &path, &file);
    std::error_code error;
    // path is still empty when GetPathToFile gave up, which counts as missing. The error_code
    // overload keeps a file system error from throwing; such a file is reported missing as well.
    return path.IsEmpty() || !std::filesystem::is_regular_file(file.GetPath(), error) ? kTrue : kFalse;
}

void TBProjectManager::ProjectChange(ITBProject* project, ClassID change)
{
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    if (!subject) return;
    // The change is broadcast on the subject of the session preferences, so observers must attach
    // there, under the IID_ITBPROJECTMANAGER protocol, and not to the project.
    subject->Change(MessageID{change.Get()}, IID_ITBPROJECTMANAGER, project);
}

void TBProjectManager::GetWorkspaceFolderRelativePath(const PMString& projectName, PMString& relativePath) const
{
    relativePath = Untranslatable(PMString());
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return;
    PMString parent;
    PMString child;
    // The lookup takes the full name, so an entry for a parent does not redirect its children.
    const auto staged = fStagedStorage.find(projectName);
    SplitName(staged == fStagedStorage.end() ? projectName : staged->second, parent, child);
    // Only the parent is split at colons. "A:B/C" becomes the levels A, B, Data, Data Sources, C.
    ProjectNameToRelativePath(*fileUtils.get(), parent, relativePath);
    if (child.IsEmpty()) return;
    fileUtils->BuildPath("Data", relativePath);
    fileUtils->BuildPath("Data Sources", relativePath);
    fileUtils->BuildPath(child, relativePath);
}

// Yields the workspace folder, or the per-user cache when local is set and the workspace is
// multi-user. base may be used only when this returns true.
bool TBProjectManager::GetBaseFolder(bool local, PMString& base) const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return false;
    if (!local || !IsMultiUserWorkspace(*preferences)) {
        base = Untranslatable(preferences->GetProjectHome());
        // Without a workspace folder a project name would be a path of its own.
        return !base.IsEmpty();
    }
    IDFile cache;
    if (!FileUtils::GetAppLocalCachedDataFolder(cache, kLocalCacheFolderName)) return false;
    const std::string key = LocalCacheKeyOfWorkspace(Untranslatable(preferences->GetProjectHome()));
    if (key.empty()) return false;
    base = FileUtils::SysFileToPMString(IDFile(cache.GetPath() / key));
    return true;
}

void TBProjectManager::GetPathToFile(const PMString& projectName, eFileSelector selector, PMString* path,
                                     IDFile* file) const
{
    if (!path && !file) return;
    if (!HasWorkspace()) return;
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return;
    PMString composed;
    if (!GetBaseFolder(IsLocalCacheFile(selector), composed)) return;
    PMString relative;
    GetWorkspaceFolderRelativePath(projectName, relative);
    // Checked after staging has been applied and before the join, so a redirected name is held to
    // the same rule.
    if (LeavesTheWorkspace(relative)) return;
    fileUtils->BuildPath(relative, composed);
    // Here "A:B/C" and "Fields.xml" end as A/B/Data/Data Sources/C/Data/Fields.xml below the base.
    fileUtils->BuildPath("Data", composed);
    fileUtils->BuildPath(FileSelectorToFileName(selector), composed);
    if (path) *path = composed;
    if (file) FileUtils::PMStringToIDFile(composed, *file);
}

const char* TBProjectManager::FileSelectorToFileName(eFileSelector selector) const
{
    if (selector < 0 || selector >= static_cast<int32>(std::size(kFileNames))) return "";
    return kFileNames[selector];
}

const char* TBProjectManager::FolderSelectorToFolderName(eFolderSelector selector) const
{
    if (selector < 0 || selector >= static_cast<int32>(std::size(kFolderNames))) return "";
    return kFolderNames[selector];
}

void TBProjectManager::GetPathToFolder(const PMString& projectName, eFolderSelector selector, PMString* path,
                                       IDFile* folder) const
{
    if (!path && !folder) return;
    if (!HasWorkspace()) return;
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return;
    PMString composed;
    if (!GetBaseFolder(selector == eLocalDataFolder, composed)) return;
    PMString relative;
    // An empty project name leaves relative empty, which addresses the folder of that selector
    // directly below the base.
    if (!projectName.IsEmpty()) GetWorkspaceFolderRelativePath(projectName, relative);
    if (LeavesTheWorkspace(relative)) return;
    fileUtils->BuildPath(relative, composed);
    fileUtils->BuildPath(FolderSelectorToFolderName(selector), composed);

    IDFile composedFile;
    FileUtils::PMStringToIDFile(composed, composedFile);
    IDFile resolved;
    // When the folder is an alias, both outputs name its target, so the result can lie outside the
    // base folder. Otherwise the composed path is returned, whether or not the folder exists.
    if (fileUtils->ResolveAlias(composedFile, resolved)) {
        if (path) *path = FileUtils::SysFileToPMString(resolved);
        if (folder) *folder = resolved;
        return;
    }
    if (path) *path = composed;
    if (folder) *folder = composedFile;
}

void TBProjectManager::GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames)
{
    TBDataProviderHelper::GetProviderNames(names, displayNames);
}

bool16 TBProjectManager::GetDataProviderClassID(const PMString& name, ClassID& id)
{
    return TBDataProviderHelper::GetDataProviderClassID(name, id);
}

// The result is always kTrue, even when projects were skipped. A project without a record list
// still has its tabular placed status freed.
bool16 TBProjectManager::SetAllRecordsUnplaced() const
{
    for (int32 i = 0; i < CountProjects(); ++i) {
        const UIDRef ref = GetProjectByIndex(i);
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        if (!project) continue;
        InterfacePtr<ITBRecordList> records(ref, IID_ITBRECORDLIST);
        if (records) records->SetAllUnplaced();
        project->FreeTabularFieldPlacedStatus();
    }
    return kTrue;
}

void TBProjectManager::NewSynchroniseWithDocument(const UIDRef& document) const
{
    // Without the check nothing is marked unplaced: the counts stay as they were.
    Utils<ITBSyncWithDocument> sync;
    if (!sync) {
        CAlert::ErrorAlert(TBError(__FILE__, __LINE__).GetErrorText());
        return;
    }
    // The counts are set anew outside any command: what they were goes into the step, so
    // that undoing it gives them back.
    const TBPlacedCountSnapshot counts(this);
    // Must follow the snapshot above, which has to hold the counts from before the reset.
    SetAllRecordsUnplaced();
    // Without a document the records stay unplaced and no undo step is written.
    if (document == UIDRef::gNull || !document.GetDataBase()) return;
    // Groups the synchronisation and the count differences into one undo step. Without a sequence
    // both still run, only ungrouped.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    if (sequence) sequence->SetName(PMString("0x53500kTBUpdateTableMenuNameKey"));
    sync->SyncWithDocument(document);
    // Has to come after the synchronisation, when the new counts are known, and before the
    // sequence ends, so that one undo covers both.
    counts.CommitDifferences(document);
    if (sequence) CmdUtils::EndCommandSequence(sequence);
}
