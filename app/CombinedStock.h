#pragma once
// A combined data source over the catalogue and a stock list, made in the combined data
// source dialog as a user makes one: each product's row with its stock joined by SKU; then
// the stock list changes and the combined source is synchronised like any other.

#include <filesystem>
#include <iosfwd>

// Writes the stock list into `workspace`, makes the data sources "Stock" and "CatalogueStock"
// and prints their rows and the synchronisation's counts; false with the reason printed.
bool ShowCombinedStock(const std::filesystem::path& workspace, std::ostream& out);
