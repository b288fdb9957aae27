#pragma once
// A formatting rule made from a frame showing a product's name, placed on a page for each
// product of the example's catalogue and filled with that product's data.

#include <iosfwd>
#include <string>

class UIDRef;

// False (with the reason printed) when a step fails.
bool ShowPlacedRules(std::ostream& out);
// The text a reader sees in a text frame (the field markers left out); "(no text)" for a
// frame without a story.
std::string RuleFrameText(const UIDRef& frame);
