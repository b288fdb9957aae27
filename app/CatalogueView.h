#pragma once
// A data source view over the open catalogue, as a panel would show it: filtered, sorted,
// grouped and quick-searched through the view's own parts, then the sort taken back by
// undo. Prints the table after each step.

#include <iosfwd>

// False with the reason printed when the view cannot be made or a step fails.
bool ShowCatalogueView(std::ostream& out);
