#pragma once
// The catalogue's data source panel as the user sees it: the panel is opened for a view of
// the catalogue, its table drawn, and the texts of the rows it drew read back from the draw.

#include "Jobs.h"
#include "PanelDocumentSelection.h"
#include "base/PMString.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// What the panel job shows besides the example's rows as they are.
struct PanelJobOptions {
    // The field the view is grouped by; its groups are shown opened.
    std::string fGroup;
    // Fields whose cells a script of theirs draws: the field's name and the script's file.
    std::vector<std::pair<std::string, std::filesystem::path>> fDraws;
    // The table's draw, line by line, after the rows.
    bool fDump = false;
    // A document in front while the panel is open, and a field selected in it.
    PanelDocumentOptions fFront;
    // The view and its panel stay in the workspace after the job, for a later run on the same
    // sandbox to restore; a view the start restored is used rather than a new one.
    bool fKeep = false;
    // After each menu and undo line of the user's script: "document" prints the front
    // document's placed fields, "data" the catalogue's records; empty for neither.
    std::string fPrint;
    // The menu tree with its states after each menu and undo line of the --user script.
    bool fPrintMenus = false;
    // The record panel shown from its Window item before the --user script runs (after the
    // document of fFront is in front), its rows printed after each panel, menu and undo line.
    bool fRecordPanel = false;
    // The formatting rules panel shown from its Window item before the --user script runs
    // (after the document of fFront is in front), its tables and the front document's rules
    // and rule sets printed after the script.
    bool fRulesPanel = false;
    // --book: the host's book panel shows a book of three chapters, printed after each line.
    bool fBookPanel = false;
    // A library file (--document FILE.indl) shown in the host's library panel before the
    // --user script runs, its mark printed after each panel and menu line.
    std::filesystem::path fLibrary;
    // --sources: the workspace's data sources printed after the --user script.
    bool fSources = false;
    // --trace: the registered panels, the rows after each line, each dialog's widgets, the
    // pointer lines' selection and drags, and the rows at the end also after --user lines.
    bool fTrace = false;
    // --data NAME=CSV (with its --key, --fields and --field): the data sources opened or made
    // in the job's workspace folder, the panel the first one's.
    std::vector<DataSourceOption> fOwnData;
    // The data source the panel shows.
    PMString fDataSource = PMString("Catalogue", PMString::kDontTranslateDuringCall);
    // --save and --pdf of the panel job; with it, the documents the --user lines made are kept.
    const KeepOptions* fKeepDocuments = nullptr;
};

// Prints the header's titles and up to `rows` drawn rows from row `first` down, and with a
// `picture` file writes the panel's picture there; false (with the reason printed) when a
// step fails.
bool ShowDataSourcePanel(std::int32_t first, std::int32_t rows, std::ostream& out,
                         const std::filesystem::path& picture = {}, const PanelJobOptions& panelOptions = {});
// The panel job: `folder` the workspace, the data sources of `panelOptions` opened or made there,
// the first one's panel opened and scrolled to `first`, every drawn row printed.
int RunPanelJob(const std::filesystem::path& folder, std::int32_t first, const JobOptions& options,
                const PictureOptions& pictures, const PanelJobOptions& panelOptions, std::ostream& out);
