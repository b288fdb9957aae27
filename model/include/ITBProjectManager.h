#pragma once
// The workspace's project manager: where each data source keeps its folders and files,
// the registered data providers, the open projects and their change notifications. It
// sits on the session workspace; callers that find it missing skip their work.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBFieldDefinition;
class ITBProject;
class PMString;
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

    // Tells the observers of the workspace's subject, on this interface's protocol, that
    // `project` changed in the way `change` names (the project is the changer).
    virtual void ProjectChange(ITBProject* project, ClassID change) = 0;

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

    // Appends the name and the display name of every registered data provider, in the
    // registry's order; providers named exactly "Lua" or "LUA" are left out of both.
    virtual void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames) = 0;
    // The open project of that name, with a reference for the caller, or nil.
    virtual ITBProject* QueryProjectByName(const PMString& name, int16 openIfNeeded) const = 0;
    // The open project whose field definition list holds that very definition, with a
    // reference for the caller, or nil.
    virtual ITBProject* QueryProjectByFieldDefinition(ITBFieldDefinition* definition) const = 0;
    // Closes the projects no data source view refers to. Acts once per run: 0 the first
    // time, 1 for every later call, 2 without a workspace.
    virtual int32 RemoveUnusedProjects() = 0;
    // The class of the registered data provider named exactly `name`; false, leaving `id`
    // as it was, when there is none.
    virtual bool16 GetDataProviderClassID(const PMString& name, ClassID& id) = 0;
    // Checks the document against the data sources it is linked to (the automatic error
    // check after an update). Until the check is built it checks nothing and never fails.
    virtual void NewSynchroniseWithDocument(const UIDRef& document) const = 0;
};
