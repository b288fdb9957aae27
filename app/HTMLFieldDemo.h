#pragma once
// An HTML description of the example's catalogue inserted as styled text: its paragraphs,
// a bold run, a table of sizes and a picture become story paragraphs, a face, a host table
// and an inline frame holding the example's "lamp.png".

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowHTMLField(const std::filesystem::path& example, std::ostream& out);
