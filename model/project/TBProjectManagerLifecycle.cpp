// Creating, opening, closing and saving projects under a new name. A project is an object
// of its data provider's class in the session workspace, registered with the manager,
// named, and stored in its folder.

#include "TBProjectManager.h"

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLuaActions.h"
#include "ITBProject.h"
#include "ITBPreferences.h"
#include "ITBProjectUtils.h"
#include "ITBUIDataProvider.h"
#include "TBDataProviderHelper.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBStagedDataSource.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

TBProject* AsProject(const UIDRef& ref)
{
    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    return dynamic_cast<TBProject*>(project.get());
}

PMString AlreadyOpenText()
{
    PMString text("0x53500kTBProjectNameAlreadyOpenTextKey");
    text.Translate();
    return text;
}

}  // namespace

bool16 TBProjectManager::ProjectNameIsValid(const PMString& name)
{
    if (name.IsEmpty()) return kFalse;
    for (const char16_t unit : name.Units())
        if (unit == u':' || unit == u'\\' || unit == u'/') return kFalse;
    return kTrue;
}

ErrorCode TBProjectManager::DoCommandNewProject(const PMString& providerName, UIDRef& project, PMString& error)
{
    project = UIDRef(nullptr, kInvalidUID);
    try {
        ClassID cls;
        if (!TBDataProviderHelper::GetDataProviderClassID(providerName, cls))
            throw TBError(kTBUnknownProviderErr, providerName);
        IDataBase* db = GetDataBase();
        if (!db) throw TBError(__FILE__, __LINE__);
        const UID uid = db->NewUID(cls);
        if (uid == kInvalidUID) throw TBError(__FILE__, __LINE__);
        const UIDRef made(db, uid);
        InterfacePtr<ITBProject> check(made, IID_ITBPROJECT);
        if (!check) {
            db->DeleteUID(uid);
            throw TBError(__FILE__, __LINE__);
        }
        Append(made);
        project = made;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DoCommandOpenProject(const PMString& projectName, int16 configurationOnly, UIDRef& project,
                                                 PMString& error)
{
    project = UIDRef(nullptr, kInvalidUID);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (preferences && preferences->GetIsMultiUserWorkspace()) {
        const ErrorCode local = EnsureLocalCacheStorageExists(projectName, error);
        if (local != kSuccess) return local;
    }
    // A name that names no project yet is every first run's case (the host program makes the
    // project then): told without an exception, whose unwinding would read the unwinding tables
    // of every frame up to the catch, a few hundred KiB of pages no other step of a run reads.
    PMString provider;
    bool16 isTemplate = kFalse;
    if (projectName.IsEmpty() || TasteProject(projectName, kTrue, provider, isTemplate) != kSuccess) {
        const TBError failure(projectName.IsEmpty() ? kTBBadProjectNameErr : kTBBadFileFormatErr, projectName);
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    try {
        PMString message;
        const ErrorCode made = DoCommandNewProject(provider, project, message);
        if (made != kSuccess) throw TBError(made, message, kTrue);
        TBProject* opened = AsProject(project);
        if (!opened) throw TBError(__FILE__, __LINE__);
        opened->SetProjectName(projectName);
        const ErrorCode loaded = configurationOnly ? opened->LoadConfiguration(message) : opened->Load(message);
        if (loaded != kSuccess) throw TBError(loaded, message, kTrue);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        if (project.GetDataBase() && project.GetUID() != kInvalidUID) {
            PMString ignored;
            DoCommandCloseProject(project, ignored);
        }
        project = UIDRef(nullptr, kInvalidUID);
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::DoCommandCloseProject(const UIDRef& project, PMString&)
{
    // No view may be left naming a project that is gone. The views' own close leaves the
    // project to this command.
    InterfacePtr<ITBProject> shown(project, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (shown && utils) utils->CloseOpenDSVs(kTrue, kFalse);
    utils.reset();
    shown.reset();
    // A menu file's kept state may hold the data source itself (a global of the file): left,
    // the two would keep each other alive after the close.
    InterfacePtr<ITBLuaActions> menus(project, IID_ITBLUAACTIONS);
    if (menus) menus->ClearMenuEntries();
    menus.reset();
    IDataBase* db = project.GetDataBase();
    if (db && project.GetUID() != kInvalidUID) db->DeleteUID(project.GetUID());
    Remove(project);
    return kSuccess;
}

UIDRef TBProjectManager::CreateProject(const PMString& providerName, const PMString& parentName,
                                       const PMString& specifier)
{
    fParentName = parentName;
    Utils<ITBCommands> commands;
    if (!commands) return UIDRef(nullptr, kInvalidUID);
    InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(providerName));
    if (!command || commands->ProcessCommand(command, kTrue, nullptr) != kSuccess)
        return UIDRef(nullptr, kInvalidUID);
    const UIDList& items = command->GetItemListReference();
    const UIDRef project = items.IsEmpty() ? UIDRef(nullptr, kInvalidUID) : items.GetRef(0);
    // Undoing the new data source's creation would leave its setting-up steps without it.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ICommandHistory> history(session, IID_ICOMMANDHISTORY);
    IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
    if (history && workspace) history->DiscardHistory(UIDRef(workspace, workspace->GetRootUID()));

    const auto discard = [this, &project]() {
        if (project.GetDataBase() && project.GetUID() != kInvalidUID) CloseProject(project);
        return UIDRef(nullptr, kInvalidUID);
    };
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!provider) return discard();
    if (!specifier.IsEmpty()) provider->SetSpecifier(specifier);
    provider->SetOptions(3);
    InterfacePtr<ITBUIDataProvider> ui(project, IID_ITBUIDATAPROVIDER);
    InterfacePtr<ITBProject> made(project, IID_ITBPROJECT);
    if (!ui || !made) return discard();
    // The provider says why in its last error: the caller finds it in the global error state.
    const auto refuse = [&provider, &discard]() {
        const PMString why = provider->GetLastErrorText();
        discard();
        if (!why.IsEmpty()) ErrorUtils::PMSetGlobalErrorCode(kTBSyncErr, &why);
        return UIDRef(nullptr, kInvalidUID);
    };
    if (provider->Preconfigure() != kSuccess) return refuse();
    if (ui->PrepareNewDataSource() != 0 || ui->ConfigureNewDataSource() != 0) return refuse();
    return project;
}

PMString TBProjectManager::NameDifferingOnlyInCase(const PMString& fullName) const
{
    IDataBase* db = GetDataBase();
    for (UID uid : fProjects) {
        InterfacePtr<ITBProject> project(db, uid, IID_ITBPROJECT);
        if (!project) continue;
        const PMString name = project->GetProjectName();
        if (name.IsEqual(fullName, false) && name != fullName) return name;
    }
    return StoredNameDifferingOnlyInCase(fullName);
}

PMString TBProjectManager::StoredNameDifferingOnlyInCase(const PMString& fullName) const
{
    PMString base;
    if (fullName.IsEmpty() || !GetBaseFolder(false, base)) return PMString();
    IDFile root;
    if (!FileUtils::PMStringToIDFile(base, root)) return PMString();

    // The folders each level of the name may be stored in, the name spelt as each is.
    struct Candidate {
        fs::path fFolder;
        std::u16string fName;
    };
    std::vector<Candidate> candidates{{root.GetPath(), std::u16string()}};
    const auto descend = [&candidates](const PMString& level, const std::u16string& separator, bool viaSources) {
        std::vector<Candidate> next;
        for (const Candidate& at : candidates) {
            const fs::path folder = viaSources ? at.fFolder / "Data" / "Data Sources" : at.fFolder;
            std::error_code error;
            for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
                std::error_code kind;
                if (!it->is_directory(kind)) continue;
                const PMString entry = Untranslatable(it->path().filename().string());
                if (!entry.IsEqual(level, false)) continue;
                const std::u16string prefix = at.fName.empty() ? std::u16string() : at.fName + separator;
                next.push_back({it->path(), prefix + entry.Units()});
            }
        }
        candidates = std::move(next);
    };

    PMString parent, child;
    SplitName(fullName, parent, child);
    const std::u16string& units = parent.Units();
    for (size_t start = 0; start <= units.size() && !candidates.empty();) {
        size_t end = units.find(u':', start);
        if (end == std::u16string::npos) end = units.size();
        if (end > start) descend(PMString(WideString(units.substr(start, end - start))), u":", false);
        start = end + 1;
    }
    if (!child.IsEmpty() && !candidates.empty()) descend(child, u"/", true);

    for (const Candidate& found : candidates) {
        const PMString name(WideString(found.fName));
        if (name == fullName || !name.IsEqual(fullName, false)) continue;
        // Only a data source takes the name: a folder of the user's with a like name does not.
        if (IsStoredProject(Untranslatable(name), kTrue, eDatasourceFile)) return Untranslatable(name);
    }
    return PMString();
}

ErrorCode TBProjectManager::CloseUnshownProject(const PMString& fullName, PMString& error) const
{
    // Every lookup finds a name in any case: a second spelling would take the first's place.
    const PMString taken = NameDifferingOnlyInCase(fullName);
    if (!taken.IsEmpty()) {
        const TBError exists(kTBProjectExistsErr, taken);
        error = exists.GetErrorText();
        return kTBProjectExistsErr;
    }
    InterfacePtr<ITBProject> open(QueryProjectByName(fullName, 0));
    if (!open) return kSuccess;
    if (IsShownByAView(open)) {
        error = AlreadyOpenText();
        return kTBProjectNameAlreadyOpenErr;
    }
    UIDRef ref = ::GetUIDRef(open);
    open.reset();
    const_cast<TBProjectManager*>(this)->CloseProject(ref);
    InterfacePtr<ITBProject> still(QueryProjectByName(fullName, 0));
    if (!still) return kSuccess;
    error = AlreadyOpenText();
    return kTBProjectNameAlreadyOpenErr;
}

ErrorCode TBProjectManager::ConfirmProjectName(const PMString& fullName, PMString& error) const
{
    const ErrorCode closed = CloseUnshownProject(fullName, error);
    if (closed != kSuccess) return closed;
    bool16 replace = kFalse;
    return ConfirmReplaceStorage(fullName, replace, error);
}

ErrorCode TBProjectManager::CanCreateProject(const PMString& fullName, PMString& error) const
{
    const ErrorCode closed = CloseUnshownProject(fullName, error);
    if (closed != kSuccess) return closed;
    return DeleteStorageWithConfirm(fullName, error);
}

void TBProjectManager::ThrowIfProjectCannotBeSaved(ITBProject* project, const PMString& name, int16 allowNoKeys)
{
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!provider || !definitions) throw TBError(__FILE__, __LINE__);
    if (!ProjectNameIsValid(name)) throw TBError(kTBBadProjectNameErr, name);
    if (provider->NoKeyFieldsRequired()) return;
    int32 keys = 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) throw TBError(__FILE__, __LINE__);
        if (definition->IsKeyField()) ++keys;
    }
    if (keys == 0 && allowNoKeys != 1) throw TBError(kTBNoKeysDefinedErr);
}

