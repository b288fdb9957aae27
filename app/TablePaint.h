#pragma once
// What a table widget drew, read back from a UI dump as the jobs print their panels' and
// dialogs' tables.

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the last draw of a table widget ("0x8cc02") painted, in the table's own coordinates:
// each paint with its box, colour, opacity and line width, each text and icon where it lies.
struct TablePaint {
    std::string fOperation;  // "fill", "stroke", "text", "icon"
    double fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
    double fRed = 0, fGreen = 0, fBlue = 0, fOpacity = 1, fLineWidth = 1;
    std::string fText;  // a text's characters, an icon's name
    double CentreX() const { return (fLeft + fRight) / 2; }
    double CentreY() const { return (fTop + fBottom) / 2; }
    double Width() const { return fRight - fLeft; }
    double Height() const { return fBottom - fTop; }
    bool IsColour(double red, double green, double blue) const
    {
        return std::fabs(fRed - red) < 0.002 && std::fabs(fGreen - green) < 0.002 && std::fabs(fBlue - blue) < 0.002;
    }
};

// `window` is the dump's line that starts the table's window ("window \"Versions\""): another
// window may hold a widget of the same ID; empty, every window's draws of `widget` are read.
// `left` and `top` are the table's place in its window.
std::vector<TablePaint> ReadTablePaints(const std::string& dump, const std::string& window, const std::string& widget,
                                        double left, double top);

// The texts of the last draw of the table `widget` ("0x8cc02") in a UI dump, by baseline,
// each with its x.
std::map<double, std::vector<std::pair<double, std::string>>> DrawnTableTexts(const std::string& dump,
                                                                              const std::string& widget);
