#pragma once
// The versions panel as the user sees it: a folder as the workspace, the user's data sources
// and a saved document of theirs in front, the panel shown, the --user lines run on it, and
// after each panel, menu, dialog and undo line its rows and state read back from its last
// draw and the document's versions.

#include "Jobs.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct VersionsJobOptions {
    // --data NAME=CSV (with its --key, --fields and --field): the data sources opened or made
    // in the job's workspace folder; --document the saved document opened in front, whose
    // versions the user's lines set up.
    std::vector<DataSourceOption> fData;
    std::filesystem::path fDocument;
};

// The versions job: status 0, or 1 (with the reason printed) when a step failed or the
// user's script stopped.
int RunVersionsJob(const std::filesystem::path& folder, const JobOptions& options, const PictureOptions& pictures,
                   const VersionsJobOptions& versions, std::ostream& out);

