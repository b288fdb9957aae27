#pragma once
// A card snippet placed for each of the catalogue's products on page 1 of a new document
// through the snippet import context: filled from the product, moved into its cell, its
// position printed; then the placement is undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool DemoSnippetPlacement(std::ostream& out);
