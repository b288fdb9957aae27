#pragma once
// The customer's price-list auto pickup: a data source "Price List" of two articles, the
// customer variant "Kestrelby" set for the run, a price-list page "TQ-2301-Spring" picked up
// through the text selection; the marked prices and the pickup log's last line are printed.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when the price list cannot be picked up.
bool ShowPriceListPickup(const std::filesystem::path& folder, std::ostream& out);
