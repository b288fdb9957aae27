// Importing a package into the workspace: the data source a manifest names, with its
// linked data sources and pagination library, or the data source folder found in a folder
// tree without a manifest. A manifest is checked whole before anything is installed, and
// every path it gives must stay inside the package folder.

#include "ITBProjectUtils.h"
#include "TBUntranslatable.h"
#include "TBViewFile.h"
#include "TBProjectManager.h"

#include "ITBCommands.h"
#include "ITBFileUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBStringUtils.h"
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

bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    const fs::path a = inner.lexically_normal(), b = outer.lexically_normal();
    auto at = a.begin();
    for (const fs::path& level : b) {
        if (level.empty()) continue;
        if (at == a.end() || *at != level) return false;
        ++at;
    }
    return true;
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
        if (!IsWithin(resolved, fFolder) || resolved == fFolder.lexically_normal())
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

}  // namespace

void TBProjectManager::InstallDataSourceWithThrow(const IDFile& source, const PMString& name)
{
    PMString message;
    ErrorCode code = CanCreateProject(name, message);
    if (code != kSuccess) throw TBError(code, message, kTrue);
    code = CreateStorage(name, message);
    if (code != kSuccess) throw TBError(code, message, kTrue);
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) throw TBError(__FILE__, __LINE__);
    const fs::path from = source.GetPath();
    std::error_code error;
    for (int32 selector = eSnapshotFile; selector <= eSnapshotFormattingFile; ++selector) {
        const fs::path file = from / "Data" / FileSelectorToFileName(static_cast<eFileSelector>(selector));
        if (!fs::is_regular_file(file, error)) continue;
        PMString target;
        GetPathToFile(name, static_cast<eFileSelector>(selector), &target, nullptr);
        if (target.IsEmpty() || !fileUtils->CopyFile(HostPath(file), target, false))
            throw TBError(kTBErrorCopyingStorageErr, HostPath(file), target);
    }
    for (int32 selector = eImagesFolder; selector <= eXSLTFolder; ++selector) {
        if (selector == eDataFolder) continue;
        const fs::path folder = from / FolderSelectorToFolderName(static_cast<eFolderSelector>(selector));
        if (!fs::is_directory(folder, error)) continue;
        PMString target;
        GetPathToFolder(name, static_cast<eFolderSelector>(selector), &target, nullptr);
        if (target.IsEmpty() || !fileUtils->CopyFolder(HostPath(folder), target, kTrue))
            throw TBError(kTBErrorCopyingStorageErr, HostPath(folder), target);
    }
    // Sub-projects follow their parent, each before its own.
    for (const auto& entry : Entries(from / "Data" / "Data Sources")) {
        if (!entry.is_directory(error)) continue;
        InstallDataSourceWithThrow(IDFile(entry.path()),
                                   GetFullPathToProject(name, Untranslatable(entry.path().filename().string())));
    }
}

namespace {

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
    TBViewFile::Load(view, IDFile(file), ignored, kTrue);
}

}  // namespace

int32 TBProjectManager::ImportFromPackage(const IDFile& chosenFolder, PMString& error)
{
    try {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (!preferences) throw TBError(__FILE__, __LINE__);
        const PMString home = preferences->GetProjectHome();
        IDFile root;
        if (home.IsEmpty() || !FileUtils::PMStringToIDFile(home, root))
            throw TBError(kTBWorkspaceFolderNotFoundErr, home);
        const fs::path chosen = chosenFolder.GetPath();
        if (IsWithin(chosen, root.GetPath()))
            throw TBError(kTBPackageInsideWorkspaceErr, FileUtils::SysFileToPMString(chosenFolder));

        fs::path manifestFile;
        if (FindManifestLookingUp(chosen, manifestFile)) {
            // Checked whole first: a hostile or broken manifest leaves the workspace as it was.
            const Manifest manifest = ManifestReader(manifestFile).Read();
            InstallDataSourceWithThrow(IDFile(manifest.fMain.fFolder), manifest.fMain.fName);
            for (const ManifestEntry& linked : manifest.fLinked) {
                InterfacePtr<ITBProject> open(QueryProjectByName(linked.fName, 0));
                if (open || ProjectExists(linked.fName)) {
                    PMString question("0x53500kTBPackageImportLinkedDataSourceAlreadyExistsStringKey");
                    question.Translate();
                    TBStringUtils::Replace(question, Untranslatable("~1"), linked.fName);
                    const int16 answer = CAlert::ModalAlert(question, PMString("Yes"), PMString("No"),
                                                            PMString("Cancel"), 1, CAlert::kQuestionIcon);
                    if (answer == 3) throw TBError(kCancel);
                    if (answer != 1) continue;
                    if (open) {
                        UIDRef ref = ::GetUIDRef(open);
                        open.reset();
                        PMString message;
                        const ErrorCode closed = DoCommandCloseProject(ref, message);
                        if (closed != kSuccess) throw TBError(closed, message, kTrue);
                    }
                    PMString message;
                    const ErrorCode deleted = DeleteStorage(linked.fName, message);
                    if (deleted != kSuccess) throw TBError(deleted, message, kTrue);
                }
                InstallDataSourceWithThrow(IDFile(linked.fFolder), linked.fName);
            }
            InterfacePtr<ITBProject> project = LoadInstalled(manifest.fMain.fName);
            if (manifest.fLibrary) TakeOverLibrary(*this, project, *manifest.fLibrary);
            for (const ManifestEntry& panel : manifest.fPanels) OpenPanel(project, panel.fName, panel.fFolder);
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
        std::string joined;
        if (!packageFolder.empty())
            for (const std::string& level : levels) joined += level + ":";
        const PMString name = Untranslatable(joined + folder.filename().string());
        if (!IsPackagedName(name)) throw TBError(kTBBadProjectNameErr, name);
        InstallDataSourceWithThrow(IDFile(folder), name);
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
    } catch (const TBError& failure) {
        error = failure.GetErrorCode() == kCancel ? PMString() : failure.GetErrorText();
        return failure.GetErrorCode();
    }
    return kSuccess;
}
