#pragma once
// The versions panel as the user sees it: the example's versions.csv as the data source
// "Market Versions", a two-page document in front whose versions come from it (or the user's
// data sources and document of their own), the panel shown, the --user lines run on it, and
// after each panel, menu, dialog and undo line its rows and state read back from its last
// draw and the document's versions.

#include "Jobs.h"

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct VersionsJobOptions {
    // The document's versions frame-based on Page and Position (otherwise field-based on
    // them, as common fields).
    bool fFrameBased = false;
    // The document left without a data source for its versions: the user sets them up.
    bool fUnconfigured = false;
    // --data NAME=CSV (with its --key, --fields and --field): the user's data sources, the
    // folder the workspace, in place of the example's versions.csv and document; --document
    // the saved document opened in front, whose versions the user sets up.
    std::vector<DataSourceOption> fData;
    std::filesystem::path fDocument;
};

// The versions job: status 0, or 1 (with the reason printed) when a step failed or the
// user's script stopped.
int RunVersionsJob(const std::filesystem::path& example, const JobOptions& options, const PictureOptions& pictures,
                   const VersionsJobOptions& versions, std::ostream& out);

// The texts of the last draw of the table `widget` ("0x8cc02") in a UI dump, by baseline,
// each with its x.
std::map<double, std::vector<std::pair<double, std::string>>> VersionsTableTexts(const std::string& dump,
                                                                                 const std::string& widget);
