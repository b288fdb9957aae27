#pragma once
// Lua scripts over the example: a record set of its products summed by a script, and a
// Lua block in a story's text that may not reach outside its state, and one that inserts the
// names of the products of a group.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a run cannot be made.
bool ShowLuaRuns(const std::filesystem::path& example, std::ostream& out);
