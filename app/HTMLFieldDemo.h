#pragma once
// An HTML description of the example's catalogue inserted as styled text: its paragraphs,
// a bold run and a table of sizes become story paragraphs, a face and a host table.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowHTMLField(std::ostream& out);
