#pragma once
// ITBProjectManager on the session workspace: where a project's folders and files lie,
// which data providers are registered, how to announce a change, and which open projects
// no view uses. It keeps no list of its own: the open projects are those of the workspace
// (TBOpenProjects).

#include "ITBProjectManager.h"
#include "objectmodel/CPMUnknown.h"

class TBProjectManager : public CPMUnknown<ITBProjectManager> {
public:
    explicit TBProjectManager(IPMUnknown* boss);

    void ProjectChange(ITBProject* project, ClassID change) override;
    void GetWorkspaceFolderRelativePath(const PMString& projectName, PMString& relativePath) const override;
    void GetPathToFile(const PMString& projectName, eFileSelector selector, PMString* path,
                       IDFile* file) const override;
    const char* FileSelectorToFileName(eFileSelector selector) const override;
    void GetPathToFolder(const PMString& projectName, eFolderSelector selector, PMString* path,
                         IDFile* folder) const override;
    void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames) override;
    ITBProject* QueryProjectByName(const PMString& name, int16 openIfNeeded) const override;
    ITBProject* QueryProjectByFieldDefinition(ITBFieldDefinition* definition) const override;
    int32 RemoveUnusedProjects() override;
    bool16 GetDataProviderClassID(const PMString& name, ClassID& id) override;
    void NewSynchroniseWithDocument(const UIDRef& document) const override;

    // "" for a value outside the selectors.
    const char* FolderSelectorToFolderName(eFolderSelector selector) const;

private:
    // The workspace folder, or the local cache of a multi-user workspace when `local`;
    // false when the workspace has no preferences or no folder.
    bool GetBaseFolder(bool local, PMString& base) const;

    // Closing unused projects happens once per run of the host, that is once in the life
    // of the workspace that carries this manager.
    bool fUnusedProjectsRemoved = false;
};
