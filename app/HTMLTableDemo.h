#pragma once
// A sizes table in the HTML of the cushion's description, inserted through the text styler
// as a host table (a heading across the columns, a header section, one column half the frame
// wide); the host table is shown and read back into an HTML table, then the step undone.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowHTMLTable(std::ostream& out);
