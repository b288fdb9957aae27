#pragma once
// The record panel as the user sees it: shown from its item in the Window menu, its rows
// read back from its table's last draw.

#include <iosfwd>
#include <string>
#include <vector>

// Shows the record panel through its Window item and prints its rows; false, with the
// reason printed, when it cannot be shown.
bool ShowRecordPanelFromWindowMenu(std::ostream& out);
// The record panel's drawn rows ("SKU | TB-200"), the match overlay apart.
void PrintRecordPanelRows(std::ostream& out);
// The lines of the draw of the record panel's table (or, without `recordPanel`, of the data
// source panels' tables: both have the widget ID 0x8cc02) in the windows' last draw, without
// their indent.
std::vector<std::string> PanelTableDrawLines(const std::string& dump, bool recordPanel);

// A text of such a draw: where its baseline sits from the top, and what it says.
struct PanelDrawnText {
    double fBaseline = 0;
    std::string fText;
};
// The texts of that table's draw, in drawing order.
std::vector<PanelDrawnText> PanelTableDrawnTexts(const std::string& dump, bool recordPanel);
