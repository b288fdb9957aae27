#pragma once
// The example's tabular field: the Linen Cushion's sizes and prices, a delimited table kept
// in a tabular field "Sizes" of the catalogue, built into tabular data by the model plug-in,
// printed with the commands of its cells and placed in a story as a host table.

#include "base/UID.h"

class ITBTabularData;

#include <filesystem>
#include <iosfwd>

// Adds the field to the open data source "Catalogue", gives TB-200 the example's sizes,
// prints the table and places it as a new table of `story` in one undo step. False (with
// the reason printed) when the table cannot be built or placed.
// `placedTable` (when given) receives the placed table.
bool PlaceSizesTable(const std::filesystem::path& example, const UIDRef& story, std::ostream& out,
                     UIDRef* placedTable = nullptr);
// The sizes' first row names the columns. Delimited text has no header rows of its own, so the
// mark goes on the table each time its data is read: placed, or read again for an update.
void MarkSizesHeading(ITBTabularData* table);
