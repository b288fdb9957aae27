// tabrova-host: the headless host program. It loads both plug-ins through their exported
// GetPlugIn, starts the host, runs one job and quits, printing what happened.

#include "ExampleRuns.h"
#include "FailedSteps.h"
#include "HostRun.h"
#include "JobHelp.h"
#include "Jobs.h"
#include "LibraryPanelPrint.h"
#include "PanelJob.h"
#include "UserStepsPrint.h"
#include "VersionsJob.h"

#include "user/HeadlessUser.h"
#include "user/UserScreen.h"
#include "user/UserScript.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    JobHelp::PrintUsage(std::cerr);
    return 2;
}

// tabrova-host help [JOB]: the job's arguments and options, or without one the usage.
int PrintJobHelp(int argc, char** argv, int first)
{
    if (first == argc) {
        JobHelp::PrintUsage(std::cout);
        return 0;
    }
    if (first + 1 != argc) return Usage();
    if (JobHelp::PrintJob(std::cout, argv[first])) return 0;
    std::cerr << "tabrova-host: there is no job " << argv[first] << "; the jobs are " << JobHelp::JobNames() << "\n";
    return 2;
}

// The lines of the --user file, as written, for naming those the run did not take.
std::vector<std::string> gUserLines;

// Queues the answers of the --user file; false, with the reason on stderr, when it cannot be
// read or a line is wrong (then nothing is queued). An empty file answers nothing.
bool LoadUserAnswers(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text =
        in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
    if (!in.is_open() || in.bad()) {
        std::cerr << "tabrova-host: the user's answers " << file << " cannot be read\n";
        return false;
    }
    std::string error;
    if (!UserScript::Load(text, error)) {
        std::cerr << "tabrova-host: " << file << ", " << error << "\n";
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        gUserLines.push_back(line);
    }
    return true;
}

// The user's record whole with --trace; else each line the run took with what it asked.
void PrintUserRecord(const JobOptions& options, std::ostream& out)
{
    if (options.fTrace) {
        out << "\nThe user's record:\n";
        std::istringstream lines(HeadlessUser::Get().Dump());
        for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    } else {
        PrintUserSteps(HeadlessUser::Get().GetRecord(), HeadlessUser::Get().GetToldLines(), out);
    }
    // A line refused while the job ran that no panel run reported yet.
    const std::string stop = HeadlessUser::Get().TakeScriptStop();
    if (!stop.empty()) out << "The script stopped at " << stop << "\n";
    const size_t pending = HeadlessUser::Get().CountPendingAnswers();
    if (options.fTrace || pending != 0) out << "Scripted answers not taken: " << pending << "\n";
    // Each line the run never got to, by its number, so that a misspelt or misplaced line
    // does not pass unseen.
    for (const int32_t line : HeadlessUser::Get().GetPendingScriptLines()) {
        const size_t at = static_cast<size_t>(line) - 1;
        const std::string text = at < gUserLines.size() ? gUserLines[at] : std::string();
        const size_t first = text.find_first_not_of(" \t");
        out << "  line " << line << " not run: " << (first == std::string::npos ? "" : text.substr(first)) << "\n";
    }
}

// --data NAME=CSV at argv[k], or one of the --key COLUMN, --fields FILE and --field SETTINGS
// that follow a --data and go with it: true, `k` on its value, when it is one of them, `wrong`
// set when it is not given as it should be.
bool TakeDataSourceOption(int argc, char** argv, int& k, std::vector<DataSourceOption>& data, bool& wrong)
{
    const std::string option = argv[k];
    if (option != "--data" && option != "--key" && option != "--fields" && option != "--field") return false;
    wrong = k + 1 >= argc;
    if (wrong) return true;
    const std::string value = argv[++k];
    if (option == "--data") {
        const size_t equals = value.find('=');
        wrong = equals == std::string::npos || equals == 0 || equals + 1 == value.size();
        if (!wrong) data.push_back({value.substr(0, equals), value.substr(equals + 1), {}, {}, {}});
        return true;
    }
    wrong = data.empty() || value.empty() || (option == "--key" && !data.back().fKey.empty());
    if (wrong) return true;
    if (option == "--key")
        data.back().fKey = value;
    else if (option == "--fields")
        data.back().fFieldFiles.push_back(value);
    else
        data.back().fFields.push_back(value);
    return true;
}

