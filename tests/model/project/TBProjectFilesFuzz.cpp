// Any bytes as one of a data source's files in the workspace either read or are refused with a
// message, never a crash. The first byte names the file, the rest are its bytes:
//   0  Fields.xml of the File data source "Stock"
//   1  Datasource.xml of the combined data source "Shop" over "Stock" and "Prices"
//   2  View.xml of "Stock": the record panel's columns, and the view defaults applied to a view
//   3  a preset of "Stock" applied to a view
// A configuration that opens is saved, opened again and saved again, and must write the same
// file; a view file that applies is saved from the view, applied to a fresh view and saved
// again, and must write the same file. Every input starts from the workspace as it was made:
// the data sources are closed and their folders put back afterwards. One host with the
// plug-ins the host program loads runs for the whole session.
//
// With TZ_FUZZ_WRITE_SEEDS=<folder> the program writes the files its workspace was made with,
// and a View.xml and a preset saved from a view of "Stock", into that folder as seeds, and ends.

#include "FuzzHost.h"

#include "ITBCommands.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBExternalDataManager.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path gSandbox;
fs::path gWorkspace;
// Every file of the workspace as it was made, by path.
std::map<fs::path, std::string> gMade;

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const uint8_t* data, size_t size)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::map<fs::path, std::string> Files()
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(gWorkspace))
        if (entry.is_regular_file()) files[entry.path()] = Bytes(entry.path());
    return files;
}

void PutWorkspaceBack()
{
    const std::map<fs::path, std::string> now = Files();
    for (const auto& [path, bytes] : now)
        if (!gMade.count(path)) fs::remove(path);
    for (const auto& [path, bytes] : gMade) {
        auto found = now.find(path);
        if (found == now.end() || found->second != bytes)
            Write(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

InterfacePtr<ITBProjectManager> Manager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

bool Save(UIDRef project, const char* name)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, Text(name), kTrue));
    PMString error;
    return save && commands->ProcessCommand(save, kFalse, &error) == kSuccess;
}

UIDRef Open(const char* name)
{
    UIDRef project;
    PMString error;
    if (Manager()->DoCommandOpenProject(Text(name), 0, project, error) != kSuccess) {
        // A provider that tells the user itself leaves the message empty.
        if (error.IsEmpty() && HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) __builtin_trap();
        return UIDRef::gNull;
    }
    return project;
}

void Close(const UIDRef& project)
{
    PMString error;
    if (project.GetDataBase()) Manager()->DoCommandCloseProject(project, error);
}

void CloseAll()
{
    Manager()->CloseAllOpenProjects();
    HeadlessUser::Get().ClearRecord();
}

fs::path DataFile(const char* project, ITBProjectManager::eFileSelector selector)
{
    IDFile file;
    Manager()->GetPathToFile(Text(project), selector, nullptr, &file);
    return file.GetPath();
}

// A view of the project, entered in the workspace's view list as the new-view command enters
// it; the plug-ins are reached through their interfaces only.
UIDRef NewView(const PMString& projectName)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session->GetWorkspaceDataBase();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!db || !views) std::abort();
    const UIDRef view(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVData>(view, IID_ITBDSVDATA)->SetProjectName(projectName);
    views->Append(view.GetUID());
    return view;
}

void DeleteView(const UIDRef& view)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    views->Delete(view.GetUID());
}

// Every part of the open data source written to its files, as a save of the data source
// writes them.
bool SaveParts(const UIDRef& project)
{
    InterfacePtr<ITBProject> opened(project, IID_ITBPROJECT);
    PMString message;
    return opened && opened->Save(0xFFFF, message, kTrue) == 0;
}

// A configuration file as the data source read it, saved and read once more.
void Configuration(const char* name, ITBProjectManager::eFileSelector selector, const uint8_t* data, size_t size)
{
    const fs::path file = DataFile(name, selector);
    Write(file, data, size);
    UIDRef project = Open(name);
    if (!project.GetDataBase()) return;
    if (!SaveParts(project)) __builtin_trap();
    const std::string saved = Bytes(file);
    Close(project);
    project = Open(name);
    if (!project.GetDataBase() || !SaveParts(project) || Bytes(file) != saved) __builtin_trap();
}

