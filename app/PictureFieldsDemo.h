#pragma once
// The catalogue's "Picture" field placed into frames: each product's picture from the
// example's images folder, fitted proportionally and centred; the product without a picture
// is flagged in error; then the placements are undone.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowPictureFields(const std::filesystem::path& example, std::ostream& out);
