#pragma once
// A template frame filled with the example's lamp and mug snippets for the Living products
// of the catalogue, refreshed from the data, and its entries printed.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when the frame could not be filled or refreshed.
bool ShowTemplateImport(const std::filesystem::path& example, std::ostream& out);
