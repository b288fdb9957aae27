#pragma once
// A product card dropped on page 1 with TB-100 and TB-200 selected in the catalogue: the
// idle run populates it, one frame per product; then a tagged line copied and repeated for
// the Living group, the first line of the data source's exported pagination options, and
// everything undone.

#include <iosfwd>

class HeadlessHost;

// False (with the reason printed) when a step fails.
bool ShowTemplateDrop(HeadlessHost& host, std::ostream& out);
