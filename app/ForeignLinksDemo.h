#pragma once
// Links another vendor's catalogue plug-in left in a document, taken over by Adopt Fields:
// a product name linked by that plug-in becomes a field of the catalogue.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowForeignLinks(std::ostream& out);
