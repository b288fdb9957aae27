#pragma once
// The catalogue's product/group wrapper tree from a view grouped by Category: each node's
// path with its place among its siblings and the next product's price, the groups' products
// sorted by price from the highest, and the first lines of the tree as XML.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowWrapperTree(std::ostream& out);
