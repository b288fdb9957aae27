#pragma once
// The example's tabular field: the Linen Cushion's sizes and prices, a delimited table,
// built into tabular data by the model plug-in and printed with the commands of its cells.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when the table cannot be built.
bool ShowSizesTable(const std::filesystem::path& example, std::ostream& out);
