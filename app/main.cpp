// tabrova-host: the headless host program. It loads both plug-ins through their exported
// GetPlugIn, starts the host, runs one job and quits, printing what happened.

#include "DataSourcePanelDemo.h"
#include "ExampleRuns.h"
#include "HostRun.h"
#include "LibraryPanelDemo.h"
#include "Jobs.h"
#include "VersionsPanelDemo.h"

#include "user/HeadlessUser.h"
#include "user/UserScript.h"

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

void PrintUsage(std::ostream& out)
{
    out << "usage: tabrova-host [--sandbox DIR | --keep-sandbox] [--plugin LIBRARY]... [--user FILE] JOB ARGS\n"
           "jobs:\n"
           "  demo EXAMPLES [FOLDER]...\n"
           "                        run the commands of the examples EXAMPLES/README.md lists (only\n"
           "                        those of each FOLDER named) in order on a copy of them, printing\n"
           "                        what each shows and what it printed\n"
           "  demo EXAMPLE-FOLDER [--pdf FILE]\n"
           "                        the showcases still built into this program, on a folder with\n"
           "                        products.csv: build a document from its products, save, reopen,\n"
           "                        dump; with --pdf also export the catalogue it built as a PDF file\n"
           "  dump DOCUMENT [--png FOLDER [--scale N]] [--pdf FILE]\n"
           "                        open a saved document and dump it; --png writes a picture of\n"
           "                        each spread into FOLDER (N pixels a point, 2 unless given),\n"
           "                        --pdf the document as a PDF file\n"
           "  panel FOLDER DATA... [--row N] [--png FILE] [--group FIELD]\n"
           "                        [--draw FIELD=FILE]... [--dump] [--document FILE | --showcase-document]\n"
           "                        [--select KEY.FIELD]\n"
           "                        [--print document|data|clipboard|menus]\n"
           "                        [--record-panel] [--rules] [--book] [--sources]\n"
           "                        [--save FILE] [--pdf FILE]\n"
           "                        FOLDER as the workspace, the data sources of DATA opened or made\n"
           "                        there; open the first one's panel, scrolled to row N,\n"
           "                        and print the texts of the rows it draws; --png writes its picture;\n"
           "                        --group groups them by FIELD, --draw has the Lua script in FILE draw\n"
           "                        the cells of FIELD, --dump prints the table's draw line by line;\n"
           "                        --print menus prints the menu tree with its states after each\n"
           "                        menu and undo line of the --user script;\n"
           "                        --document opens the saved document FILE in front, --select\n"
           "                        selects one placed field there and prints what the panel outlines;\n"
           "                        --showcase-document puts the built-in showcases' document (the\n"
           "                        prices placed after their SKUs) in front instead;\n"
           "                        the panels the --user lines open (\"menu \\\"Main:File:New:New Data\n"
           "                        Source:Catalogue\\\"\") are those pointer lines drag onto by their\n"
           "                        place (\"drag 10 50 to panel 2 10 70\"), each printed after the lines;\n"
           "                        --print document|data prints after each\n"
           "                        menu and undo line of --user the front document's placed fields\n"
           "                        or the data source's records (key and changed fields), --print clipboard\n"
           "                        the clipboard's text or table cells;\n"
           "                        --record-panel shows the record panel from its Window item (after\n"
           "                        the document) and prints its rows after each panel, menu and undo\n"
           "                        line (\"panel 0x8cc56: type 0x8cc82 \\\"tb-2\\\"\" types into its search box);\n"
           "                        --rules shows the formatting rules panel from its Window item (after\n"
           "                        the document) and prints after the --user lines each table's rows\n"
           "                        and the front document's rules and rule sets (with --showcase-document it\n"
           "                        gives that document three rules and two rule sets, three frames\n"
           "                        placing a product's fields and an empty page 2; pointer lines name\n"
           "                        the palette's table: \"click 0xe54c1 50 30 alt\", \"drag 0xe54c1 50 10\n"
           "                        to page 2 300 400 alt\"), and after each panel, menu, hold and undo\n"
           "                        line the tables, the placed rules and the undo steps;\n"
           "                        --book shows a book of three chapters in the host's book panel\n"
           "                        (\"panel 0xf11040: flyout\" opens its menu) and prints its chapters\n"
           "                        after each panel and menu line; with a document the front document's\n"
           "                        page items print after the --user lines their tags, adornment classes\n"
           "                        and the placed counts of their fields;\n"
           "                        a --document FILE.indl is a library, shown in the host's library\n"
           "                        panel (\"panel Library: flyout\" opens its menu; locked when the file\n"
           "                        is read-only), its catalogue-library mark printed after each panel\n"
           "                        and menu line (besides a document in front);\n"
           "                        --sources prints after the --user lines every data source, of each\n"
           "                        combined one its members, links with their conditions and rows;\n"

           "                        --save, --pdf and the documents the --user lines made as for script\n"
           "  script WORKSPACE FILE [DATA]... [--document DOCUMENT] [--save FILE] [--pdf FILE]\n"
           "                        run a .lua or .js script with WORKSPACE as the workspace folder and\n"
           "                        print what it prints; --document opens the saved document in front\n"
           "                        first; --save saves a copy of the front document after the run as\n"
           "                        FILE, --pdf exports it; the documents the run made and left open are\n"
           "                        saved (a merged document in its copy of the template, a new one in\n"
           "                        the documents folder) and listed; no file there before is written over\n"
           "  DATA: --data NAME=CSV [--key COLUMN] [--fields FILE] [--field \"FIELD: SETTING=VALUE ...\"]...\n"
           "                        opens the data source NAME, or makes it from the CSV file when there\n"
           "                        is none yet: keyed by COLUMN (the first column unless given), its\n"
           "                        fields set by a field definitions file (the form \"Save Field\n"
           "                        Definitions\" writes) and by --field in that file's words (type=numeric\n"
           "                        category=currency mask=\"$#,##0.00\"; type=datetime\n"
           "                        datetimeinputformat=\"%Y-%m-%d\"; locationtype=folder\n"
           "                        imagepath=\"/pictures\" for pictures); a data source there already\n"
           "                        keeps its own key and field settings\n"
           "  luadoc FOLDER         write the reference of the Lua commands, LUADOC.HTML with its\n"
           "                        stylesheet ldoc.css, into FOLDER/Tabrova Zodi Reports (FOLDER as\n"
           "                        the workspace; an earlier reference there is replaced)\n"
           "  versions FOLDER [DATA]... [--document FILE] [--png FILE]\n"
           "                        FOLDER as the workspace, the data sources opened or made, the saved\n"
           "                        document FILE in front; the versions panel shown, its rows and the\n"
           "                        versions' state printed after each panel, menu, hold and undo line\n"
           "                        of --user (which set the document's versions up from the panel);\n"
           "                        --png writes the panel's picture\n"
           "  dialog FOLDER DATA... [--document FILE] [--book N] [--resource N] [--select-frames N,M]\n"
           "                        [--select-text STORY START END] [--save FILE] [--pdf FILE] OPERATION [ARG]...\n"
           "                        run one operation of the dialog service (EditCleansingOptions,\n"
           "                        EditCleansingOption, ShowCleansingPreview, EditDefaultProviderSetting,\n"
           "                        ChooseVersions, ShowVersionsMoveDialog, ShowFieldOptionsDialog, ...)\n"
           "                        on the first data source of DATA (FOLDER the workspace) and its\n"
           "                        first record, with ARGs as its texts; prints the result and\n"
           "                        the arguments it changed (without --user, what its dialog was handed);\n"
           "                        --document FILE opens the saved document in front first, --book N\n"
           "                        makes a book of N copies of it, --resource N opens dialog N with the\n"
           "                        project (or the view, for a dialog on a view) in place of an operation;\n"
           "                        --select-frames N,M selects the document's frames N and M (from 1),\n"
           "                        --select-text STORY START END characters START to END of its story STORY;\n"
           "                        --save, --pdf and the documents made (merged documents) as for script\n"
           "options:\n"
           "  --sandbox DIR         keep the host's folders (documents, preferences, ...) in DIR,\n"
           "                        which is left as it is after the run\n"
           "  --keep-sandbox        without --sandbox the host's folders go into a new folder in\n"
           "                        the temporary folder, removed after the run; keep it instead\n"
           "  --plugin LIBRARY      load this plug-in library (repeatable) instead of the bundled ones\n"
           "  --now TIME            the host's clock stands at TIME (UTC, as 2024-05-06T07:08:09Z)\n"
           "  --separators DEC THOUSANDS\n"
           "                        the system's decimal and thousands separators (as \", .\")\n"
           "  --user FILE           the user's answers, a step or answer per line (\"alert 2\",\n"
           "                        \"dialog 480: set 0xa4208 \\\"12.5\\\"; ok\"); what the user was asked\n"
           "                        is printed at the end\n"
           "                        (the panel job runs pointer lines on its table: \"hover 12 40\";\n"
           "                        \"click page N X Y [shift]\" selects the page item there, \"drag page\n"
           "                        N X Y to W X Y\" drags the selection onto a panel's widget W)\n"
           "                        (the panel job prints each dialog's shown widgets after its dialog\n"
           "                        line when it stays open, and as it closes)\n"
           "                        (\"png FILE\" writes the front window's picture; in a dialog line,\n"
           "                        \"png \\\"FILE\\\"\" the dialog's)\n"
           "  --help                show this text\n";
}

