#pragma once
// The formatting rules panel as the user sees it: shown from its item in the Window menu, its
// two tables' rows and the front document's rules and rule sets printed.

#include "base/BaseTypes.h"

#include <iosfwd>
#include <string>

class IDialog;

// Shows the formatting rules panel through its Window item; false, with the reason printed,
// when it cannot be shown.
bool ShowRulesPanelFromWindowMenu(std::ostream& out);
// Each table's rows (kind, name, selected, expanded, last), then the front document's rules
// and rule sets with their members, its placed rules and its undo steps.
void PrintRulesPanel(std::ostream& out);
// The rule information dialog's record traits table as it draws: each row's texts, after
// the dialog's widgets in the record of dialogs shown.
void PrintRuleInformationTables(IDialog* dialog, std::ostream& out);
// After a panel, menu, hold or undo line of the --user script that ran: the tables' rows, the
// front document's placed rules and its undo steps, under the line's number and text.
void PrintRulesPanelAfterLine(int32 line, const std::string& text, std::ostream& out);
