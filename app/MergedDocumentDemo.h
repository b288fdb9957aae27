#pragma once
// The catalogue's products merged onto a grid of cards: a one-page card template (name, price
// and the product's picture from the example's images), two cards across and two down, laid
// out by Create Merged Documents into a copy of the template in the data source's "Scripts"
// folder; then the merged document's space usage report, and the filled copy saved there as
// every job keeps the documents it made.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowMergedDocument(const std::filesystem::path& example, std::ostream& out);
