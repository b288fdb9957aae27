#pragma once
// ITBProjectManager on the session workspace: where a project's folders and files lie,
// which data providers are registered, the register of the session's projects with a name
// cache, their storage and their lifecycle (create, open, close, save as), and how to
// announce a change.

#include "ITBProjectManager.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <filesystem>
#include <map>
#include <vector>

class TBProjectManager : public CPMUnknown<ITBProjectManager> {
public:
    explicit TBProjectManager(IPMUnknown* boss);
    ~TBProjectManager() override;
    TBProjectManager(const TBProjectManager&) = delete;
    TBProjectManager& operator=(const TBProjectManager&) = delete;

    void ProjectChange(ITBProject* project, ClassID change) override;
    void GetWorkspaceFolderRelativePath(const PMString& projectName, PMString& relativePath) const override;
    void GetPathToProjectStorage(const PMString& projectName, PMString& path) const override;
    ErrorCode WorkspaceExists(PMString& error) override;
    void GetPathToRootStorage(PMString& path) const override;
    void InitializeWorkspaceFolderStructure() override;
    bool16 IsFileMissing(const PMString& projectName, eFileSelector selector) const override;
    PMString GetProjectNamePart(const PMString& name) override;
    PMString GetParentNamePart(const PMString& name) override;
    PMString GetFullPathToProject(const PMString& parentName, const PMString& childName) override;
    void GetPathedProjectNameParts(const PMString& name, PMString& folders, PMString& leaf) const override;
    void GetPathedProjectNameParts(const PMString& name, K2Vector<PMString>& folders, PMString& leaf) const override;
    void GetPathToFile(const PMString& projectName, eFileSelector selector, PMString* path,
                       IDFile* file) const override;
    const char* FileSelectorToFileName(eFileSelector selector) const override;
    void GetPathToFolder(const PMString& projectName, eFolderSelector selector, PMString* path,
                         IDFile* folder) const override;
    void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames) override;
    void Append(const UIDRef& project) override;
    bool16 Remove(const UIDRef& project) override;
    int32 CountProjects() const override { return static_cast<int32>(fProjects.size()); }
    UIDRef GetProjectByIndex(int32 index) const override;
    ITBProject* QueryProjectByName(const PMString& name, int16 openIfNeeded) const override;
    ITBProject* QueryProjectConfigurationByName(const PMString& name) const override;
    ITBProject* QueryProjectByFieldDefinition(ITBFieldDefinition* definition) const override;
    int32 RemoveUnusedProjects() override;
    ErrorCode GetProject(const PMString& name, UIDRef& project, PMString& error) override;
    bool16 ProjectExists(const PMString& name) const override;
    void GetSubProjects(const PMString& parentName, UIDList& projects) override;
    bool16 IsSubProject(ITBProject* parent, ITBProject* candidate) override;
    ITBProject* QueryParentProject(ITBProject* project) override;
    bool16 ListAllProjects(K2Vector<PMString>& names, bool16 skipOpen, bool16 tasteFolders) override;
    bool16 GetDataProviderClassID(const PMString& name, ClassID& id) override;
    void NewSynchroniseWithDocument(const UIDRef& document) const override;
    bool16 SetAllRecordsUnplaced() const override;

    bool16 DoesStorageExist(const PMString& projectName) const override;
    ErrorCode CreateStorage(const PMString& projectName, PMString& error) const override;
    // The local cache of a multi-user workspace (TBProjectManagerStorage.cpp): the cache
    // folder and the project's data folder in it are made when missing; Recreate empties the
    // data folder first. 0, or 0x53529 with the project and the folder.
    ErrorCode EnsureLocalCacheStorageExists(const PMString& projectName, PMString& error) const override;
    ErrorCode RecreateLocalCacheStorage(const PMString& projectName, PMString& error) const;
    void TRACEPROJECTS() override;
    ErrorCode DeleteStorage(const PMString& projectName, PMString& error) const override;
    ErrorCode DeleteStorageWithConfirm(const PMString& projectName, PMString& error) const override;
    ErrorCode CopyStorage(const PMString& sourceName, const PMString& targetName, PMString& error) override;
    ErrorCode RenameStorage(const PMString& oldName, const PMString& newName, PMString& error) override;
    ErrorCode CreateUniqueBackupStorageName(const PMString& projectName, PMString& backupName,
                                            PMString& error) override;
    ErrorCode TasteProject(const PMString& projectName, bool16 readProvider, PMString& providerName,
                           bool16& isTemplate) const override;

    ErrorCode DoCommandNewProject(const PMString& providerName, UIDRef& project, PMString& error) override;
    ErrorCode DoCommandOpenProject(const PMString& projectName, int16 configurationOnly, UIDRef& project,
                                   PMString& error) override;
    ErrorCode DoCommandCloseProject(const UIDRef& project, PMString& error) override;
    UIDRef CreateProject(const PMString& providerName, const PMString& parentName, const PMString& specifier) override;
    ErrorCode CanCreateProject(const PMString& fullName, PMString& error) const override;
    ErrorCode CanSaveProject(ITBProject* project, const PMString& name, int16 allowNoKeys, PMString& error) override;
    ErrorCode CreateProject_Done(const UIDRef& project, const PMString& name, int16 allowNoKeys, PMString& error,
                                 int16 synchronise) override;
    void StoryDeleted(const UIDList& stories) const override;
    void StoryCreatedOrDeleted(const UIDList& stories, bool16 created) const override;
    void RefreshProductPlacedStatuses(const UIDRef& document) const override;
    void DoSynchroniseAll(const UIDRef& document) const override;
    void CloseProject(const UIDRef& project) override;
    void CloseAllOpenProjects() override;
    void RenameProject(const PMString& oldName, const PMString& newName) override;
    ErrorCode DoCommandSaveAs(ITBProject* project, const PMString& newName, PMString& error) override;

    PMString GetTemplateFolderPath() const override;
    bool16 GetTemplates(K2Vector<PMString>& names, K2Vector<PMString>* luaNames) override;
    ErrorCode TasteTemplate(const PMString& templateName, PMString& providerName, PMString& error,
                            PMString& key) override;
    ErrorCode CopyTemplateToStorage(const PMString& templateName, const PMString& projectName,
                                    PMString& error) override;
    ErrorCode CanCreateProjectFromTemplate(const PMString& projectName, PMString& error) override;
    ErrorCode SaveAsTemplate(const PMString& projectName, const PMString& templateName, PMString& error) override;
    ErrorCode DoCommandNewProjectFromTemplate(const PMString& templateName, UIDRef& project, PMString& error,
                                              bool16 useGivenValues, const PMString* specifier,
                                              const PMString* projectName) override;
    int32 Package(const PMString& projectName, const PMString& packageFolder, bool16 includeImages) override;
    bool16 Package_AnythingInImagesFolder(const PMString& projectName) override;
    int32 ImportFromPackage(const IDFile& chosenFolder, PMString& error) override;
    // The translated text of the string key `key` with "~1" replaced by `name`.
    static PMString TextNaming(const char* key, const PMString& name);
    // False when `folder`, its links resolved, is the workspace folder, lies inside it or
    // holds it: a package there would be copied over the data sources it comes from.
    bool IsApartFromWorkspace(const IDFile& folder) const;
    // `path` without the package folder's path at its front.
    static PMString GetPackageRelativePath(const PMString& packageFolder, const PMString& path);

    // A file of the template's "Data" folder; empty for a template name that would leave
    // the template folder.
    PMString GetPathToTemplateXMLFile(const PMString& templateName, const PMString& fileName) const;

    // False for an empty name and for one holding ":", "\" or "/": a name the user gives
    // is one folder level.
    static bool16 ProjectNameIsValid(const PMString& name);
    // Parent part and sub-project part: split at the first "/" when it has text on both
    // sides; otherwise the whole name is the parent part.
    static void SplitName(const PMString& name, PMString& parent, PMString& child);
    // Leaf and folders: split at the last ":" when it has text on both sides.
    static void SplitPath(const PMString& name, PMString& leaf, PMString& folders);
    // The local cache's folder, and the project's data folder in it; each raises 0x53529.
    void _EnsureLocalCacheFolderExists(const PMString& projectName) const;
    void _EnsureLocalDataFolderExists(const PMString& projectName) const;
    void _RecreateLocalDataFolder(const PMString& projectName) const;
    // The two folders of the workspace folder that are the system's own, never projects.
    static bool16 IsTabrovaInternalFolder(const PMString& folderName);
    // The project boss or a class derived from it (a provider's).
    static bool IsProjectClass(ClassID cls);
    // True when `inner` is `outer` or lies below it, level by level after "." and ".." are
    // resolved in the text (links are not followed).
    static bool IsPathWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);
    // Whether a data source view of the workspace shows this very project.
    bool IsShownByAView(const ITBProject* project) const;
    void FlushProjectCache() const;
    // Keeps one reference to `project` under `key`, letting go of what the key held before.
    void CacheProject(const PMString& key, ITBProject* project) const;
    IDataBase* GetDataBase() const;
    // The register: a count, then the projects' UIDs.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // "" for a value outside the selectors.
    const char* FolderSelectorToFolderName(eFolderSelector selector) const;

    // The folders a data source's storage takes: its folder, and in a multi-user workspace
    // its folder in the local cache. Empty for a name without a folder of its own.
    std::vector<std::filesystem::path> StorageRoots(const PMString& name) const;
    // A name beside `name`, its leaf "." + leaf + "." + `purpose` + "-n", none of whose storage
    // exists yet: the place a data source is built before it takes the place of another.
    PMString FreeStagingName(const PMString& name, const char* purpose) const;
    // From now on the storage of `name` is that of `staging`, or its own again for an empty
    // `staging`: a data source built under its own name (and encryption key) writes beside
    // the stored one it is to replace.
    void SetStagedStorage(const PMString& name, const PMString& staging);