int Usage()
{
    PrintUsage(std::cerr);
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

void PrintUserRecord(std::ostream& out)
{
    out << "\nThe user's record:\n";
    std::istringstream lines(HeadlessUser::Get().Dump());
    for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    out << "Scripted answers not taken: " << HeadlessUser::Get().CountPendingAnswers() << "\n";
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
    const int status = RunScriptJob(workspace, script, data, options, std::cout, std::cerr, document, keep);
    if (!userFile.empty()) PrintUserRecord(std::cout);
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
    const int status = RunDialogJob(example, operation, arguments, !userFile.empty(), options, std::cout, targets);
    if (!userFile.empty()) PrintUserRecord(std::cout);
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
    const int status = RunVersionsJob(example, options, pictures, versions, std::cout);
    if (!userFile.empty()) PrintUserRecord(std::cout);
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
            PrintUsage(std::cout);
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
    if (i + 1 >= argc) return Usage();
    const std::string job = argv[i];
    const std::filesystem::path target = argv[i + 1];
    if (job == "script") return RunScript(options, userFile, argc, argv, i + 1);
    if (job == "dialog") return RunDialog(options, userFile, argc, argv, i + 1);
    if (job == "versions") return RunVersions(options, userFile, argc, argv, i + 1);
    if (job == "luadoc") return RunLuaDoc(options, userFile, argc, i + 1, target);
    // A folder of examples, not one example's products: the examples' own commands.
    if (job == "demo" && !std::filesystem::exists(target / "products.csv"))
        return RunExamples(options, userFile, argc, argv, i + 1);
    if (job != "demo" && job != "dump" && job != "panel") return Usage();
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
        if ((option == "--dump" || option == "--showcase-document") && job == "panel") {
            (option == "--dump" ? panel.fDump : panel.fFront.fShowcase) = true;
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
        else if (option == "--png" && job != "demo")
            pictures.fPNG = value;
        else if (option == "--scale" && job == "dump" && std::atof(value.c_str()) > 0 &&
                 std::atof(value.c_str()) <= 16)
            pictures.fScale = std::atof(value.c_str());
        else if (option == "--pdf" && job != "panel")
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
    // A field is selected in the document the job puts in front, which is one or the other.
    if (!panel.fFront.fSelect.empty() && !HasFrontDocument(panel.fFront)) return Usage();
    if (panel.fFront.fShowcase && !panel.fFront.fFile.empty()) return Usage();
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
