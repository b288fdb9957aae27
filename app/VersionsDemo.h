#pragma once
// Versions of a new document: DE and FR made with a frame on each layer, FR hidden, one PDF
// written per version (its own frame and the base's only), the versions set-up exported as a
// settings file, and everything undone. Then versions from the example's versions.csv: the
// versions, slots and families of a document whose frames show the products' names, and
// what each frame should have done to it.

#include <filesystem>
#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowVersions(const std::filesystem::path& example, std::ostream& out);