// --save FILE or --pdf FILE at argv[k], `k` then on its value.
bool TakeKeepOption(int argc, char** argv, int& k, KeepOptions& keep, bool& wrong)
{
    const std::string option = argv[k];
    if (option != "--save" && option != "--pdf") return false;
    std::filesystem::path& file = option == "--save" ? keep.fSave : keep.fPDF;
    wrong = k + 1 >= argc || !file.empty() || std::string(argv[k + 1]).empty();
    // Written where the user named them, whatever folder the job works in.
    if (!wrong) file = std::filesystem::absolute(argv[++k]);
    return true;
}

// tabrova-host ... script WORKSPACE FILE [--data NAME=CSV [--key COLUMN] [--fields FILE]
// [--field SETTINGS]...]... [--document DOCUMENT] [--save FILE] [--pdf FILE], its arguments from
// `first` on.
int RunScript(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    if (first + 1 >= argc) return Usage();
    const std::filesystem::path workspace = argv[first];
    const std::filesystem::path script = argv[first + 1];
    std::vector<DataSourceOption> data;
    std::filesystem::path document;
    KeepOptions keep;
    for (int k = first + 2; k < argc; ++k) {
        bool wrong = false;
        if (TakeDataSourceOption(argc, argv, k, data, wrong) || TakeKeepOption(argc, argv, k, keep, wrong)) {
            if (wrong) return Usage();
            continue;
        }
        if (std::string(argv[k]) == "--document" && k + 1 < argc && document.empty()) {
            document = argv[++k];
            continue;
        }
        return Usage();
    }
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    const int status = FailedSteps::Finish(
        RunScriptJob(workspace, script, data, options, std::cout, std::cerr, document, keep),
        "the script " + script.filename().string(), std::cerr);
    if (!userFile.empty()) PrintUserRecord(options, std::cout);
    return status;
}

// tabrova-host ... dialog FOLDER --data NAME=CSV ... [--document FILE] [--book N]
// [--resource N] [--save FILE] [--pdf FILE] OPERATION [ARG]..., its arguments from `first` on
// (the options anywhere after FOLDER; with --resource no OPERATION).
int RunDialog(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    if (first >= argc) return Usage();
    const std::filesystem::path example = argv[first];
    DialogJobTargets targets;
    std::vector<std::string> rest;
    for (int k = first + 1; k < argc; ++k) {
        bool wrong = false;
        if (TakeDataSourceOption(argc, argv, k, targets.fData, wrong) ||
            TakeKeepOption(argc, argv, k, targets.fKeep, wrong)) {
            if (wrong) return Usage();
            continue;
        }
        const std::string option = argv[k];
        const bool valued = option == "--document" || option == "--book" || option == "--resource";
        if (option == "--select-frames" && k + 1 < argc) {
            std::stringstream numbers(argv[++k]);
            for (std::string number; std::getline(numbers, number, ',');) {
                const int frame = std::atoi(number.c_str());
                if (frame <= 0 || std::to_string(frame) != number) return Usage();
                targets.fSelectFrames.push_back(frame);
            }
            if (targets.fSelectFrames.empty()) return Usage();
            continue;
        }
        if (option == "--select-text" && k + 3 < argc) {
            int32_t* values[] = {&targets.fSelectStory, &targets.fSelectStart, &targets.fSelectEnd};
            for (int32_t* value : values) {
                const std::string text = argv[++k];
                *value = std::atoi(text.c_str());
                if (*value < 0 || std::to_string(*value) != text) return Usage();
            }
            if (targets.fSelectStory <= 0 || targets.fSelectEnd < targets.fSelectStart) return Usage();
            continue;
        }
        if (!valued) {
            rest.push_back(option);
            continue;
        }
        if (k + 1 >= argc) return Usage();
        const std::string value = argv[++k];
        if (option == "--document") {
            targets.fDocument = value;
            continue;
        }
        const int number = std::atoi(value.c_str());
        if (number <= 0 || std::to_string(number) != value) return Usage();
        (option == "--book" ? targets.fBookCopies : targets.fResource) = number;
    }
    if (targets.fResource == 0 && rest.empty()) return Usage();
    const std::string operation = targets.fResource != 0 ? std::string() : rest.front();
    const std::vector<std::string> arguments(rest.begin() + (targets.fResource != 0 ? 0 : 1), rest.end());
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    const int status =
        FailedSteps::Finish(RunDialogJob(example, operation, arguments, !userFile.empty(), options, std::cout, targets),
                            operation.empty() ? "the dialog " + std::to_string(targets.fResource)
                                                              : "the operation " + operation,
                            std::cerr);
    if (!userFile.empty()) PrintUserRecord(options, std::cout);
    return status;
}

