#pragma once
// The record panel as the user sees it: shown from its item in the Window menu, its rows
// read back from its table's last draw.

#include <iosfwd>

// Shows the record panel through its Window item and prints its rows; false, with the
// reason printed, when it cannot be shown.
bool ShowRecordPanelFromWindowMenu(std::ostream& out);
// The record panel's drawn rows ("SKU | TB-200"), the match overlay apart.
void PrintRecordPanelRows(std::ostream& out);
