#pragma once
// Removing field markers through the tag-processor suite, on the example's catalogue: two
// frames each show a placed price, the user selects the first, its markers are removed as
// one undo step (the count alert printed), the other frame keeps its markers, and undoing
// brings the removed markers back.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowSuiteMarkerRemoval(std::ostream& out);
