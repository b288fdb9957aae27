#pragma once
// The auto pickup on the example's catalogue: an untagged price list ("SKU<tab>Price" per
// line) is picked up with the template "[SKU]^t[Price]" and the record end "^p" through the
// text selection's suite; the markers and placed counts are printed, and one undo gives the
// untagged list back.

#include <iosfwd>

// False (with the reason printed) when the list cannot be picked up or untagged again.
bool ShowAutoPickup(std::ostream& out);
