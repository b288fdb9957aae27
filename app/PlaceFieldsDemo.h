#pragma once
// The place-field command on the example's catalogue: Name, Price and Description of every
// product placed into a frame between field markers as one undo step, with their placed
// counts through undo and redo, then saved and opened again.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowPlaceFields(const std::filesystem::path& documents, std::ostream& out);
