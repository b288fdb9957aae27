#pragma once
// The catalogue's products inserted through the selection suite as a table with
// headings at a caret in a 400 pt frame; the table as the dump shows it; the fields of its
// selected cells; then each field locked in place and the field and locked-field counts.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowProductTables(std::ostream& out);
