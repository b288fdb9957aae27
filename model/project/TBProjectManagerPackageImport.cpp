// Importing a package into the workspace: the data source a manifest names, with its
// linked data sources and pagination library, or the data source folder found in a folder
// tree without a manifest. A manifest is checked whole before anything is installed, and
// every path it gives must stay inside the package folder. Each data source is copied
// beside the one it replaces and put in its place only once the whole import stands, so
// a failure or a declined question leaves the workspace as it was.

#include "ITBProjectUtils.h"
#include "TBProjectManager.h"
#include "TBUntranslatable.h"

#include "ITBCommands.h"
#include "ITBFileUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPackagedScripts.h"
#include "TBProject.h"
#include "TBStagedFolderSwap.h"
#include "base/CoreFileUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSearchLevels = 10;

PMString HostPath(const fs::path& path)
{
    PMString text = FileUtils::SysFileToPMString(IDFile(path));
    text.SetTranslatable(kFalse);
    return text;
}

// The path with its links and "." and ".." resolved, as far as it exists.
fs::path ResolvedPath(const fs::path& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// A package folder that is, holds or lies inside the workspace would have the import copy
// a data source over the very folder it copies from.
void ThrowIfOverlapsWorkspace(const TBProjectManager& manager, const fs::path& folder)
{
    if (!manager.IsApartFromWorkspace(IDFile(folder))) throw TBError(kTBPackageInsideWorkspaceErr, HostPath(folder));
}

// What lies at `path` itself, not what a link there points to; not_found when nothing does.
fs::file_type PackagedType(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

// Only files and folders come out of a package: a link could make the workspace reach
// outside itself (a later clean-up would delete there), and a special file is no data.
[[noreturn]] void ThrowPackagedNonFile(const fs::path& path)
{
    throw TBError(kTBErrorCopyingStorageErr,
                  TBProjectManager::TextNaming("0x53500kTBPackageHoldsLinkKey",
                                               PMString(path.string(), PMString::kDontTranslateDuringCall)),
                  kTrue);
}

// A data source name of a package: ":"-separated levels, each a name a user could give.
bool IsPackagedName(const PMString& name)
{
    if (name.IsEmpty()) return false;
    const std::u16string& units = name.Units();
    size_t start = 0;
    while (start <= units.size()) {
        size_t end = units.find(u':', start);
        if (end == std::u16string::npos) end = units.size();
        const PMString item(WideString(units.substr(start, end - start)));
        if (!TBProjectManager::ProjectNameIsValid(item) || item == PMString(".") || item == PMString(".."))
            return false;
        start = end + 1;
    }
    return true;
}

struct ManifestEntry {
    PMString fName;
    fs::path fFolder;
};

struct Manifest {
    ManifestEntry fMain;
    std::vector<ManifestEntry> fLinked;
    // Each open panel's name and the file of its saved view.
    std::vector<ManifestEntry> fPanels;
    std::optional<fs::path> fLibrary;
};

class ManifestReader {
public:
    explicit ManifestReader(const fs::path& file) : fFile(file), fFolder(file.parent_path()) {}

    // The whole manifest, checked; raises 0x53528 naming the first fault.
    Manifest Read()
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        if (!parser) throw TBError(__FILE__, __LINE__);
        if (!parser->ParseFile(IDFile(fFile), 0, nullptr, kFalse, nullptr)) {
            PMString reason;
            parser->GetErrorString(reason);
            reason.SetTranslatable(kFalse);
            Fail(reason);
        }
        ITBXMLNode* root = parser->GetRootNode();
        ITBXMLNode* tabrova = Child(root, "tabrova");
        ITBXMLNode* manifest = Child(tabrova, "manifest");
        ITBXMLNode* datasource = Child(manifest, "datasource");
        if (!datasource)
            Fail(Untranslatable("the manifest has no \"tabrova\", \"manifest\" or \"datasource\" element"));
        Manifest read;
        read.fMain = Entry(datasource, true);
        if (ITBXMLNode* linked = Child(manifest, "linkeddatasources"))
            for (ITBXMLNode* item : Children(linked, "datasource")) read.fLinked.push_back(Entry(item, true));
        if (ITBXMLNode* panels = Child(datasource, "openpanels"))
            for (ITBXMLNode* item : Children(panels, "configurationfile"))
                read.fPanels.push_back({Attribute(item, "name"), Resolve(Attribute(item, "packagepath"))});
        if (ITBXMLNode* library = Child(datasource, "paginationlibrary")) {
            const fs::path file = Resolve(Attribute(library, "packagepath"));
            std::error_code error;
            if (!fs::is_regular_file(file, error))
                Fail(Untranslatable("the pagination library \"" + file.string() + "\" is not in the package"));
            read.fLibrary = file;
        }
        return read;
    }

private:
    [[noreturn]] void Fail(const PMString& reason) const
    {
        throw TBError(kTBErrorReadingXMLErr, HostPath(fFile), reason);
    }

    static ITBXMLNode* Child(ITBXMLNode* node, const char* name)
    {
        return node ? node->GetUniqueChildNode(Untranslatable(name), kFalse) : nullptr;
    }
    static std::vector<ITBXMLNode*> Children(ITBXMLNode* node, const char* name)
    {
        std::vector<ITBXMLNode*> found;
        for (int32 i = 0; node && i < node->NoOfChildren(); ++i) {
            ITBXMLNode* child = node->GetNthChild(i);
            if (child && child->GetName() == Untranslatable(name)) found.push_back(child);
        }
        return found;
    }
    static PMString Attribute(ITBXMLNode* node, const char* name)
    {
        PMString value;
        node->GetAttributeValueByName(Untranslatable(name), value);
        value.SetTranslatable(kFalse);
        return value;
    }

    // A package-relative path, which must name something inside the package folder. It is
    // in the host's form (":Workspace:Shop"); one written with "/" is taken the same way.
    fs::path Resolve(const PMString& relative) const
    {
        const std::string text = relative.GetUTF8String();
        if (text.empty()) Fail(Untranslatable("a part of the package has no \"packagepath\""));
        fs::path resolved;
        if (text[0] == '/' || text.find('\\') != std::string::npos) {
            std::string posix = text;
            std::replace(posix.begin(), posix.end(), '\\', '/');
            resolved = fFolder / fs::path(posix).relative_path();
        } else {
            PMString joined = HostPath(fFolder);
            if (text[0] != ':') joined.Append(":");
            joined.Append(relative);
            IDFile file;
            if (!FileUtils::PMStringToIDFile(joined, file))
                Fail(Untranslatable("the package path \"" + text + "\" names no file"));
            resolved = file.GetPath();
        }
        resolved = resolved.lexically_normal();
        // Lexically inside is not enough: a linked folder on the way may lead anywhere.
        const fs::path real = ResolvedPath(resolved), realFolder = ResolvedPath(fFolder);
        if (!TBProjectManager::IsPathWithin(resolved, fFolder) || resolved == fFolder.lexically_normal() ||
            !TBProjectManager::IsPathWithin(real, realFolder) || real == realFolder)
            Fail(Untranslatable("the package path \"" + text + "\" leads outside the package"));
        return resolved;
    }

    ManifestEntry Entry(ITBXMLNode* node, bool needsDataSource) const
    {
        ManifestEntry entry;
        entry.fName = Attribute(node, "name");
        if (!IsPackagedName(entry.fName)) {
            std::string reason = entry.fName.GetUTF8String();
            reason.insert(0, 1, '"').append("\" is no data source name");
            Fail(Untranslatable(reason));
        }
        entry.fFolder = Resolve(Attribute(node, "packagepath"));
        std::error_code error;
        // A folder that is not there would install an empty data source over an existing one.
        if (needsDataSource && !fs::is_regular_file(entry.fFolder / "Data" / "Datasource.xml", error))
            Fail(Untranslatable("the package holds no data source at \"" + entry.fFolder.string() + "\""));
        return entry;
    }

    fs::path fFile;
    fs::path fFolder;
};

bool FindManifestLookingUp(fs::path folder, fs::path& manifest)
{
    std::error_code error;
    for (int level = 0; level < kSearchLevels && !folder.empty(); ++level) {
        if (fs::is_regular_file(folder / "manifest.xml", error)) {
            manifest = folder / "manifest.xml";
            return true;
        }
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return false;
}

// The sorted entries of a folder, so that the search finds the same file every time.
std::vector<fs::directory_entry> Entries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

// The level counts the folders entered by the search, not only its depth.
bool FindDataSourceXML(const fs::path& folder, int level, fs::path& found)
{
    if (level > kSearchLevels) return false;
    const auto entries = Entries(folder);
    std::error_code error;
    for (const auto& entry : entries)
        if (!entry.is_directory(error) && entry.path().filename() == "Datasource.xml") {
            found = entry.path();
            return true;
        }
    for (const auto& entry : entries) {
        if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
        ++level;
        if (FindDataSourceXML(entry.path(), level, found)) return true;
    }
    return false;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The entries of `from` copied into the folder `to`, files and folders only.
void CopyPackagedTreeWithThrow(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; it != end; it.increment(error)) {
        if (error) break;
        const fs::path source = it->path();
        const fs::path target = to / source.filename();
        const fs::file_type type = PackagedType(source);
        if (type == fs::file_type::directory) {
            fs::create_directory(target, error);
            if (error) break;
            CopyPackagedTreeWithThrow(source, target);
        } else if (type == fs::file_type::regular) {
            if (CoreFileUtils::CopyFile(IDFile(source), IDFile(target), kTrue) != kSuccess)
                throw TBError(kTBErrorCopyingStorageErr, HostPath(source), HostPath(target));
        } else {
            ThrowPackagedNonFile(source);
        }
    }
    if (error) throw TBError(kTBErrorCopyingStorageErr, HostPath(from), HostPath(to));
}

// False when nothing lies at `path`; a folder when true; refuses anything else.
bool IsPackagedFolderWithThrow(const fs::path& path)
{
    const fs::file_type type = PackagedType(path);
    if (type == fs::file_type::not_found) return false;
    if (type != fs::file_type::directory) ThrowPackagedNonFile(path);
    return true;
}

// The scripts one data source of an import brought, and where their record goes.
struct StagedScripts {
    PMString fDataSource;  // as the user will know it
    fs::path fDataFolder;
    TBPackagedScripts fScripts;
};

// The data source folder `source` of a package copied into new storage under `name`: the
// files of its "Data" folder, its other folders, then its sub-projects, each the same way.
// The scripts each brought go into `scripts`, under the name `shown` the user knows it by.
void CopyPackagedDataSourceWithThrow(TBProjectManager& manager, const fs::path& source, const PMString& name,
                                     const PMString& shown, std::vector<StagedScripts>& scripts)
{
    if (!IsPackagedFolderWithThrow(source)) throw TBError(kTBErrorCopyingStorageErr, HostPath(source), name);
    PMString message;
    const ErrorCode created = manager.CreateStorage(name, message);
    if (created != kSuccess) throw TBError(created, message, kTrue);
    const fs::path data = source / "Data";
    const bool hasData = IsPackagedFolderWithThrow(data);
    for (int32 selector = ITBProjectManager::eSnapshotFile;
         hasData && selector <= ITBProjectManager::eSnapshotFormattingFile; ++selector) {
        const auto fileSelector = static_cast<ITBProjectManager::eFileSelector>(selector);
        const fs::path file = data / manager.FileSelectorToFileName(fileSelector);
        const fs::file_type type = PackagedType(file);
        if (type == fs::file_type::not_found) continue;
        if (type != fs::file_type::regular) ThrowPackagedNonFile(file);
        PMString target;
        IDFile targetFile;
        manager.GetPathToFile(name, fileSelector, &target, &targetFile);
        if (target.IsEmpty() || CoreFileUtils::CopyFile(IDFile(file), targetFile, kFalse) != kSuccess)
            throw TBError(kTBErrorCopyingStorageErr, HostPath(file), target);
    }
    for (int32 selector = ITBProjectManager::eImagesFolder; selector <= ITBProjectManager::eXSLTFolder; ++selector) {
        if (selector == ITBProjectManager::eDataFolder) continue;
        const auto folderSelector = static_cast<ITBProjectManager::eFolderSelector>(selector);
        const fs::path folder = source / manager.FolderSelectorToFolderName(folderSelector);
        if (!IsPackagedFolderWithThrow(folder)) continue;
        PMString target;
        IDFile targetFolder;
        manager.GetPathToFolder(name, folderSelector, &target, &targetFolder);
        if (target.IsEmpty()) throw TBError(kTBErrorCopyingStorageErr, HostPath(folder), target);
        CopyPackagedTreeWithThrow(folder, targetFolder.GetPath());
        if (folderSelector != ITBProjectManager::eScriptsFolder) continue;
        IDFile dataFolder;
        manager.GetPathToFolder(name, ITBProjectManager::eDataFolder, nullptr, &dataFolder);
        TBPackagedScripts brought = TBPackagedScripts::Found(targetFolder.GetPath());
        if (!brought.IsEmpty()) scripts.push_back({shown, dataFolder.GetPath(), std::move(brought)});
    }
    // Sub-projects follow their parent, each before its own.
    const fs::path subProjects = data / "Data Sources";
    if (!hasData || !IsPackagedFolderWithThrow(subProjects)) return;
    for (const auto& entry : Entries(subProjects)) {
        if (PackagedType(entry.path()) == fs::file_type::regular) continue;
        PMString subShown(shown);
        subShown.Append(Untranslatable(":" + entry.path().filename().string()));
        CopyPackagedDataSourceWithThrow(
            manager, entry.path(), manager.GetFullPathToProject(name, Untranslatable(entry.path().filename().string())),
            Untranslatable(subShown), scripts);
    }
}

// The data sources of one import. Each is copied into new storage beside the one it
// replaces, and they are put in their places together once every copy is complete; until
// Commit, Rollback (also on destruction) leaves the workspace as it was before the import.
class PackageInstall {
public:
    explicit PackageInstall(TBProjectManager& manager) : fManager(manager) {}
    PackageInstall(const PackageInstall&) = delete;
    PackageInstall& operator=(const PackageInstall&) = delete;
    ~PackageInstall() { Rollback(); }

    void Add(const fs::path& source, const PMString& name) { fParts.push_back({source, name, {}, {}, {}}); }

    void InstallWithThrow()
    {
        for (Part& part : fParts) Stage(part);
        RecordScriptsWithThrow();
        for (const Part& part : fParts) {
            const std::vector<fs::path> targets = fManager.StorageRoots(part.fName);
            for (size_t i = 0; i < part.fStaged.size() && i < targets.size(); ++i) {
                if (PackagedType(part.fStaged[i]) == fs::file_type::not_found) continue;
                if (!fSwap.SwapIn(part.fStaged[i], targets[i]))
                    throw TBError(kTBErrorCopyingStorageErr, HostPath(part.fStaged[i]), HostPath(targets[i]));
            }
        }
    }
    // What was replaced goes for good.
    void Commit()
    {
        fSwap.Commit();
        fParts.clear();
        fScripts.clear();
    }
    void Rollback()
    {
        for (const Part& part : fParts) {
            InterfacePtr<ITBProject> loaded(fManager.QueryProjectByName(part.fName, 0));
            if (!loaded) continue;
            const UIDRef ref = ::GetUIDRef(loaded);
            loaded.reset();
            PMString ignored;
            fManager.DoCommandCloseProject(ref, ignored);
        }
        fSwap.Rollback();
        std::error_code ignored;
        for (const Part& part : fParts)
            for (const fs::path& made : part.fMade) fs::remove_all(made, ignored);
        fParts.clear();
        fScripts.clear();
    }

private:
    struct Part {
        fs::path fSource;
        PMString fName;
        PMString fStaging;
        std::vector<fs::path> fStaged;
        // The outermost folders the staging created, which the rollback removes.
        std::vector<fs::path> fMade;
    };

    void Stage(Part& part)
    {
        part.fStaging = fManager.FreeStagingName(part.fName, "import");
        part.fStaged = fManager.StorageRoots(part.fStaging);
        if (part.fStaged.empty()) throw TBError(kTBBadProjectNameErr, part.fName);
        for (fs::path root : part.fStaged) {
            std::error_code error;
            while (root.has_relative_path() && !fs::exists(fs::symlink_status(root.parent_path(), error)))
                root = root.parent_path();
            part.fMade.push_back(root);
        }
        CopyPackagedDataSourceWithThrow(fManager, part.fSource, part.fStaging, part.fName, fScripts);
    }

    // The scripts the package brought are recorded as its own, and may reach the system only
    // when the user says so: they are code from someone else, and the events of a data source
    // run them unasked (the first as the import loads it).
    void RecordScriptsWithThrow()
    {
        if (fScripts.empty()) return;
        PMString listed;
        for (const StagedScripts& staged : fScripts) {
            listed.Append(Untranslatable("\r\""));
            listed.Append(staged.fDataSource);
            listed.Append(Untranslatable("\":"));
            for (const std::string& script : staged.fScripts.Names()) listed.Append(Untranslatable(" " + script));
        }
        const PMString question = TBProjectManager::TextNaming("0x53500kTBPackageScriptsAccessKey", listed);
        const bool allowed =
            CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 2, CAlert::kWarningIcon) == 1;
        for (const StagedScripts& staged : fScripts)
            if (!staged.fScripts.Write(staged.fDataFolder, allowed))
                throw TBError(kTBErrorCopyingStorageErr, HostPath(TBPackagedScripts::RecordFile(staged.fDataFolder)),
                              staged.fDataSource);
    }

    TBProjectManager& fManager;
    std::vector<Part> fParts;
    std::vector<StagedScripts> fScripts;
    TBStagedFolderSwap fSwap;
};

// The data source loaded through the load command.
InterfacePtr<ITBProject> LoadInstalled(const PMString& name)
{
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> load(commands->QueryTBLoadProjectCmd(name, 0));
    if (!load) throw TBError(__FILE__, __LINE__);
    PMString message;
    const ErrorCode code = commands->ProcessCommand(load, kTrue, &message);
    if (code != kSuccess) throw TBError(code, message, kTrue);
    const UIDList& items = load->GetItemListReference();
    InterfacePtr<ITBProject> project(items.IsEmpty() ? nullptr : items.GetRef(0).GetDataBase(),
                                     items.IsEmpty() ? kInvalidUID : items.GetRef(0).GetUID(), IID_ITBPROJECT);
    if (!project) throw TBError(__FILE__, __LINE__);
    return project;
}

// The library copied into the data source's "Assets" folder; its options point at the copy
// only once it is there.
void TakeOverLibrary(ITBProjectManager& manager, ITBProject* project, const fs::path& library)
{
    PMString assets;
    manager.GetPathToFolder(project->GetProjectName(), ITBProjectManager::eAssetsFolder, &assets, nullptr);
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils || assets.IsEmpty() || !fileUtils->DoesFolderExist(assets)) return;
    if (PackagedType(library) != fs::file_type::regular) ThrowPackagedNonFile(library);
    PMString target(assets);
    fileUtils->BuildPath(Untranslatable(library.filename().string()), target);
    if (!fileUtils->CopyFile(HostPath(library), target, true))
        throw TBError(kTBErrorCopyingStorageErr, HostPath(library), target);
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    if (!options) return;
    options->SetLibraryLocation(target);
    PMString message;
    const int32 saved = project->Save(TBProject::ePagination, message, 0);
    if (saved != kSuccess) throw TBError(saved, message, kTrue);
}

