#pragma once
// Lua in a story's text over the example's catalogue: a block that may not reach outside its
// state, and one that inserts the names of the products of a group.

#include <iosfwd>

// False (with the reason printed) when a run cannot be made.
bool ShowLuaRuns(std::ostream& out);
