/*
 * Holds the program's help as tables of options and jobs and prints them fitted to an 80-character
 * screen. PrintUsage gives the short list of all jobs and the program's options, and PrintJob
 * gives one job's usage lines, options and notes. Both read the same tables, which are built on
 * first use and stay alive until the program ends. Options shared by several jobs are written once
 * and joined into each job's list.
 */
#include "JobHelp.h"

#include <ostream>
#include <sstream>

namespace {

// A screen's width, and where the texts beside jobs and beside options start.
constexpr size_t kWidth = 80;
// Two blanks before a name and two after it leave room for eight characters: "  versions" is 10
// long and just fits. A longer job name would stand on a line of its own.
constexpr size_t kJobColumn = 12;
// By the same count an option of up to 20 characters shares a line with its text. "--separators
// DEC THOUSANDS" has 26, so its text starts on the line below.
constexpr size_t kOptionColumn = 24;

// `text` in lines of at most kWidth, the first after `lead` (on a line of its own when `lead`
// reaches `column`), the rest from `column`.
void PrintWrapped(std::ostream& out, const std::string& lead, const std::string& text, size_t column = kOptionColumn)
{
    std::string line = lead;
    // The 2 is the smallest gap allowed between lead and text. With column 12, a lead of 10 stays
    // on the line (10 + 2 = 12) and one of 11 is printed alone.
    if (line.size() + 2 > column) {
        out << line << "\n";
        line.clear();
    }
    // Pads the lead out to the column, or makes a line of blanks when the lead has already been
    // printed.
    line.resize(column, ' ');
    // The line already holds the lead or blanks, so its length cannot tell whether a word of the
    // text is on it yet; this flag does.
    bool empty = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The 1 is the blank before the word. At 75 characters a word of four still fits (75 + 1 +
        // 4 = 80) and one of five starts a new line. The first word on a line is never moved on,
        // so a word wider than the text column runs past the edge instead of looping or being cut.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line.assign(column, ' ');
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    // Printed even when the text has no words, so the lead is never lost.
    out << line << "\n";
}

// Paragraphs of notes, wrapped from the margin.
void PrintNotes(std::ostream& out, const std::string& notes)
{
    // Words are split at white space of any kind, so line breaks and runs of blanks in the notes
    // come out as single blanks.
    std::istringstream words(notes);
    std::string line;
    for (std::string word; words >> word;) {
        // Nothing is padded here, so an empty line really means no word yet and no separate flag
        // is needed.
        if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // Empty notes print nothing at all, not even a blank line.
    if (!line.empty()) out << line << "\n";
}

// The options of the jobs that open data sources of the user's own.
const std::vector<JobHelp::Option>& OwnDataOptions()
{
    // Joined into the panel, versions, script and dialog jobs, so a change of wording here shows
    // in the help of all four.
    static const std::vector<JobHelp::Option> options = {
        {"--data NAME=CSV", "open the data source NAME, or make it from the CSV file when the workspace has none "
                            "of that name (repeatable); a workbook (NAME=FILE.xlsx) gives its first sheet, "
                            "NAME=FILE.xlsx#Sheet the sheet named"},
        {"--key COLUMN", "after --data, key the data source it makes by COLUMN (the first column unless given)"},
        {"--fields FILE", "after --data, set the fields of the data source it makes by a field definitions file "
                          "(the form \"Save Field Definitions\" writes; repeatable)"},
        {"--field \"FIELD: SETTING=VALUE ...\"",
         "after --data, set a field of the data source it makes in that file's words (type=numeric "
         "category=currency mask=\"$###,###.##\"; type=datetime datetimeinputformat=\"%Y-%m-%d\"; "
         "locationtype=folder imagepath=\"/pictures\" for pictures; repeatable); a data source there already "
         "keeps its own key and field settings"},
    };
    return options;
}

// The options of the jobs that keep the documents they leave.
const std::vector<JobHelp::Option>& KeptDocumentOptions()
{
    // Joined into the panel, script and dialog jobs, the same three whose notes end with
    // kKeptDocuments; the options and that passage belong together.
    static const std::vector<JobHelp::Option> options = {
        {"--save FILE", "save a copy of the front document as FILE after the run"},
        {"--pdf FILE", "export the front document as a PDF file after the run"},
    };
    return options;
}

// A plain character pointer, so notes that append it have to begin as a std::string: two character
// pointers cannot be added with +.
constexpr const char* kKeptDocuments =
    "The documents the run made and left open are saved (a merged document in its copy of the template, a new "
    "one in the documents folder) and listed; no file there before is written over.";

// Copies the parts one after another in the order given, which is the order the help prints them
// in. Nothing is sorted and repeated options are not removed, so a job must not list an option
// that a shared part already brings.
std::vector<JobHelp::Option> Joined(std::initializer_list<std::vector<JobHelp::Option>> parts)
{
    std::vector<JobHelp::Option> options;
    for (const std::vector<JobHelp::Option>& part : parts) options.insert(options.end(), part.begin(), part.end());
    return options;
}

}  // namespace

const std::vector<JobHelp::Option>& JobHelp::ProgramOptions()
{
    // These are read before the job's name on the command line, which is why they are kept apart
    // from every job's own list.
    static const std::vector<Option> options = {
        {"--sandbox DIR", "keep the host's folders in DIR (documents, preferences)"},
        {"--keep-sandbox", "keep the temporary folder made without --sandbox"},
        {"--plugin LIBRARY", "load LIBRARY, not the bundled plug-ins (repeatable)"},
        {"--now TIME", "the host clock's time, UTC (2024-05-06T07:08:09Z)"},
        {"--separators DEC THOUSANDS", "the system's decimal and thousands separators (\", .\")"},
        {"--user FILE", "the user's answers and steps, one a line (\"alert 2\"); each line run, with "
                        "what it asked, and each not run print at the end"},
        {"--trace", "print each step in full: rows and dialogs after each line, the user's whole "
                    "record"},
        {"--help", "this text"},
    };
    return options;
}

// The order here is the order in which PrintUsage and JobNames show the jobs. Names have to
// differ, because PrintJob stops at the first one that matches.
const std::vector<JobHelp::Job>& JobHelp::Jobs()
{
    // Each entry gives, by position, the name, arguments, summary, options and notes. Empty braces
    // leave out the options block and the "[JOB-OPTION]..." part of the usage line; an empty last
    // string, as for dump, leaves out the notes.
    static const std::vector<Job> jobs = {
        {"demo",
         "EXAMPLES [FOLDER]...",
         "run the examples' commands",
         {},
         "The commands of the examples EXAMPLES/README.md lists (only those of each FOLDER named) run in order "
         "on a copy of them, each printed with what it shows and what it printed; the job fails when one "
         "failed, after running them all."},
        {"dump",
         "DOCUMENT",
         "open a saved document and dump it",
         {
             {"--png FOLDER", "write a picture of each spread into FOLDER"},
             {"--scale N", "with --png, N pixels a point (more than 0, at most 16; 2 unless given)"},
             {"--pdf FILE", "write the document as a PDF file"},
         },
         ""},
        {"panel",
         "WORKSPACE",
         "print the rows of a data source's panel on a workspace",
         Joined({OwnDataOptions(),
                 {
                     {"--row N", "scroll the panel to row N"},
                     {"--png FILE", "write the panel's picture"},
                     {"--group FIELD", "group the rows by FIELD"},
                     {"--draw FIELD=FILE", "the Lua script in FILE draws the cells of FIELD (repeatable)"},
                     {"--dump", "print the table's draw line by line"},
                     {"--document FILE", "open the saved document FILE in front; a library file (.indl) shows in "
                                         "the host's library panel (\"panel Library: flyout\" opens its menu; "
                                         "locked when the file is read-only), its catalogue-library mark printed "
                                         "after each panel and menu line"},
                     {"--select KEY.FIELD", "with --document, select one placed field there and print what the "
                                            "panel outlines"},
                     {"--print document|data|clipboard|menus",
                      "print after each menu and undo line of --user the front document's placed fields, the "
                      "panel's data source's records (key and changed fields), the clipboard's text or table cells, or the "
                      "menu tree with its states"},
                     {"--record-panel", "show the record panel from its Window item (after the --document) and "
                                        "print its rows after each panel, menu and undo line (\"panel 0x8cc56: "
                                        "type 0x8cc82 \\\"tb-2\\\"\" types into its search box)"},
                     {"--rules",
                      "show the formatting rules panel from its Window item (after the --document) and print "
                      "after the --user lines each table's rows and the front document's rules and rule sets; "
                      "pointer lines name the palette's table (\"click 0xe54c1 50 30 alt\", \"drag 0xe54c1 50 10 "
                      "to page 2 300 400 alt\"), and the tables, placed rules and undo steps print after each "
                      "panel, menu, hold and undo line"},
                     {"--book", "show a book of three chapters in the host's book panel (\"panel 0xf11040: "
                                "flyout\" opens its menu) and print its chapters after each panel and menu line; "
                                "with --document the front document's page items print after the --user lines "
                                "with their tags, adornment classes and the placed counts of their fields"},
                     {"--sources", "print after the --user lines every data source, of each combined one its "
                                   "members, links with their conditions and rows"},
                 },
                 KeptDocumentOptions()}),
         std::string("The panel is the first --data source's. ") +
             "The --user file's pointer lines run on the panel's table, in the table's coordinates: \"hover X Y\" "
         "records the cursor and the tip there; \"click\", \"double-click\", \"triple-click\" and \"right-click "
         "X Y [shift] [alt] [cmd]\", \"wheel DX DY [precise]\", \"press X Y\", \"move X Y\", \"release\", \"drag "
         "X Y to X Y\" (or \"to panel N X Y\", \"to page N X Y\") and menu \"ITEM\"; \"click page N X Y "
         "[shift]\" selects the page item there and \"drag page N X Y to W X Y\" drags the selection onto a "
         "panel's widget W. The panels the --user lines open (menu \"Main:File:New:New Data Source:NAME\") are "
         "those \"to panel N\" names after the job's own, each printed after the lines with --trace. A wrong "
         "line is refused by its number and nothing runs. The lines run print at the end, each with the alerts, "
         "choosers and dialogs it brought; with --trace also the panel's rows after each panel, menu and undo "
         "line and at the end, and each dialog's shown widgets after its dialog line while it stays open, and "
         "as it closes. " +
             kKeptDocuments},
        {"versions",
         "WORKSPACE",
         "print the versions panel over a saved document of a workspace",
         Joined({OwnDataOptions(),
                 {
                     {"--document FILE", "open the saved document FILE in front, whose versions the --user lines "
                                         "set up from the panel"},
                     {"--png FILE", "write the panel's picture"},
                 }}),
         "The panel prints before and after the --user lines; with --trace also its rows and the versions' "
         "state after each panel, menu, hold and undo line, and each dialog's shown widgets."},
        {"script",
         "WORKSPACE FILE",
         "run a .lua or .js script on a workspace, printing what it prints",
         Joined({OwnDataOptions(),
                 {
                     {"--document FILE", "open the saved document FILE in front first"},
                 },
                 KeptDocumentOptions()}),
         std::string("A failing script prints its message with its line on standard error and ends with status "
                     "1; a file no runner takes, with 2. A dialog a script builds is dialog 497 to the --user "
                     "file, its widgets 0xE544B and on in the order the script added them. ") +
             kKeptDocuments},
        {"luadoc",
         "FOLDER",
         "write the Lua reference into FOLDER's reports folder",
         {},
         "The Lua reference, LUADOC.HTML with its stylesheet ldoc.css, goes into the reports folder \"Tabrova Zodi "
         "Reports\" of FOLDER as the workspace; an earlier reference there is replaced."},
        {"dialog",
         "WORKSPACE OPERATION [ARG]...",
         "run one operation of the dialog service on a workspace's data source",
         Joined({OwnDataOptions(),
                 {
                     {"--document FILE", "open the saved document FILE in front first"},
                     {"--book N", "make a book of N copies of the document"},
                     {"--resource N", "open dialog N with the data source (or its view, for a dialog on a view) "
                                      "in place of an OPERATION"},
                     {"--select-frames N,M", "select the document's frames N and M (from 1)"},
                     {"--select-text STORY START END",
                      "select characters START to END of the document's story STORY"},
                 },
                 KeptDocumentOptions()}),
         std::string("OPERATION is one of the dialog service's (EditCleansingOptions, EditCleansingOption, "
                     "ShowCleansingPreview, EditDefaultProviderSetting, ChooseVersions, ShowVersionsMoveDialog, "
                     "ShowFieldOptionsDialog, ...), the ARGs its texts. The job prints the result and the "
                     "arguments it changed (ShowCreateMergedDocumentDialog: the documents it made and the merge's "
                     "settings); without --user, what its dialog was handed. The dialog works on the "
                     "first --data source. The options may stand anywhere after WORKSPACE. ") +
             kKeptDocuments},
    };
    return jobs;
}

void JobHelp::PrintUsage(std::ostream& out)
{
    out << "usage: tabrova-host [OPTION]... JOB ARGUMENT... [JOB-OPTION]...\n"
           "       tabrova-host help JOB      a job's arguments and options\n"
           "jobs:\n";
    // Only the summary is shown for each job; its arguments, options and notes are left to
    // PrintJob.
    for (const Job& job : Jobs()) PrintWrapped(out, std::string("  ") + job.fName, job.fSummary, kJobColumn);
    out << "options:\n";
    for (const Option& option : ProgramOptions()) PrintWrapped(out, std::string("  ") + option.fOption, option.fText);
    out << "A job ends with status 1 when a step failed, naming it; 2 on wrong arguments.\n";
}

// False, with nothing printed, when no job has exactly this name, so the caller can still print a
// message of its own.
bool JobHelp::PrintJob(std::ostream& out, const std::string& name)
{
    for (const Job& job : Jobs()) {
        if (name != job.fName) continue;
        // One usage line for each form of the job's arguments, the later ones under the first
        // and the job's options after the last.
        std::istringstream forms(job.fArguments);
        // Forms are separated by line breaks in fArguments. Empty arguments would give no form and
        // so no usage line.
        std::string lead = "usage: ";
        for (std::string form; std::getline(forms, form);) {
            // Reading the last form runs into the end of the text, and that sets eof; an earlier
            // form stops at its line break and does not. fArguments therefore must not end with a
            // line break, or the last form would not be recognised and the options part would be
            // missing.
            const std::string options = job.fOptions.empty() || !forms.eof() ? "" : "[JOB-OPTION]...";
            // For panel this is 47 characters, and a blank with the 15 of "[JOB-OPTION]..." makes
            // 63, which stays on one line. For dialog it is 67, and 83 is too wide, so the options
            // part goes below, indented by the seven characters of "usage: ".
            const std::string usage = lead + "tabrova-host [OPTION]... " + job.fName + " " + form;
            if (options.empty())
                out << usage << "\n";
            else if (usage.size() + 1 + options.size() <= kWidth)
                out << usage << " " << options << "\n";
            else
                out << usage << "\n" << std::string(std::string("usage: ").size(), ' ') << options << "\n";
            // As wide as "usage: ", seven characters, so the program's name lines up under the
            // first form.
            lead = "   or: ";
        }
        PrintNotes(out, job.fSummary);
        if (!job.fOptions.empty()) out << "job options:\n";
        for (const Option& option : job.fOptions) PrintWrapped(out, std::string("  ") + option.fOption, option.fText);
        if (!job.fNotes.empty()) {
            out << "\n";
            PrintNotes(out, job.fNotes);
        }
        out << "The program's own options (tabrova-host --help) stand before the job.\n";
        return true;
    }
    return false;
}

std::string JobHelp::JobNames()
{
    std::string names;
    // The separator goes before each name but the first, giving "demo, dump, panel" and so on
    // without one at the end. The std::string on the right is what makes the + join texts, as both
    // sides would otherwise be character pointers.
    for (const Job& job : Jobs()) names += (names.empty() ? "" : ", ") + std::string(job.fName);
    return names;
}
