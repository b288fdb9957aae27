#pragma once
// A matrix template table filled from the catalogue: a row per product Name, a column per
// Category, each cell the Price of the product the two share; printed from the dump, then
// undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowMatrixTable(std::ostream& out);
