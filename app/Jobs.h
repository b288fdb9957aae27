#pragma once
// The jobs of the headless host program. Each prints what it did to `out` and answers
// the program's exit status.

#include "RunDocuments.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct JobOptions {
    std::filesystem::path fSandboxRoot;                   // the jobs need one (TemporarySandbox)
    std::vector<std::filesystem::path> fPlugInLibraries;  // empty: the bundled plug-ins
    bool fTemporarySandbox = false;                       // the program made it for this run
    bool fKeepSandbox = false;                            // a temporary one stays after the run
    std::string fNow;                                     // --now: the host clock's fixed time (ISO 8601, UTC)
    std::string fDecimalSeparator;                        // --separators: the system's number separators,
    std::string fThousandsSeparator;                      // empty for the process locale's
    bool fTrace = false;                                  // --trace: every step in full, the user's record
};

// Pictures a job writes on request; empty paths for none.
struct PictureOptions {
    std::filesystem::path fPNG;  // panel: the picture's file; dump: the folder of one file per spread
    std::filesystem::path fPDF;  // dump: the PDF file
    double fScale = 2.0;         // dump: pixels per point of the spread pictures
};

// Opens a saved document and prints its dump.
int RunDumpJob(const std::filesystem::path& document, const JobOptions& options, const PictureOptions& pictures,
               std::ostream& out);

// One --data NAME=CSV of a job, with the options that follow it: the CSV's key column (--key;
// the first column when empty) and the settings of its fields, given to a data source made
// from the CSV: --fields FILE, a field definitions file as the data source panel's "Load Field
// Definitions" reads it, and --field "NAME: SETTING=VALUE ...", one field's settings in that
// file's words.
struct DataSourceOption {
    std::string fName;
    std::filesystem::path fCSV;
    std::string fKey;
    std::vector<std::filesystem::path> fFieldFiles;
    std::vector<std::string> fFields;
};
// Opens the data source `data.fName`, or, when the workspace has none of that name, makes it
// from the CSV file through the File provider, keyed by its key column, gives it its field
// settings and saves it; an existing one is never replaced. False, with the reason on `err`.
bool ProvideDataSource(const DataSourceOption& data, std::ostream& err);
// Makes `workspace` the workspace folder, opens each named data source or makes it from its
// CSV file (never replacing one that exists), and runs `script` with the host's runner for
// it: what the script prints goes to `out`, a failure's message to `err` with status 1;
// status 2 when no runner takes the file. A `document` (none when empty) is opened first and
// put in front, so that the script works on it.
// At the end the documents the run made are kept (RunDocuments), and the front document as
// `keep` asks.
int RunScriptJob(const std::filesystem::path& workspace, const std::filesystem::path& script,
                 const std::vector<DataSourceOption>& data, const JobOptions& options, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& document = {}, const KeepOptions& keep = {});

// Writes the reference of the Lua commands, "LUADOC.HTML" with its stylesheet "ldoc.css",
// into the reports folder "Tabrova Zodi Reports" of `folder` as the workspace (made when
// missing, an earlier reference replaced) and prints where; status 1 when it cannot.
int RunLuaDocJob(const std::filesystem::path& folder, const JobOptions& options, std::ostream& out, std::ostream& err);

// One operation of the user interface's dialog service on the example's catalogue (or the
// first data source of the targets' --data), its view and first record, with `arguments` as
// its texts: prints the result and the arguments it changed, then keeps the documents it
// made. Unless `scripted` (a --user file drives the dialogs), the operation's dialog
// prints what it was handed and takes its default button. Status 2 for an operation the
// job does not know.
// What the dialog job works on besides the catalogue: a saved document opened in front
// (--document), a book of that many copies of it (--book; of new one-page documents without
// one) and, in place of an operation, a dialog resource opened with the project, or the view
// for a dialog on a view, in its UID data (--resource).
struct DialogJobTargets {
    std::filesystem::path fDocument;
    int32_t fBookCopies = 0;
    int32_t fResource = 0;
    // In that document, selected before the dialog opens: its frames by number from 1 in the
    // order the document holds them (--select-frames N,M), or characters START to END of
    // its story STORY from 1 (--select-text STORY START END).
    std::vector<int32_t> fSelectFrames;
    int32_t fSelectStory = 0;
    int32_t fSelectStart = 0;
    int32_t fSelectEnd = 0;
    // --data: the user's data sources, the folder the workspace and the first of them the one
    // the dialog works on, in place of the example's catalogue.
    std::vector<DataSourceOption> fData;
    // --save and --pdf; the documents the operation made are kept in any case.
    KeepOptions fKeep;
};
int RunDialogJob(const std::filesystem::path& example, const std::string& operation,
                 const std::vector<std::string>& arguments, bool scripted, const JobOptions& options,
                 std::ostream& out, const DialogJobTargets& targets = {});
