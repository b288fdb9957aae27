#pragma once
// Lua and the host: the host's scripting object model read from a Lua script, and a data
// source whose provider is a Lua script.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step cannot be made. The Lua data source's script
// is written into `folder`.
bool ShowLuaDOM(const std::filesystem::path& folder, std::ostream& out);
