#pragma once
// The session's workspace folder, and the name the examples give their catalogue.

#include "base/PMString.h"

#include <filesystem>
#include <iosfwd>

// The data source's name in the workspace.
inline const PMString kCatalogue("Catalogue", PMString::kDontTranslateDuringCall);

// Makes `workspace` the session's workspace folder.
bool UseWorkspace(const std::filesystem::path& workspace, std::ostream& out);

// Before start-up: when the session's preferences name no workspace folder yet, `workspace`
// (made if need be) is named there, so that start-up finds the job's folder and prepares no
// default of its own. A folder the preferences already name is left for start-up to check.
void NameWorkspaceBeforeStartup(const std::filesystem::path& workspace);