// tabrova-host ... versions FOLDER [--data NAME=CSV ...]... [--document FILE] [--png FILE],
// its arguments from `first` on.
int RunVersions(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    const std::filesystem::path example = argv[first];
    VersionsJobOptions versions;
    PictureOptions pictures;
    for (int k = first + 1; k < argc; ++k) {
        bool wrong = false;
        if (TakeDataSourceOption(argc, argv, k, versions.fData, wrong)) {
            if (wrong) return Usage();
            continue;
        }
        const std::string option = argv[k];
        if (option == "--document" && k + 1 < argc && versions.fDocument.empty())
            versions.fDocument = argv[++k];
        else if (option == "--png" && k + 1 < argc)
            pictures.fPNG = std::filesystem::absolute(argv[++k]);
        else
            return Usage();
    }
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    const int status =
        FailedSteps::Finish(RunVersionsJob(example, options, pictures, versions, std::cout), "the versions panel", std::cerr);
    if (!userFile.empty()) PrintUserRecord(options, std::cout);
    return status;
}

// tabrova-host ... demo EXAMPLES [FOLDER]..., its arguments from `first` on.
int RunExamples(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    const std::filesystem::path examples = argv[first];
    std::vector<std::string> only;
    for (int k = first + 1; k < argc; ++k) {
        if (std::string(argv[k]).rfind("--", 0) == 0) return Usage();
        only.emplace_back(argv[k]);
    }
    // Each example's command names the user's answers it runs on.
    if (!userFile.empty()) {
        std::cerr << "tabrova-host: the examples' commands take their own --user files\n";
        return 2;
    }
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    return RunExamplesJob(examples, only, options, std::cout);
}

