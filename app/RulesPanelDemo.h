#pragma once
// The formatting rules panel as the user sees it: shown from its item in the Window menu, its
// two tables' rows and the front document's rules and rule sets printed.

#include <iosfwd>

// Shows the formatting rules panel through its Window item; false, with the reason printed,
// when it cannot be shown.
bool ShowRulesPanelFromWindowMenu(std::ostream& out);
// Each table's rows (kind, name, selected, expanded, last), then the front document's rules
// and rule sets with their members.
void PrintRulesPanel(std::ostream& out);
