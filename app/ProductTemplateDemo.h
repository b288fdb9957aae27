#pragma once
// A product card template populated for the catalogue's Living group: its name frame with the
// group's first product, its price frame with the product its position code "HIGHEST{Price}"
// chooses, its Description frame fitted by the template's pagination rules; then undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowProductTemplate(std::ostream& out);