// tabrova-host ... luadoc FOLDER, FOLDER at `first`.
int RunLuaDoc(JobOptions& options, const std::string& userFile, int argc, int first,
              const std::filesystem::path& folder)
{
    if (first + 1 != argc) return Usage();
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    const int status = RunLuaDocJob(folder, options, std::cout, std::cerr);
    if (!userFile.empty()) PrintUserRecord(options, std::cout);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    JobOptions options;
    std::string userFile;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            JobHelp::PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--trace") {
            options.fTrace = true;
            continue;
        }
        if (arg == "--keep-sandbox") {
            options.fKeepSandbox = true;
            continue;
        }
        if (arg == "--now" && i + 1 < argc) {
            IDTime ignored;
            options.fNow = argv[++i];
            if (!ParseHostTime(options.fNow, ignored)) {
                std::cerr << "tabrova-host: --now takes a time as 2024-05-06T07:08:09Z, not " << options.fNow << "\n";
                return 2;
            }
            continue;
        }
        if (arg == "--separators" && i + 2 < argc) {
            options.fDecimalSeparator = argv[++i];
            options.fThousandsSeparator = argv[++i];
            if (options.fDecimalSeparator.empty()) return Usage();
            continue;
        }
        if ((arg == "--sandbox" || arg == "--plugin" || arg == "--user") && i + 1 < argc) {
            // Taken from where the program started, so that every path made into the sandbox
            // names the same folder whoever reads it.
            if (arg == "--sandbox")
                options.fSandboxRoot = std::filesystem::absolute(argv[++i]);
            else if (arg == "--user")
                userFile = argv[++i];
            else
                options.fPlugInLibraries.emplace_back(argv[++i]);
            continue;
        }
        if (arg.rfind("--", 0) == 0) return Usage();
        break;
    }
    if (i < argc && std::string(argv[i]) == "help") return PrintJobHelp(argc, argv, i + 1);
    if (i + 1 >= argc) return Usage();
    // Standard error is the run's screen: without a --user file nobody else sees the alerts
    // answered for the user, and the bars of long work show while it is a terminal. A run
    // that prints no record keeps no progress steps.
    UserScreen screen(std::cerr, userFile.empty(), isatty(STDERR_FILENO) == 1);
    HeadlessUser::Get().SetScreen(&screen);
    HeadlessUser::Get().SetRecordsProgress(!userFile.empty());
    struct Unset {
        ~Unset() { HeadlessUser::Get().SetScreen(nullptr); }
    } unset;
    const std::string job = argv[i];
    const std::filesystem::path target = argv[i + 1];
    if (job == "script") return RunScript(options, userFile, argc, argv, i + 1);
    if (job == "dialog") return RunDialog(options, userFile, argc, argv, i + 1);
    if (job == "versions") return RunVersions(options, userFile, argc, argv, i + 1);
    if (job == "luadoc") return RunLuaDoc(options, userFile, argc, i + 1, target);
    if (job == "demo") return RunExamples(options, userFile, argc, argv, i + 1);
    if (job != "dump" && job != "panel") return Usage();
    int32_t row = 0;
    PictureOptions pictures;
    PanelJobOptions panel;
    KeepOptions keep;
    panel.fKeepDocuments = &keep;
    for (int k = i + 2; k < argc; k += 2) {
        const std::string option = argv[k];
        // The panel job's --data NAME=CSV is data of the user's own; --pdf and --save keep its
        // front document.
        if (job == "panel") {
            bool wrong = false;
            int at = k;
            if (TakeDataSourceOption(argc, argv, at, panel.fOwnData, wrong) || TakeKeepOption(argc, argv, at, keep, wrong)) {
                if (wrong) return Usage();
                continue;
            }
        }
        if (option == "--dump" && job == "panel") {
            panel.fDump = true;
            --k;
            continue;
        }
        if (option == "--record-panel" && job == "panel") {
            panel.fRecordPanel = true;
            --k;
            continue;
        }
        if (option == "--rules" && job == "panel") {
            panel.fRulesPanel = true;
            --k;
            continue;
        }
        if (option == "--sources" && job == "panel") {
            panel.fSources = true;
            --k;
            continue;
        }
        if (option == "--book" && job == "panel") {
            panel.fBookPanel = true;
            --k;
            continue;
        }
        if (k + 1 >= argc) return Usage();
        const std::string value = argv[k + 1];
        const size_t equals = value.find('=');
        if (option == "--row" && job == "panel")
            row = std::atoi(value.c_str());
        else if (option == "--print" && job == "panel" &&
                 (value == "document" || value == "data" || value == "clipboard"))
            panel.fPrint = value;
        else if (option == "--print" && job == "panel" && value == "menus")
            panel.fPrintMenus = true;
        else if (option == "--group" && job == "panel")
            panel.fGroup = value;
        else if (option == "--draw" && job == "panel" && equals != std::string::npos && equals > 0 &&
                 equals + 1 < value.size())
            panel.fDraws.emplace_back(value.substr(0, equals), std::filesystem::absolute(value.substr(equals + 1)));
        else if (option == "--png")
            pictures.fPNG = value;
        else if (option == "--scale" && job == "dump" && std::atof(value.c_str()) > 0 &&
                 std::atof(value.c_str()) <= 16)
            pictures.fScale = std::atof(value.c_str());
        else if (option == "--pdf" && job == "dump")
            pictures.fPDF = value;
        else if (option == "--document" && job == "panel" && IsLibraryFile(value) && panel.fLibrary.empty())
            panel.fLibrary = std::filesystem::absolute(value);
        else if (option == "--document" && job == "panel" && panel.fFront.fFile.empty())
            panel.fFront.fFile = value;
        else if (option == "--select" && job == "panel" && value.find('.') != std::string::npos)
            panel.fFront.fSelect = value;
        else
            return Usage();
    }
    // A field is selected in the document the job puts in front.
    if (!panel.fFront.fSelect.empty() && !HasFrontDocument(panel.fFront)) return Usage();
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;

    // Outlives every host the job starts: the sandbox goes only after the last one quit.
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    // Pictures are written where the user named them, not in the sandbox.
    if (!pictures.fPNG.empty()) pictures.fPNG = std::filesystem::absolute(pictures.fPNG);
    if (!pictures.fPDF.empty()) pictures.fPDF = std::filesystem::absolute(pictures.fPDF);
    const int status = FailedSteps::Finish(job == "panel" ? RunPanelJob(target, row, options, pictures, panel, std::cout)
                                                          : RunDumpJob(target, options, pictures, std::cout),
                                           job == "panel" ? "the panel" : "the dump of " + target.string(), std::cerr);
    if (!userFile.empty()) PrintUserRecord(options, std::cout);
    return status;
}
