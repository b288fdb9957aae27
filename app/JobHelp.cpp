#include "JobHelp.h"

#include <ostream>
#include <sstream>

namespace {

// A screen's width, and where the texts beside jobs and beside options start.
constexpr size_t kWidth = 80;
constexpr size_t kJobColumn = 12;
constexpr size_t kOptionColumn = 24;

// `text` in lines of at most kWidth, the first after `lead` (on a line of its own when `lead`
// reaches `column`), the rest from `column`.
void PrintWrapped(std::ostream& out, const std::string& lead, const std::string& text, size_t column = kOptionColumn)
{
    std::string line = lead;
    if (line.size() + 2 > column) {
        out << line << "\n";
        line.clear();
    }
    line.resize(column, ' ');
    bool empty = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line.assign(column, ' ');
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    out << line << "\n";
}

// Paragraphs of notes, wrapped from the margin.
void PrintNotes(std::ostream& out, const std::string& notes)
{
    std::istringstream words(notes);
    std::string line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) out << line << "\n";
}

}  // namespace

const std::vector<JobHelp::Option>& JobHelp::ProgramOptions()
{
    static const std::vector<Option> options = {
        {"--sandbox DIR", "keep the host's folders in DIR (documents, preferences)"},
        {"--keep-sandbox", "keep the temporary folder made without --sandbox"},
        {"--plugin LIBRARY", "load LIBRARY, not the bundled plug-ins (repeatable)"},
        {"--now TIME", "the host clock's time, UTC (2024-05-06T07:08:09Z)"},
        {"--separators DEC THOUSANDS", "the system's decimal and thousands separators (\", .\")"},
        {"--user FILE", "the user's answers and steps, one a line (\"alert 2\", \"png FILE\"); what "
                        "was asked is printed at the end"},
        {"--help", "this text"},
    };
    return options;
}

