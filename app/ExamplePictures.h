#pragma once
// The catalogue's "Picture" field shown from the example's images folder.

#include <filesystem>

// The catalogue's "Picture" field shown as pictures from the example's images folder, as
// its stored settings would have it; false when the field or its settings cannot be had.
bool UseExamplePictures(const std::filesystem::path& example);
