#pragma once
// Deleting tagged content on the example's catalogue: a frame tagged with a product's
// category is deleted, its placed count goes down and comes back with undo; a placed field's
// story is exported as tagged text, the field's markers as "TBROV" tags.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowDeleteTracking(std::ostream& out);