private:
    // The workspace folder, or the local cache of a multi-user workspace when `local`;
    // false when the workspace has no preferences or no folder.
    bool GetBaseFolder(bool local, PMString& base) const;

    // The loaded project, or false when its load failed; a project in state 1, 3 or 4 is
    // left as it is.
    bool LoadProjectIfNeeded(ITBProject* project) const;
    // The entry of fNameCache for `name` (any letter case); its end when there is none.
    std::map<PMString, ITBProject*>::iterator FindCached(const PMString& name) const;
    // The project folder's path, or false for a name that names no folder of its own (an
    // empty name, or one that climbs out of the workspace).
    bool ProjectFolder(const PMString& projectName, PMString& path) const;
    // Refuses (0x53503, naming it) a name under which a data source may not replace what
    // is stored: a folder that holds no data source, or one of the workspace's own folders.
    // `exists` tells whether a data source is stored under the name.
    ErrorCode CheckReplaceableStorage(const PMString& projectName, bool16& exists, PMString& error) const;
    // CheckReplaceableStorage, then for a stored data source the question naming it; a
    // declined question answers kCancel with an empty error. Deletes nothing.
    ErrorCode ConfirmReplaceStorage(const PMString& projectName, bool16& replace, PMString& error) const;
    // The loaded project of that name closed; one that a view shows is refused (0x53526), and
    // so, before anything is closed, is a name that differs only in letter case from that of
    // another data source, open or stored (0x53506, naming that one).
    ErrorCode CloseUnshownProject(const PMString& fullName, PMString& error) const;
    // The name of an open or stored data source that differs from `fullName` in letter case
    // only; empty when there is none.
    PMString NameDifferingOnlyInCase(const PMString& fullName) const;
    PMString StoredNameDifferingOnlyInCase(const PMString& fullName) const;
    // CloseUnshownProject, then ConfirmReplaceStorage: the name may be taken by a data source
    // that replaces the stored one once it stands. Deletes nothing.
    ErrorCode ConfirmProjectName(const PMString& fullName, PMString& error) const;
    // Refuses an invalid name, and a project without key fields unless `allowNoKeys` is 1.
    static void ThrowIfProjectCannotBeSaved(ITBProject* project, const PMString& name, int16 allowNoKeys);
    // A stored project: tasted as one, or holding the marker file when not tasting.
    bool IsStoredProject(const PMString& pathedName, bool16 taste, eFileSelector marker) const;
    // The projects below `folderPath` (a pathed name): sub-folders that taste as projects,
    // or hold a "Fields.xml" when not `taste`; others are searched further down.
    void ListProjectsBelow(const PMString& folderPath, bool16 taste, K2Vector<PMString>& names);

    // The parent of the sub-project being created; empty for a project of its own.
    PMString fParentName;
    std::vector<UID> fProjects;
    // Lower-cased name to the project found for it, one reference each.
    mutable std::map<PMString, ITBProject*> fNameCache;
    // The name last found in fNameCache and its entry: an update asks for one name per field.
    mutable PMString fLastFoundName;
    mutable std::map<PMString, ITBProject*>::iterator fLastFound;
    mutable bool fLastFoundValid = false;
    // Closing unused projects happens once per run of the host, that is once in the life
    // of the workspace that carries this manager.
    bool fUnusedProjectsRemoved = false;
    // Names whose storage is, for now, that of a staging name (SetStagedStorage).
    std::map<PMString, PMString> fStagedStorage;
};
