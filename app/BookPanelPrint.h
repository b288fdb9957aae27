#pragma once
// The host's book panel as the user sees it: a book of three one-page chapters made in the
// documents folder and shown in the panel, and after each line of the --user script the
// book's chapters, open or closed, as the system's book items left them.

#include <iosfwd>

// Shows the book in the book panel; false, with the reason printed, when it cannot be.
bool ShowBookInBookPanel(std::ostream& out);
// The panel's book: its chapters, each open or closed, those selected, and whether its
// update re-applies the rule sets.
void PrintBookPanel(std::ostream& out);
