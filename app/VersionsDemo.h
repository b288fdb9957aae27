#pragma once
// Versions of a new document: DE and FR made with a frame on each layer, FR hidden, one PDF
// written per version (its own frame and the base's only), the versions set-up exported as a
// settings file, and everything undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowVersions(std::ostream& out);
