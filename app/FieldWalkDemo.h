#pragma once
// A walk over the placed fields of the saved "Placed Fields" document after the catalogue's
// data moved on (TB-200 repriced): the fields of "Catalogue" the document uses, each placed
// field's tag value, and the fields whose document text no longer shows their data.

#include <filesystem>
#include <iosfwd>

// `documents` holds "Placed Fields.tzdoc"; `products` is the file the catalogue now reads,
// copied beside it with TB-200 repriced. False (with the reason printed) when a step fails.
bool ShowFieldWalk(const std::filesystem::path& documents, const std::filesystem::path& products, std::ostream& out);
