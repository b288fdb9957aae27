#pragma once
// The catalogue's "Picture" field placed into frames: each product's picture from the
// example's images folder, fitted proportionally and centred; the product without a picture
// is flagged in error; then the placements are undone.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowPictureFields(const std::filesystem::path& example, std::ostream& out);

// The catalogue's "Picture" field shown as pictures from the example's images folder, as
// its stored settings would have it; false when the field or its settings cannot be had.
bool UseExamplePictures(const std::filesystem::path& example);
