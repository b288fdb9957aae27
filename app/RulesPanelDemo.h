#pragma once
// The formatting rules panel as the user sees it: shown from its item in the Window menu, its
// two tables' rows and the front document's rules and rule sets printed.

#include <iosfwd>

// Gives the front document three rules (the last a function rule) and two rule sets, for the
// pointer lines to click; false, with the reason printed, when it has no rules to keep.
bool GiveRulesPanelDocumentRules(std::ostream& out);
// Shows the formatting rules panel through its Window item; false, with the reason printed,
// when it cannot be shown.
bool ShowRulesPanelFromWindowMenu(std::ostream& out);
// Each table's rows (kind, name, selected, expanded, last), then the front document's rules
// and rule sets with their members.
void PrintRulesPanel(std::ostream& out);
