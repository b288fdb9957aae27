#pragma once
// Versions of a new document: DE and FR made with a frame on each layer, FR hidden, one PDF
// written per version (its own frame and the base's only), the versions set-up exported as a
// settings file, and everything undone. Then versions from the example's versions.csv: the
// versions, slots and families of a document whose frames show the products' names, and
// what each frame should have done to it.

#include "base/UID.h"

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowVersions(const std::filesystem::path& example, std::ostream& out);

// The data source's name in the workspace.
inline constexpr const char* kMarketVersions = "Market Versions";
// The data source "Market Versions" made from a copy of the example's versions.csv in `folder`
// through the File provider (its key SKU); the null reference, with the reason printed, when
// it cannot be.
UIDRef MakeVersionsDataSource(const std::filesystem::path& example, const std::filesystem::path& folder,
                              std::ostream& out);
