#pragma once
// The example's catalogue as a data source of the workspace: created from products.csv
// through the File provider and the project commands, given the catalogue's price mask and
// cleansing, saved.

#include "base/PMString.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// The data source's name in the workspace.
inline const PMString kCatalogue("Catalogue", PMString::kDontTranslateDuringCall);

// One product: its key and each field's formatted content.
struct CatalogueLine {
    std::string fKey;
    std::vector<std::string> fFormatted;
};
using CatalogueLines = std::vector<CatalogueLine>;

// Makes `workspace` the session's workspace folder.
bool UseWorkspace(const std::filesystem::path& workspace, std::ostream& out);
// Makes the sandbox's "Workspace" folder the session's, with a copy of `source` named `name`
// in it: the copy's path, or empty (the reason printed) when either failed.
std::filesystem::path UseSandboxWorkspaceWith(const std::filesystem::path& source, const std::string& name,
                                              std::ostream& out);
// Creates the data source "Catalogue" of the CSV file (key field SKU), sets its masks and
// cleansing, prints and returns its lines and saves it; false with the reason printed.
bool CreateCatalogue(const std::filesystem::path& csv, CatalogueLines& lines, std::ostream& out);
struct SynchroniseCounts {
    uint32_t fUnchanged = 0, fAdded = 0, fUpdated = 0, fDeleted = 0;
};
// Points "Catalogue" at the products file `file` and synchronises it.
bool SynchroniseCatalogueWith(const std::filesystem::path& file, SynchroniseCounts& counts, std::ostream& out);
// Writes `changed`, a copy of the products file `original` with one price changed, one
// product removed and one added, points "Catalogue" at it and synchronises; prints the
// counts and the changed product's new formatted price.
bool SynchroniseCatalogue(const std::filesystem::path& original, const std::filesystem::path& changed,
                          std::ostream& out);
