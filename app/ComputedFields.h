#pragma once
// Custom fields of the example's products computed by the field command language over a
// data source held in the workspace for the run: one text per product, and a group total
// that every product of its group shows.

#include <iosfwd>
#include <string>
#include <vector>

// `rows[0]` names the columns. Prints each product's computed fields to `out`; false (with
// the reason printed) when the plug-in cannot compute them.
bool ShowComputedFields(const std::vector<std::vector<std::string>>& rows, std::ostream& out);
