#pragma once
// Placed content moved to another data source: a document of the catalogue's fields is
// adopted to "Catalogue-2", a data source made from the same products file, two of its
// markers are printed, and TB-300's markers are removed, with the text the user is shown.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails. "Catalogue-2" is closed again.
bool ShowAdoptFields(const std::filesystem::path& products, std::ostream& out);
