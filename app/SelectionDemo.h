#pragma once
// Working on the user's selection through the selection suite, on the example's catalogue:
// TB-200's price inserted at a caret, edited in the document and written back to its
// record; an untagged "Kitchen" typed, selected by the user and marked up as TB-400's
// Category; then the mark-up undone, its markers and count gone and the data kept.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowSelectionSuite(std::ostream& out);
