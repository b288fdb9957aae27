#pragma once
// An XSL table of the catalogue: the products' wrapper XML through the XML module and a
// stylesheet, sorted by price from the highest, exported as CSV and as a workbook into the
// sandbox, placed in a document and undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowXSLTable(std::ostream& out);
