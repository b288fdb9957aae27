#pragma once
// A template table grouped by Category: a group header row, a record row (Name, Price) and a
// group footer row, anchored in a template frame, filled from the catalogue's tree by the
// product template, printed from the document's dump, then undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowTemplateTable(std::ostream& out);
