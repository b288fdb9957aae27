#pragma once
// The workspace's project manager: where each data source keeps its folders and files,
// the registered data providers, the open projects and their change notifications. It
// sits on the session workspace; callers that find it missing skip their work.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IDataBase;
class ITBFieldDefinition;
class ITBProject;
class PMString;
class UIDList;
class UIDRef;

class ITBProjectManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECTMANAGER;

    // The sub-folders of a project folder. Any other value names the project folder itself.
    enum eFolderSelector : int32 {
        eImagesFolder = 0,
        eAssetsFolder = 1,
        eDataFolder = 2,
        eConfigurationsFolder = 3,
        eScriptsFolder = 4,
        eXSLTFolder = 5,
        eLocalDataFolder = 6,  // in the local cache of a multi-user workspace
    };

    // The files of a project, all in its "Data" folder. Any other value names no file.
    enum eFileSelector : int32 {
        eSnapshotFile = 0,        // local cache in a multi-user workspace
        eUserDatasourceFile = 1,  // local cache
        eFieldsFile = 2,
        eDatasourceFile = 3,
        eTagsFile = 4,
        ePaginationFile = 5,  // local cache
        eViewFile = 6,
        eDuringPaginationScriptFile = 7,
        eAfterPaginationScriptFile = 8,
        eDynamicDataFile = 9,
        eSuppressedUIFile = 10,
        eFieldGroupsFile = 11,
        eSnapshotFormattingFile = 12,  // local cache
    };

    // The operations stand in the interface's fixed slot order. Project names: ":"
    // separates folder levels, the first "/" with text on both sides separates a parent
    // project from its sub-project. The register keeps the session's projects in the order
    // they were registered. Storage is a project's folder with its sub-folders. The
    // DoCommand operations (and CreateProject_Done) are the bodies of the project commands.
    // Templates are kept in the workspace folder's "Tabrova Zodi Data Source Templates":
    // project folders (grouped in folders of any depth, named "Group:Name") and Lua scripts
    // (named without ".lua"). Packages are a data source with its linked sources, open
    // panels and pagination library copied into a folder outside the workspace, with
    // "manifest.xml" naming the parts. Operations answering an ErrorCode answer 0, or the
    // failure's code with its message in `error`.

    // A new project of the provider set up by its user-interface side; UIDRef::gNull when
    // any step fails (the project is discarded then, and the provider's reason, when it gave
    // one, is the global error string with kTBSyncErr).
    virtual UIDRef CreateProject(const PMString& providerName, const PMString& parentName,
                                 const PMString& specifier) = 0;
    // The project loaded (state 3), through a load command when needed; the command's code
    // and message when it fails.
    virtual ErrorCode GetProject(const PMString& name, UIDRef& project, PMString& error) = 0;
    virtual void CloseProject(const UIDRef& project) = 0;
    // Registered, or a folder that tastes as a project.
    virtual bool16 ProjectExists(const PMString& name) const = 0;
    // The registered projects named "parentName/…" (parent compared exactly); `projects` is
    // replaced.
    virtual void GetSubProjects(const PMString& parentName, UIDList& projects) = 0;
    virtual bool16 IsSubProject(ITBProject* parent, ITBProject* candidate) = 0;
    // The project named `oldName` and its sub-projects renamed in memory; the folder is
    // renamed by RenameStorage.
    virtual void RenameProject(const PMString& oldName, const PMString& newName) = 0;
    // Creates the workspace's data source template folder, with the folders above it.
    virtual void InitializeWorkspaceFolderStructure() = 0;
    // Tries every registered project once; those that refuse to close stay registered.
    virtual void CloseAllOpenProjects() = 0;
    virtual ErrorCode CanSaveProject(ITBProject* project, const PMString& name, int16 allowNoKeys,
                                     PMString& error) = 0;
    // The name may be taken: no view shows a project of that name, and an existing folder
    // may be deleted (the user is asked).
    virtual ErrorCode CanCreateProject(const PMString& fullName, PMString& error) const = 0;
    // Tells the observers of the workspace's subject, on this interface's protocol, that
    // `project` changed in the way `change` names (the project is the changer).
    virtual void ProjectChange(ITBProject* project, ClassID change) = 0;
    // The sub-project part, or the whole parent part when there is none: "A/B" gives B.
    virtual PMString GetProjectNamePart(const PMString& name) = 0;
    // The part before the sub-project: "A/B" gives A, "A" gives A.
    virtual PMString GetParentNamePart(const PMString& name) = 0;
    // "parent/child", or `child` without a parent.
    virtual PMString GetFullPathToProject(const PMString& parentName, const PMString& childName) = 0;
    // Appends every template's name to `names` and sorts the whole list without regard to
    // case; the Lua templates' names also to `luaNames` when given. False, the lists left
    // alone, when the template folder cannot be listed.
    virtual bool16 GetTemplates(K2Vector<PMString>& names, K2Vector<PMString>* luaNames) = 0;
    // The project's folder replaced by a copy of the template's.
    virtual ErrorCode CopyTemplateToStorage(const PMString& templateName, const PMString& projectName,
                                            PMString& error) = 0;
    // The template's provider and the key its configuration is obfuscated with.
    virtual ErrorCode TasteTemplate(const PMString& templateName, PMString& providerName, PMString& error,
                                    PMString& key) = 0;
    virtual ErrorCode CanCreateProjectFromTemplate(const PMString& projectName, PMString& error) = 0;
    // The project's folder, as stored, copied to a template of that name; an existing
    // template is replaced only when the user agrees (2 otherwise).
    virtual ErrorCode SaveAsTemplate(const PMString& projectName, const PMString& templateName,
                                     PMString& error) = 0;
    virtual PMString GetTemplateFolderPath() const = 0;
    // 0, or the missing workspace folder's code with its message.
    virtual ErrorCode WorkspaceExists(PMString& error) = 0;
    // The workspace folder (empty without one).
    virtual void GetPathToRootStorage(PMString& path) const = 0;
    // The workspace folder joined with the project's relative folder; left alone without a
    // workspace or for a name that would leave it.
    virtual void GetPathToProjectStorage(const PMString& projectName, PMString& path) const = 0;
    // "Backup N of <name>" for the first N from 1 to 999 whose folder does not exist.
    virtual ErrorCode CreateUniqueBackupStorageName(const PMString& projectName, PMString& backupName,
                                                    PMString& error) = 0;
    // The source folder copied whole over the target's place; the target's old folder goes
    // only once the copy is complete. A target that is the source, or lies inside it or
    // around it, is refused.
    virtual ErrorCode CopyStorage(const PMString& sourceName, const PMString& targetName, PMString& error) = 0;
    // Asks the user first when the folder exists; 2 when the user declines.
    virtual ErrorCode DeleteStorageWithConfirm(const PMString& projectName, PMString& error) const = 0;
    virtual ErrorCode DeleteStorage(const PMString& projectName, PMString& error) const = 0;
    virtual ErrorCode CreateStorage(const PMString& projectName, PMString& error) const = 0;
    virtual bool16 DoesStorageExist(const PMString& projectName) const = 0;
    // The folder moved to the new name's place; an existing folder there is never replaced.
    virtual ErrorCode RenameStorage(const PMString& oldName, const PMString& newName, PMString& error) = 0;
    // The project's folder below the workspace folder: "A:B/C" is A, B, Data, Data Sources, C.
    virtual void GetWorkspaceFolderRelativePath(const PMString& projectName, PMString& relativePath) const = 0;
    // Writes the path of one of the project's files to `path` and/or `file`, whichever is
    // given; the file need not exist. Without a workspace the outputs are left alone.
    virtual void GetPathToFile(const PMString& projectName, eFileSelector selector, PMString* path,
                               IDFile* file) const = 0;
    // "" for a value outside the selectors.
    virtual const char* FileSelectorToFileName(eFileSelector selector) const = 0;
    // The same for one of the project's folders; an alias there is followed.
    virtual void GetPathToFolder(const PMString& projectName, eFolderSelector selector, PMString* path,
                                 IDFile* folder) const = 0;
    // In a multi-user workspace: the machine's local cache folder and the project's data
    // folder in it exist afterwards. 0, or 0x53529 naming the folder that could not be made.
    virtual ErrorCode EnsureLocalCacheStorageExists(const PMString& projectName, PMString& error) const = 0;
    // True when the file `GetPathToFile` names does not exist.
    virtual bool16 IsFileMissing(const PMString& projectName, eFileSelector selector) const = 0;
    // Split at the last ":": the folders before it and the leaf after it (either may be empty).
    virtual void GetPathedProjectNameParts(const PMString& name, PMString& folders, PMString& leaf) const = 0;
    // Every ":"-item but the last appended to `folders` (not cleared), the last one the leaf;
    // both left alone for a name without items.
    virtual void GetPathedProjectNameParts(const PMString& name, K2Vector<PMString>& folders,
                                           PMString& leaf) const = 0;
    // Appends the name and the display name of every registered data provider, in the
    // registry's order; providers named exactly "Lua" or "LUA" are left out of both.
    virtual void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames) = 0;
    // Adds the project unless it is registered already.
    virtual void Append(const UIDRef& project) = 0;
    // Takes the project out (when it is in) and empties the name cache.
    virtual bool16 Remove(const UIDRef& project) = 0;
    // UIDRef::gNull's form outside the list.
    virtual UIDRef GetProjectByIndex(int32 index) const = 0;
    // The registered project of that name, case ignored, loaded when it is not (one
    // reference), or nil. With `openIfNeeded` 1 a stored project that is not registered is
    // opened silently. A project that fails to load is not given.
    virtual ITBProject* QueryProjectByName(const PMString& name, int16 openIfNeeded) const = 0;
    // The registered project of that name (case ignored) as it is, or else the stored one
    // opened with its configuration only, silently; one reference, or nil.
    virtual ITBProject* QueryProjectConfigurationByName(const PMString& name) const = 0;
    // The registered parent of a sub-project, with a reference, or nil.
    virtual ITBProject* QueryParentProject(ITBProject* project) = 0;
    // Closes the projects no data source view refers to. Acts once per run: 0 the first
    // time, 1 for every later call, 2 without a workspace.
    virtual int32 RemoveUnusedProjects() = 0;
    virtual int32 CountProjects() const = 0;
    // The names of the projects stored below the workspace folder (folders that are no
    // project are searched below) and, unless `skipOpen`, of the registered ones, sorted.
    // With `tasteFolders` a top-level folder counts when it tastes as a project, else when it
    // holds a "Datasource.xml". False when the workspace folder cannot be listed.
    virtual bool16 ListAllProjects(K2Vector<PMString>& names, bool16 skipOpen, bool16 tasteFolders) = 0;
    // 0 when the project's folder holds a data source; its provider's name when asked.
    // Writes the registered projects, one line each, to the debug log while logging is on.
    virtual void TRACEPROJECTS() = 0;
    virtual ErrorCode TasteProject(const PMString& projectName, bool16 readProvider, PMString& providerName,
                                   bool16& isTemplate) const = 0;
    // 0 when every part was packaged, else 1 (an alert lists what failed).
    virtual int32 Package(const PMString& projectName, const PMString& packageFolder, bool16 includeImages) = 0;
    // Installs and loads the data source of the package the chosen folder (or a folder
    // above it) holds, or of a data source folder found below it. 0, or the code with its
    // message in `error`; a manifest that cannot be used changes nothing.
    virtual int32 ImportFromPackage(const IDFile& chosenFolder, PMString& error) = 0;
    // The class of the registered data provider named exactly `name`; false, leaving `id`
    // as it was, when there is none.
    virtual bool16 GetDataProviderClassID(const PMString& name, ClassID& id) = 0;
    // Whether the data source's "Images" folder holds a folder or a visible file.
    virtual bool16 Package_AnythingInImagesFolder(const PMString& projectName) = 0;
    // Rebuilds the placed counts and document states of every open project's records from
    // the document: all records unplaced first, then every placement of the document's
    // stories and frames checked against the data, in one step named for the check.
    virtual void NewSynchroniseWithDocument(const UIDRef& document) const = 0;
    // The open project whose field definition list holds that very definition, with a
    // reference for the caller, or nil.
    virtual ITBProject* QueryProjectByFieldDefinition(ITBFieldDefinition* definition) const = 0;
    // Every record of every open project unplaced, cell counts of tabular fields included.
    virtual bool16 SetAllRecordsUnplaced() const = 0;
    // A new project beside the template: a copy of its folder under the new name, its
    // configuration rewritten, without the template's snapshot, opened. With
    // `useGivenValues` and both texts the name and specifier are taken as given; otherwise
    // the provider's user-interface side asks for the name. Nothing stays on disk when it
    // fails.
    virtual ErrorCode DoCommandNewProjectFromTemplate(const PMString& templateName, UIDRef& project, PMString& error,
                                                      bool16 useGivenValues, const PMString* specifier,
                                                      const PMString* projectName) = 0;
    // The project under a new name in a folder of its own; the old folder stays.
    virtual ErrorCode DoCommandSaveAs(ITBProject* project, const PMString& newName, PMString& error) = 0;
    // The stored project opened and loaded (or only configured); nothing stays registered
    // when it fails.
    virtual ErrorCode DoCommandOpenProject(const PMString& projectName, int16 configurationOnly, UIDRef& project,
                                           PMString& error) = 0;
    // A new, unnamed project of the provider's class, registered.
    virtual ErrorCode DoCommandNewProject(const PMString& providerName, UIDRef& project, PMString& error) = 0;
    // Out of the register and the session; its folder stays.
    virtual ErrorCode DoCommandCloseProject(const UIDRef& project, PMString& error) = 0;
    // Names the new project, makes its folder and, with `synchronise`, reads its source;
    // a failed read removes the folder and gives the project its old name back.
    virtual ErrorCode CreateProject_Done(const UIDRef& project, const PMString& name, int16 allowNoKeys,
                                         PMString& error, int16 synchronise) = 0;    // The stories are about to be deleted: the placed counts of the fields marked in them
    // go down, in one placed-count command for all of them.
    virtual void StoryDeleted(const UIDList& stories) const = 0;
    // The same for stories made (`created`: the counts go up) or about to go.
    virtual void StoryCreatedOrDeleted(const UIDList& stories, bool16 created) const = 0;
    // Every record counts as unplaced, then the document's fields and tagged frames are
    // counted again.
    virtual void RefreshProductPlacedStatuses(const UIDRef& document) const = 0;
    // Every registered project checks the document's placements and redraws its views.
    virtual void DoSynchroniseAll(const UIDRef& document) const = 0;
};
