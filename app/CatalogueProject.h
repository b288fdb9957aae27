#pragma once
// The session's workspace folder, and the name the examples give their catalogue.

#include "base/PMString.h"

#include <filesystem>
#include <iosfwd>

// The data source's name in the workspace.
inline const PMString kCatalogue("Catalogue", PMString::kDontTranslateDuringCall);

// Makes `workspace` the session's workspace folder.
bool UseWorkspace(const std::filesystem::path& workspace, std::ostream& out);
