#pragma once
// The key finder on the example's catalogue: a document with the products' SKUs and prices
// as plain text becomes tagged content (each SKU a field, its product's name placed before
// it in a grouped character style and a document language, linked to the product's page),
// and one undo takes it all back.

#include <iosfwd>

// False (with the reason printed) when the document cannot be tagged or untagged again.
bool ShowKeyFinder(std::ostream& out);