ErrorCode TBProjectManager::CanSaveProject(ITBProject* project, const PMString& name, int16 allowNoKeys,
                                           PMString& error)
{
    try {
        ThrowIfProjectCannotBeSaved(project, name, allowNoKeys);
        PMString message;
        const ErrorCode free = CanCreateProject(GetFullPathToProject(fParentName, name), message);
        if (free != kSuccess) throw TBError(free, message, kTrue);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

ErrorCode TBProjectManager::CreateProject_Done(const UIDRef& ref, const PMString& name, int16 allowNoKeys,
                                               PMString& error, int16 synchronise)
{
    TBProject* project = AsProject(ref);
    const PMString previous = project ? project->GetProjectName() : PMString();
    try {
        if (!project) throw TBError(__FILE__, __LINE__);
        ThrowIfProjectCannotBeSaved(project, name, allowNoKeys);
        const PMString fullName = GetFullPathToProject(fParentName, name);
        PMString message;
        ErrorCode result = ConfirmProjectName(fullName, message);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        // A stored data source the user agreed to replace goes only once the new one stands.
        TBStagedDataSource staged(*this, fullName);
        result = CreateStorage(fullName, message);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        project->SetProjectName(fullName);
        FlushProjectCache();
        if (synchronise) {
            int16 fieldsChanged = 0;
            uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
            result = project->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, message,
                                            ITBProject::eForceRefresh, 1);
            if (result != kSuccess) throw TBError(result, message, kTrue);
        }
        staged.CommitWithThrow();
    } catch (const TBError& failure) {
        if (project && project->GetProjectName() != previous) {
            project->SetProjectName(previous);
            FlushProjectCache();
        }
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}

void TBProjectManager::CloseProject(const UIDRef& project)
{
    Utils<ITBCommands> commands;
    if (!commands) return;
    UIDRef ref = project;
    InterfacePtr<ICommand> close(commands->QueryTBCloseProjectCmd(ref));
    if (close) commands->ProcessCommand(close, kFalse, nullptr);
}

void TBProjectManager::CloseAllOpenProjects()
{
    IDataBase* db = GetDataBase();
    std::vector<UID> refused;
    for (;;) {
        std::vector<UID> open;
        for (UID uid : fProjects)
            if (std::find(refused.begin(), refused.end(), uid) == refused.end()) open.push_back(uid);
        if (open.empty()) return;
        const size_t before = fProjects.size();
        CloseProject(UIDRef(db, open.front()));
        if (fProjects.size() >= before) refused.push_back(open.front());
    }
}

void TBProjectManager::RenameProject(const PMString& oldName, const PMString& newName)
{
    IDataBase* db = GetDataBase();
    for (UID uid : fProjects) {
        TBProject* project = AsProject(UIDRef(db, uid));
        if (!project) continue;
        PMString parent, child;
        SplitName(project->GetProjectName(), parent, child);
        if (parent != oldName) continue;
        PMString renamed(newName);
        if (!child.IsEmpty()) {
            renamed.Append("/");
            renamed.Append(child);
        }
        renamed.SetTranslatable(kFalse);
        project->SetProjectName(renamed);
    }
    // Names the cache was keyed by are gone.
    FlushProjectCache();
}

ErrorCode TBProjectManager::DoCommandSaveAs(ITBProject* given, const PMString& newName, PMString& error)
{
    auto* project = dynamic_cast<TBProject*>(given);
    const PMString previous = project ? project->GetProjectName() : PMString();
    try {
        if (!project) throw TBError(__FILE__, __LINE__);
        if (!ProjectNameIsValid(newName)) throw TBError(kTBBadProjectNameErr, newName);
        // Its own name (in any case) would delete the very folder it is saved from.
        if (previous.IsEqual(newName, false)) throw TBError(kTBProjectExistsErr, newName);
        PMString message;
        ErrorCode result = ConfirmProjectName(newName, message);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        TBStagedDataSource staged(*this, newName);
        result = CreateStorage(newName, message);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        project->SetProjectName(newName);
        FlushProjectCache();
        result = project->Save(TBProject::eAllParts, message, kFalse);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        staged.CommitWithThrow();
    } catch (const TBError& failure) {
        if (project) project->SetProjectName(previous);
        FlushProjectCache();
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}
