#include "FailedSteps.h"
#include "Workspace.h"
#include "DataSourceFields.h"
#include "HostRun.h"
#include "Jobs.h"

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptOutput.h"
#include "session/ISession.h"

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// A data source's name names its folder in the workspace: a name that would reach outside
// it, or past one level of it, is refused.
bool IsPlainDataSourceName(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return false;
    return name != "." && name != "..";
}

// A --data that names a data source of the workspace with another file: the file is not
// read, so say which source is used and where its records come from.
void TellWhereAnExistingSourceIsFrom(const DataSourceOption& data, ITBProject* existing,
                                     const std::filesystem::path& csv, std::ostream& err)
{
    InterfacePtr<ITBDataProvider> provider(existing, IID_ITBDATAPROVIDER);
    const PMString specifier = provider ? provider->GetSpecifier() : PMString();
    IDFile source;
    std::error_code unknown;
    if (!specifier.IsEmpty() && FileUtils::PMStringToIDFile(specifier, source) &&
        std::filesystem::equivalent(source.GetPath(), csv, unknown))
        return;
    err << "tabrova-host: the data source \"" << data.fName << "\" exists in the workspace and is used as it is";
    if (!specifier.IsEmpty() && FileUtils::PMStringToIDFile(specifier, source))
        err << ", its records read from " << source.GetPathString();
    else if (!specifier.IsEmpty())
        err << ", its records read from " << specifier.GetUTF8String();
    err << "; " << data.fCSV.string() << " is not read\n";
}

// What each synchronisation of the run did, as the panels' synchronise reports it: the
// script's own synchronisations are silent.
void TellWhatSynchronisationsDid(std::ostream& err)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
        ITBProject::SynchroniseCounts counts;
        if (!project || !project->GetLastSynchroniseCounts(counts)) continue;
        err << "The data source \"" << project->GetProjectName().GetUTF8String() << "\" was synchronised: "
            << counts.fUpdated << (counts.fUpdated == 1 ? " record" : " records") << " changed, " << counts.fNew
            << " added, " << counts.fDeleted << " deleted, " << counts.fUnchanged << " unchanged.\n";
    }
}

// The file a --data names, and the sheet a workbook's "#Sheet" names: a path that is a file as
// it stands is the whole path, so a file whose name holds a "#" is still found; else the first
// "#" after which the path is a file ends it, so a sheet's name may hold a "#" too.
struct DataFile {
    std::filesystem::path fPath;
    std::string fSheet;
    bool fWorkbook = false;
};

bool IsWorkbookPath(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".xlsx" || extension == ".xlsm";
}

DataFile DataFileOf(const std::filesystem::path& named)
{
    DataFile file{std::filesystem::absolute(named), {}, false};
    const std::string text = named.string();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file.fPath, missing)) {
        // None is a file: the first "#" after a workbook's name ends it, to name what is missing.
        size_t chosen = std::string::npos;
        for (size_t mark = text.find('#'); mark != std::string::npos; mark = text.find('#', mark + 1)) {
            const std::filesystem::path before = std::filesystem::absolute(text.substr(0, mark));
            if (std::filesystem::is_regular_file(before, missing)) {
                chosen = mark;
                break;
            }
            if (chosen == std::string::npos && IsWorkbookPath(before)) chosen = mark;
        }
        if (chosen != std::string::npos) {
            file.fPath = std::filesystem::absolute(text.substr(0, chosen));
            file.fSheet = text.substr(chosen + 1);
        }
    }
    file.fWorkbook = IsWorkbookPath(file.fPath);
    return file;
}

// Why a data file cannot be read, as the system says it.
std::string WhyUnreadable(const std::filesystem::path& path)
{
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (failure) return failure.message();
    if (std::filesystem::is_directory(status)) return "it is a folder";
    return "it is no file";
}

}  // namespace

