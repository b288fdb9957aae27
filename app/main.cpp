// tabrova-host: the headless host program. It loads both plug-ins through their exported
// GetPlugIn, starts the host, runs one job and quits, printing what happened.

#include "DataSourcePanelDemo.h"
#include "HostRun.h"
#include "JobHelp.h"
#include "Jobs.h"
#include "VersionsPanelDemo.h"

#include "user/HeadlessUser.h"
#include "user/UserScript.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iostream>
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

// Queues the answers of the --user file; false, with the reason on stderr, when it cannot be
// read or a line is wrong (then nothing is queued).
bool LoadUserAnswers(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        std::cerr << "tabrova-host: the user's answers " << file << " cannot be read\n";
        return false;
    }
    std::string error;
    if (UserScript::Load(text.str(), error)) return true;
    std::cerr << "tabrova-host: " << file << ", " << error << "\n";
    return false;
}

void PrintUserRecord(std::ostream& out)
{
    out << "\nThe user's record:\n";
    std::istringstream lines(HeadlessUser::Get().Dump());
    for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    out << "Scripted answers not taken: " << HeadlessUser::Get().CountPendingAnswers() << "\n";
}

// tabrova-host ... script WORKSPACE FILE [--data NAME=CSV]... [--document DOCUMENT], its arguments
// from `first` on.
int RunScript(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    if (first + 1 >= argc) return Usage();
    const std::filesystem::path workspace = argv[first];
    const std::filesystem::path script = argv[first + 1];
    std::vector<DataSourceOption> data;
    std::filesystem::path document;
    for (int k = first + 2; k < argc; k += 2) {
        if (std::string(argv[k]) == "--document" && k + 1 < argc && document.empty()) {
            document = argv[k + 1];
            continue;
        }
        if (std::string(argv[k]) != "--data" || k + 1 >= argc) return Usage();
        const std::string value = argv[k + 1];
        const size_t equals = value.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) return Usage();
        data.push_back({value.substr(0, equals), value.substr(equals + 1)});
    }
    if (!userFile.empty() && !LoadUserAnswers(userFile)) return 2;
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    const int status = RunScriptJob(workspace, script, data, options, std::cout, std::cerr, document);
    if (!userFile.empty()) PrintUserRecord(std::cout);
    return status;
}

// tabrova-host ... dialog EXAMPLE [--document FILE] [--book N] [--resource N] OPERATION [ARG]...,
// its arguments from `first` on (the options anywhere after EXAMPLE; with --resource no
// OPERATION).
int RunDialog(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    if (first >= argc) return Usage();
    const std::filesystem::path example = argv[first];
    DialogJobTargets targets;
    std::vector<std::string> rest;
    for (int k = first + 1; k < argc; ++k) {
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
    const int status = RunDialogJob(example, operation, arguments, !userFile.empty(), options, std::cout, targets);
    if (!userFile.empty()) PrintUserRecord(std::cout);
    return status;
}

// tabrova-host ... versions EXAMPLE [--frame-based] [--unconfigured] [--png FILE], its
// arguments from `first` on.
int RunVersions(JobOptions& options, const std::string& userFile, int argc, char** argv, int first)
{
    const std::filesystem::path example = argv[first];
    VersionsJobOptions versions;
    PictureOptions pictures;
    for (int k = first + 1; k < argc; ++k) {
        const std::string option = argv[k];
        if (option == "--frame-based")
            versions.fFrameBased = true;
        else if (option == "--unconfigured")
            versions.fUnconfigured = true;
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
    const int status = RunVersionsJob(example, options, pictures, versions, std::cout);
    if (!userFile.empty()) PrintUserRecord(std::cout);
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
    const std::string job = argv[i];
    const std::filesystem::path target = argv[i + 1];
    if (job == "script") return RunScript(options, userFile, argc, argv, i + 1);
    if (job == "dialog") return RunDialog(options, userFile, argc, argv, i + 1);
    if (job == "versions") return RunVersions(options, userFile, argc, argv, i + 1);
    if (job != "demo" && job != "dump" && job != "panel") return Usage();
    int32_t row = 0;
    PictureOptions pictures;
    PanelJobOptions panel;
    for (int k = i + 2; k < argc; k += 2) {
        const std::string option = argv[k];
        if ((option == "--dump" || option == "--document") && job == "panel") {
            (option == "--dump" ? panel.fDump : panel.fFront.fDocument) = true;
            --k;
            continue;
        }
        if (option == "--update" && job == "panel") {
            panel.fUpdate = true;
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
        if (option == "--locked" && job == "panel") {
            panel.fLibraryLocked = true;
            --k;
            continue;
        }
        if (k + 1 >= argc) return Usage();
        const std::string value = argv[k + 1];
        const size_t equals = value.find('=');
        if (option == "--row" && job == "panel")
            row = std::atoi(value.c_str());
        else if (option == "--data" && job == "panel")
            panel.fData = std::filesystem::absolute(value);
        else if (option == "--print" && job == "panel" &&
                 (value == "document" || value == "data" || value == "clipboard"))
            panel.fPrint = value;
        else if (option == "--print" && job == "panel" && value == "menus")
            panel.fPrintMenus = true;
        else if (option == "--library" && job == "panel")
            panel.fLibrary = std::filesystem::absolute(value);
        else if (option == "--group" && job == "panel")
            panel.fGroup = value;
        else if (option == "--second" && job == "panel" &&
                 (value == "plain" || value == "locked" || value == "filtered" || value == "grouped"))
            panel.fSecond = value;
        else if (option == "--draw" && job == "panel" && equals != std::string::npos && equals > 0 &&
                 equals + 1 < value.size())
            panel.fDraws.emplace_back(value.substr(0, equals), std::filesystem::absolute(value.substr(equals + 1)));
        else if (option == "--png" && job != "demo")
            pictures.fPNG = value;
        else if (option == "--scale" && job == "dump" && std::atof(value.c_str()) > 0 &&
                 std::atof(value.c_str()) <= 16)
            pictures.fScale = std::atof(value.c_str());
        else if (option == "--pdf" && job != "panel")
            pictures.fPDF = value;
        else if (option == "--select" && job == "panel" && value.find('.') != std::string::npos)
            panel.fFront.fSelect = value;
        else
            return Usage();
    }
    // Only a library shown can be locked.
    if (panel.fLibraryLocked && panel.fLibrary.empty()) return Usage();
    // A field is selected in the document the job puts in front.
    if (!panel.fFront.fSelect.empty() && !panel.fFront.fDocument) return Usage();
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
    const int status = job == "demo"    ? RunDemoJob(target, options, pictures, std::cout)
                       : job == "panel" ? RunPanelJob(target, row, options, pictures, panel, std::cout)
                                        : RunDumpJob(target, options, pictures, std::cout);
    if (!userFile.empty()) PrintUserRecord(std::cout);
    return status;
}