const std::vector<JobHelp::Job>& JobHelp::Jobs()
{
    static const std::vector<Job> jobs = {
        {"demo",
         "EXAMPLE-FOLDER",
         "build the example's catalogue, save, reopen and dump it",
         {
             {"--pdf FILE", "also export the catalogue it built as a PDF file"},
         },
         ""},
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
         "EXAMPLE-FOLDER",
         "print the rows of the example catalogue's data source panel",
         {
             {"--row N", "scroll the panel to row N"},
             {"--png FILE", "write the panel's picture"},
             {"--data CSV", "show the CSV file's records instead (the first column the key)"},
             {"--group FIELD", "group the rows by FIELD"},
             {"--draw FIELD=FILE", "the Lua script in FILE draws the cells of FIELD (repeatable)"},
             {"--dump", "print the table's draw line by line"},
             {"--document", "put a document placing the prices in front"},
             {"--select KEY.FIELD", "with --document, select one placed field there and print what the panel "
                                    "outlines"},
             {"--second plain|locked|filtered|grouped",
              "open a second panel of the catalogue (its first record only; locked, filtered to that record's "
              "category, or grouped by it) that pointer lines drag onto (\"drag 10 50 to panel 2 10 70\"), "
              "printed after the drop"},
             {"--print document|data|clipboard|menus",
              "print after each menu and undo line of --user the front document's placed fields, the "
              "catalogue's records (key and changed fields), the clipboard's text or table cells, or the menu "
              "tree with its states"},
             {"--record-panel", "show the record panel from its Window item (after the --document) and print "
                                "its rows after each panel, menu and undo line (\"panel 0x8cc56: type 0x8cc82 "
                                "\\\"tb-2\\\"\" types into its search box)"},
             {"--rules", "show the formatting rules panel from its Window item (after the --document) and print "
                         "after the --user lines each table's rows and the front document's rules and rule sets; "
                         "with --document that document gets three rules, two rule sets, three frames placing a "
                         "product's fields and an empty page 2, pointer lines name the palette's table (\"click "
                         "0xe54c1 50 30 alt\", \"drag 0xe54c1 50 10 to page 2 300 400 alt\"), and the tables, "
                         "placed rules and undo steps print after each panel, menu, hold and undo line"},
             {"--book", "show a book of three chapters in the host's book panel (\"panel 0xf11040: flyout\" "
                        "opens its menu) and print its chapters after each panel and menu line; with --document "
                        "the front document's page items print after the --user lines with their tags, "
                        "adornment classes and the placed counts of their fields"},
             {"--library FILE", "show the library FILE (made when missing) in the host's library panel (\"panel "
                                "Library: flyout\" opens its menu) and print its catalogue-library mark after each "
                                "panel and menu line"},
             {"--locked", "with --library, show a copy of the library locked against changes"},
             {"--sources", "print after the --user lines every data source, of each combined one its members, "
                           "links with their conditions and rows"},
             {"--update", "with --document, place the example's sizes table in the document and print it, the "
                          "document updated, before and after the --user lines"},
         },
         "The --user file's pointer lines run on the panel's table, in the table's coordinates: \"hover X Y\" "
         "records the cursor and the tip there; \"click\", \"double-click\", \"triple-click\" and \"right-click "
         "X Y [shift] [alt] [cmd]\", \"wheel DX DY [precise]\", \"press X Y\", \"move X Y\", \"release\", \"drag "
         "X Y to X Y\" (or \"to panel N X Y\", \"to page N X Y\") and menu \"ITEM\"; \"click page N X Y "
         "[shift]\" selects the page item there and \"drag page N X Y to W X Y\" drags the selection onto a "
         "panel's widget W. A wrong line is refused by its number and nothing runs. Each dialog's shown widgets "
         "print after its dialog line while it stays open, and as it closes."},
        {"versions",
         "EXAMPLE-FOLDER",
         "print the versions panel over the example's versions.csv",
         {
             {"--frame-based", "the document's versions are frame-based (field-based on Page and Position "
                               "unless given)"},
             {"--unconfigured", "the document's versions are not set up"},
             {"--png FILE", "write the panel's picture"},
         },
         "The example's versions.csv is the data source \"Market Versions\" and a document in front takes its "
         "versions from it; the panel's rows and the versions' state print after each panel, menu, hold and "
         "undo line of --user."},
        {"script",
         "WORKSPACE FILE",
         "run a .lua or .js script on a workspace, printing what it prints",
         {
             {"--data NAME=CSV", "open the data source NAME, or make it from the CSV file (the first column "
                                 "the key) when the workspace has none of that name (repeatable)"},
             {"--document DOCUMENT", "open the saved document in front first"},
         },
         "A failing script prints its message with its line on standard error and ends with status 1; a file "
         "no runner takes, with 2. A dialog a script builds is dialog 497 to the --user file, its widgets "
         "0xE544B and on in the order the script added them."},
        {"dialog",
         "EXAMPLE-FOLDER OPERATION [ARG]...",
         "run one operation of the dialog service on the example catalogue",
         {
             {"--document FILE", "open the saved document in front first"},
             {"--book N", "make a book of N copies of the document"},
             {"--resource N", "open dialog N with the project (or the view, for a dialog on a view) in place "
                              "of an OPERATION"},
             {"--select-frames N,M", "select the document's frames N and M (from 1)"},
             {"--select-text STORY START END", "select characters START to END of the document's story STORY"},
         },
         "OPERATION is one of the dialog service's (EditCleansingOptions, EditCleansingOption, "
         "ShowCleansingPreview, EditDefaultProviderSetting, ChooseVersions, ShowVersionsMoveDialog, "
         "ShowFieldOptionsDialog, ...), the ARGs its texts. The job prints the result and the arguments it "
         "changed; without --user, what its dialog was handed. The options may stand anywhere after "
         "EXAMPLE-FOLDER."},
    };
    return jobs;
}

void JobHelp::PrintUsage(std::ostream& out)
{
    out << "usage: tabrova-host [OPTION]... JOB ARGUMENT... [JOB-OPTION]...\n"
           "       tabrova-host help JOB      a job's arguments and options\n"
           "jobs:\n";
    for (const Job& job : Jobs()) PrintWrapped(out, std::string("  ") + job.fName, job.fSummary, kJobColumn);
    out << "options:\n";
    for (const Option& option : ProgramOptions()) PrintWrapped(out, std::string("  ") + option.fOption, option.fText);
}

bool JobHelp::PrintJob(std::ostream& out, const std::string& name)
{
    for (const Job& job : Jobs()) {
        if (name != job.fName) continue;
        const std::string usage = std::string("usage: tabrova-host [OPTION]... ") + job.fName + " " + job.fArguments;
        const std::string options = job.fOptions.empty() ? "" : "[JOB-OPTION]...";
        if (options.empty())
            out << usage << "\n";
        else if (usage.size() + 1 + options.size() <= kWidth)
            out << usage << " " << options << "\n";
        else
            out << usage << "\n" << std::string(std::string("usage: ").size(), ' ') << options << "\n";
        PrintNotes(out, job.fSummary);
        if (!job.fOptions.empty()) out << "job options:\n";
        for (const Option& option : job.fOptions) PrintWrapped(out, std::string("  ") + option.fOption, option.fText);
        if (*job.fNotes) {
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
    for (const Job& job : Jobs()) names += (names.empty() ? "" : ", ") + std::string(job.fName);
    return names;
}