// A new panel of the data source showing the saved view of `file`. A view that cannot be
// loaded leaves the panel open as it was made.
void OpenPanel(ITBProject* project, const PMString& name, const fs::path& file)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) throw TBError(__FILE__, __LINE__);
    const UIDRef view = utils->NewDSV(name, kTrue, 1);
    if (view == UIDRef::gNull) return;
    PMString ignored;
    project->LoadView(view, IDFile(file), ignored, kTrue);
}

}  // namespace

int32 TBProjectManager::ImportFromPackage(const IDFile& chosenFolder, PMString& error)
{
    PackageInstall install(*this);
    try {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (!preferences) throw TBError(__FILE__, __LINE__);
        const PMString home = preferences->GetProjectHome();
        IDFile rootFolder;
        if (home.IsEmpty() || !FileUtils::PMStringToIDFile(home, rootFolder))
            throw TBError(kTBWorkspaceFolderNotFoundErr, home);
        const fs::path chosen = ResolvedPath(chosenFolder.GetPath());
        ThrowIfOverlapsWorkspace(*this, chosenFolder.GetPath());

        // Every question comes before anything is copied: a declined one leaves the
        // workspace as it was.
        const auto addMain = [this, &install](const fs::path& folder, const PMString& name) {
            PMString message;
            bool16 replace = kFalse;
            ErrorCode code = CloseUnshownProject(name, message);
            if (code == kSuccess) code = ConfirmReplaceStorage(name, replace, message);
            if (code != kSuccess) throw TBError(code, message, kTrue);
            install.Add(folder, name);
        };

        fs::path manifestFile;
        if (FindManifestLookingUp(chosen, manifestFile)) {
            ThrowIfOverlapsWorkspace(*this, manifestFile.parent_path());
            // Checked whole first: a hostile or broken manifest leaves the workspace as it was.
            const Manifest manifest = ManifestReader(manifestFile).Read();
            addMain(manifest.fMain.fFolder, manifest.fMain.fName);
            for (const ManifestEntry& linked : manifest.fLinked) {
                PMString message;
                // Found in any case, a second spelling would be offered as the data source it is not.
                const PMString taken = NameDifferingOnlyInCase(linked.fName);
                if (!taken.IsEmpty()) throw TBError(kTBProjectExistsErr, taken);
                bool16 exists = kFalse;
                const ErrorCode checked = CheckReplaceableStorage(linked.fName, exists, message);
                if (checked != kSuccess) throw TBError(checked, message, kTrue);
                InterfacePtr<ITBProject> open(QueryProjectByName(linked.fName, 0));
                if (open || exists) {
                    const PMString question =
                        TextNaming("0x53500kTBPackageImportLinkedDataSourceAlreadyExistsStringKey", linked.fName);
                    const int16 answer = CAlert::ModalAlert(question, PMString("Yes"), PMString("No"),
                                                            PMString("Cancel"), 1, CAlert::kQuestionIcon);
                    if (answer == 3) throw TBError(kCancel);
                    if (answer != 1) continue;
                    if (open) {
                        UIDRef ref = ::GetUIDRef(open);
                        open.reset();
                        const ErrorCode closed = DoCommandCloseProject(ref, message);
                        if (closed != kSuccess) throw TBError(closed, message, kTrue);
                    }
                }
                install.Add(linked.fFolder, linked.fName);
            }
            install.InstallWithThrow();
            InterfacePtr<ITBProject> project = LoadInstalled(manifest.fMain.fName);
            if (manifest.fLibrary) TakeOverLibrary(*this, project, *manifest.fLibrary);
            for (const ManifestEntry& panel : manifest.fPanels) OpenPanel(project, panel.fName, panel.fFolder);
            install.Commit();
            return kSuccess;
        }

        fs::path datasource;
        if (!FindDataSourceXML(chosen, 0, datasource) || Lower(datasource.parent_path().filename().string()) != "data")
            throw TBError(kTBPackageDataSourceNotFoundErr, FileUtils::SysFileToPMString(chosenFolder));
        const fs::path folder = datasource.parent_path().parent_path();
        // Workspace, folders, data source folder: the folders name the levels of the name.
        std::vector<std::string> levels;
        fs::path packageFolder;
        fs::path walk = folder.parent_path();
        for (int steps = 0; steps < 5 && !walk.empty() && walk != walk.parent_path(); ++steps) {
            if (walk.filename() == "Workspace") {
                packageFolder = walk.parent_path();
                break;
            }
            levels.insert(levels.begin(), walk.filename().string());
            walk = walk.parent_path();
        }
        if (!packageFolder.empty()) ThrowIfOverlapsWorkspace(*this, packageFolder);
        std::string joined;
        if (!packageFolder.empty())
            for (const std::string& level : levels) joined += level + ":";
        const PMString name = Untranslatable(joined + folder.filename().string());
        if (!IsPackagedName(name)) throw TBError(kTBBadProjectNameErr, name);
        addMain(folder, name);
        install.InstallWithThrow();
        InterfacePtr<ITBProject> project = LoadInstalled(name);
        int32 panels = 0;
        if (!packageFolder.empty()) {
            std::error_code ignored;
            for (const auto& entry : Entries(packageFolder / "Open Panels"))
                if (entry.path().extension() == ".xml" && !entry.is_directory(ignored)) {
                    OpenPanel(project, Untranslatable(entry.path().stem().string()), entry.path());
                    ++panels;
                }
            for (const auto& entry : Entries(packageFolder / "Pagination Library"))
                if (entry.path().extension() == ".indl" && !entry.is_directory(ignored)) {
                    TakeOverLibrary(*this, project, entry.path());
                    break;
                }
        }
        if (panels == 0) {
            InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
            if (!utils) throw TBError(__FILE__, __LINE__);
            utils->NewDSV(name, kTrue, 1);
        }
        install.Commit();
    } catch (const TBError& failure) {
        install.Rollback();
        error = failure.GetErrorCode() == kCancel ? PMString() : failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}