// A view file as a view of "Stock" takes it, and as the record panel reads View.xml.
void ViewFile(bool defaults, const uint8_t* data, size_t size)
{
    const UIDRef project = Open("Stock");
    InterfacePtr<ITBProject> stock(project, IID_ITBPROJECT);
    if (!stock) __builtin_trap();
    const UIDRef view = NewView(Text("Stock"));
    PMString error;
    ErrorCode applied = kFailure;
    if (defaults) {
        Write(DataFile("Stock", ITBProjectManager::eViewFile), data, size);
        InterfacePtr<ITBDSVFieldViewList> columns(stock->QueryRecordViewerFieldViewList(error));
        applied = stock->LoadViewDefaults(view, error);
    } else {
        Write(fs::path(stock->GetPresetsFolderLocation().GetUTF8String()) / "Fuzz", data, size);
        applied = stock->LoadViewPreset(Text("Fuzz"), view, error, kFalse);
    }
    if (applied == kSuccess) {
        const IDFile saved(gSandbox / "saved.xml");
        const IDFile again(gSandbox / "again.xml");
        if (stock->SaveView(view, saved, error, 0x23F) != kSuccess) __builtin_trap();
        const UIDRef fresh = NewView(Text("Stock"));
        if (stock->LoadView(fresh, saved, error, kFalse) != kSuccess ||
            stock->SaveView(fresh, again, error, 0x23F) != kSuccess ||
            Bytes(again.GetPath()) != Bytes(saved.GetPath()))
            __builtin_trap();
        DeleteView(fresh);
    } else if (error.IsEmpty()) {
        __builtin_trap();
    }
    DeleteView(view);
}

void MakeFileSource(const char* name, const char* csv)
{
    const fs::path file = gSandbox / (std::string(name) + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    const UIDRef project = Manager()->CreateProject(Text("File"), PMString(), FileUtils::SysFileToPMString(IDFile(file)));
    if (!project.GetDataBase() || !Save(project, name)) std::abort();
}

// "Shop": the rows of Stock with the price of Prices of the same code.
void MakeCombined()
{
    UIDRef project;
    PMString error;
    if (Manager()->DoCommandNewProject(Text("Combined"), project, error) != kSuccess) std::abort();
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    if (!external) std::abort();
    for (const char* name : {"Stock", "Prices"}) {
        auto source = external->NewExternalDataSource();
        source->SetName(Text(name));
        source->SetFieldPrefix(Text(name) + Text("_"));
        source->SetKeyPrefix(Text(name));
        source->SetSynchronizeAutomatically(kTrue);
        external->AddExternalDataSource(source);
    }
    auto root = external->NewExternalDataLink();
    root->SetLinkID(1);
    root->SetParentLinkID(-1);
    root->SetDataSourceName(Text("Stock"));
    external->AddExternalDataLink(root);
    auto prices = external->NewExternalDataLink();
    prices->SetLinkID(2);
    prices->SetParentLinkID(1);
    prices->SetDataSourceName(Text("Prices"));
    prices->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField, Text("Prices_Code"),
                                               ITBDSVFilter::kEquals, Text("Stock_Code"));
    external->AddExternalDataLink(prices);
    if (!Save(project, "Shop")) std::abort();
}

void WriteSeed(const fs::path& folder, const char* name, char kind, const fs::path& file)
{
    const std::string bytes = std::string(1, kind) + Bytes(file);
    Write(folder / name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void WriteSeeds(const fs::path& folder)
{
    WriteSeed(folder, "fields", '\0', DataFile("Stock", ITBProjectManager::eFieldsFile));
    WriteSeed(folder, "combined", '\1', DataFile("Shop", ITBProjectManager::eDatasourceFile));
    const UIDRef project = Open("Stock");
    InterfacePtr<ITBProject> stock(project, IID_ITBPROJECT);
    const UIDRef view = NewView(Text("Stock"));
    PMString error;
    if (!stock || stock->SaveViewDefaults(view, error) != kSuccess ||
        stock->SaveViewPreset(Text("Everything"), view, error, 0x7FF) != kSuccess)
        std::abort();
    WriteSeed(folder, "view-defaults", '\2', DataFile("Stock", ITBProjectManager::eViewFile));
    WriteSeed(folder, "preset", '\3', fs::path(stock->GetPresetsFolderLocation().GetUTF8String()) / "Everything");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gSandbox = StartFuzzHost("projectfiles", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    gWorkspace = gSandbox / "workspace";
    fs::create_directories(gWorkspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (!preferences || !settings) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(gWorkspace)));
    settings->SetKeyValue(Text("KeyFields"), Text("Code"), Text("File"), kFalse);
    MakeFileSource("Stock", "Code,Name,Colour,Stock\nA1,Oak Desk Lamp,Brown,4\nA2,Linen Cushion,White,0\n");
    MakeFileSource("Prices", "Code,Price\nA1,49.90\nA2,24.50\n");
    MakeCombined();
    CloseAll();
    if (const char* seeds = std::getenv("TZ_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    gMade = Files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    switch (data[0] % 4) {
        case 0:
            Configuration("Stock", ITBProjectManager::eFieldsFile, bytes, count);
            break;
        case 1:
            Configuration("Shop", ITBProjectManager::eDatasourceFile, bytes, count);
            break;
        case 2:
            ViewFile(true, bytes, count);
            break;
        default:
            ViewFile(false, bytes, count);
            break;
    }
    CloseAll();
    PutWorkspaceBack();
    return 0;
}