bool ProvideDataSource(const DataSourceOption& data, std::ostream& err)
{
    if (!IsPlainDataSourceName(data.fName)) {
        err << "tabrova-host: \"" << data.fName
            << "\" is no data source name (no \"/\", \"\\\", \":\", \".\" or \"..\")\n";
        return false;
    }
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    Utils<ITBCommands> commands;
    if (!manager || !settings || !commands) {
        err << "tabrova-host: the project manager is not available\n";
        return false;
    }
    const PMString name(data.fName.c_str(), PMString::kDontTranslateDuringCall);
    const DataFile file = DataFileOf(data.fCSV);
    const std::filesystem::path& csv = file.fPath;
    // An existing data source is the user's: it is opened as it is, never made again.
    InterfacePtr<ITBProject> existing(manager->QueryProjectByName(name, 1));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (existing) {
        TellWhereAnExistingSourceIsFrom(data, existing.get(), csv, err);
        if (!data.fKey.empty() || !data.fFieldFiles.empty() || !data.fFields.empty())
            err << "tabrova-host: the data source \"" << data.fName
                << "\" is there already: its key and field settings stay as they are\n";
        return true;
    }

    std::error_code missing;
    if (!std::filesystem::is_regular_file(csv, missing)) {
        err << "tabrova-host: the data file " << data.fCSV.string() << " cannot be read: ";
        if (!file.fSheet.empty()) err << csv.string() << ": ";
        err << WhyUnreadable(csv) << "\n";
        return false;
    }
    if (!file.fSheet.empty() && !file.fWorkbook) {
        err << "tabrova-host: " << data.fCSV.string() << " names a sheet, but " << csv.string()
            << " is no workbook (.xlsx)\n";
        return false;
    }
    // A workbook goes to the spreadsheet provider, any other file to the File provider. Empty
    // key fields: the provider keys the records by the first column.
    const PMString provider(file.fWorkbook ? "Excel" : "File", PMString::kDontTranslateDuringCall);
    settings->SetKeyValue(PMString("KeyFields"), PMString(data.fKey.c_str(), PMString::kDontTranslateDuringCall),
                          provider, kFalse);
    if (file.fWorkbook)
        settings->SetKeyValue(PMString("Sheet"), PMString(file.fSheet.c_str(), PMString::kDontTranslateDuringCall),
                              provider, kFalse);
    UIDRef project = manager->CreateProject(provider, PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    if (!project.GetDataBase()) {
        const PMString why = ErrorUtils::PMGetGlobalErrorString();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        err << "tabrova-host: no data source could be made from " << data.fCSV.string()
            << (why.IsEmpty() ? std::string() : ": " + why.GetUTF8String()) << "\n";
        return false;
    }
    // The settings are taken before the first load, which formats every record once with them.
    {
        InterfacePtr<ITBProject> made(project, IID_ITBPROJECT);
        if (!ApplyFieldSettings(made.get(), data, err)) {
            manager->CloseProject(project);
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            err << "tabrova-host: no data source \"" << data.fName << "\" was made from " << data.fCSV.string() << "\n";
            return false;
        }
    }
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, name, kFalse));
    PMString error;
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
        // A provider that refused its file told the user in an alert and left the command
        // silent: its reason is the provider's last error.
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (error.IsEmpty() && provider) error = provider->GetLastErrorText();
        err << "tabrova-host: the data source \"" << data.fName << "\" could not be saved: "
            << (error.IsEmpty() ? std::string("its provider gave no reason") : error.GetUTF8String()) << "\n";
        return false;
    }
    return true;
}

int RunScriptJob(const std::filesystem::path& workspace, const std::filesystem::path& script,
                 const std::vector<DataSourceOption>& data, const JobOptions& options, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& document, const KeepOptions& keep)
{
    // What the script prints is the job's output; the host's own lines go with the errors.
    auto host = StartHostForJob(options, err, workspace);
    if (!host->IsRunning()) return 1;
    if (!UseWorkspace(std::filesystem::absolute(workspace), err)) return 1;
    // The host's first idle closes the data sources nothing shows: it runs before the named
    // ones are opened, so that they stay open for the script.
    host->RunIdle();
    for (const DataSourceOption& source : data)
        if (!ProvideDataSource(source, err)) return 1;
    if (!document.empty()) {
        UIDRef opened;
        if (DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(document)), &opened) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            err << "tabrova-host: the document " << document.string() << " cannot be opened\n";
            return 1;
        }
        DocumentManager::Get().SetFrontDocument(opened);
        host->RunIdle();
    }

    FailedSteps::EndStep(document.empty() ? "opening the data sources" : "opening the data sources and the document");
    // What the script opens or makes from here on is the run's.
    const RunDocuments made;
    RunScriptParams params;
    ErrorCode result = kFailure;
    {
        // The runner is the plug-in's: let it go before the host unloads the plug-ins.
        const IDFile file(std::filesystem::absolute(script));
        Utils<IScriptUtils> utils;
        InterfacePtr<IScriptRunner> runner(utils ? utils->QueryScriptRunner(file) : nullptr);
        if (!runner) {
            err << "no script runner for " << script.string() << "\n";
            return 2;
        }
        ScriptOutput::SetSink([&out](const PMString& line) { out << line.GetUTF8String() << "\n" << std::flush; });
        result = runner->RunFile(file, params);
        ScriptOutput::SetSink(nullptr);
    }
    // Before the idle closes the data sources nothing shows.
    TellWhatSynchronisationsDid(err);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    host->RunIdle();
    if (result == kSuccess) {
        const bool kept = made.Keep(keep, err);
        host->Quit();
        return kept ? 0 : 1;
    }
    // A script that stopped part way leaves its documents half done: what --save or --pdf
    // names (the user's own document among them) keeps what it held before the run.
    const PMString& message = params.GetErrorMessage();
    err << (message.IsEmpty() ? std::string("the script failed") : message.GetUTF8String()) << "\n";
    if (!keep.fSave.empty() || !keep.fPDF.empty())
        err << "The script failed: nothing was saved or exported.\n";
    host->Quit();
    return 1;
}
