#pragma once
// The catalogue carried to another workspace: packaged with an open panel into a folder
// outside the workspace, then imported into an empty workspace, where it opens with the
// panel and the panel's saved sort. The program uses the first workspace again afterwards.

#include <filesystem>
#include <iosfwd>

// False with the reason printed when a step fails.
bool ShowCataloguePackage(const std::filesystem::path& workspace, const std::filesystem::path& sandbox,
                          std::ostream& out);
