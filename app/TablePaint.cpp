#include "TablePaint.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

std::vector<TablePaint> ReadTablePaints(const std::string& dump, const std::string& window, const std::string& widget,
                                        double left, double top)
{
    struct State {
        double fRed = 0, fGreen = 0, fBlue = 0, fOpacity = 1, fLineWidth = 1, fX = 0, fY = 0;
        // What the clip lets through, in the table's coordinates.
        double fClipLeft = -1e9, fClipTop = -1e9, fClipRight = 1e9, fClipBottom = 1e9;
    };
    std::vector<TablePaint> paints;
    std::vector<State> saved;
    State state;
    bool inWindow = false, inTable = false, anyPoint = false;
    double pathLeft = 0, pathTop = 0, pathRight = 0, pathBottom = 0;
    auto addPoint = [&](double x, double y) {
        x += state.fX - left;
        y += state.fY - top;
        if (!anyPoint) pathLeft = pathRight = x, pathTop = pathBottom = y;
        pathLeft = std::min(pathLeft, x), pathRight = std::max(pathRight, x);
        pathTop = std::min(pathTop, y), pathBottom = std::max(pathBottom, y);
        anyPoint = true;
    };
    auto paint = [&](const char* operation, std::string text = std::string()) {
        // What the clip keeps out the user never sees.
        const double x = (pathLeft + pathRight) / 2, y = (pathTop + pathBottom) / 2;
        if (x < state.fClipLeft || x > state.fClipRight || y < state.fClipTop || y > state.fClipBottom) return;
        TablePaint drawn;
        drawn.fOperation = operation;
        drawn.fLeft = pathLeft, drawn.fTop = pathTop, drawn.fRight = pathRight, drawn.fBottom = pathBottom;
        drawn.fRed = state.fRed, drawn.fGreen = state.fGreen, drawn.fBlue = state.fBlue;
        drawn.fOpacity = state.fOpacity, drawn.fLineWidth = state.fLineWidth;
        drawn.fText = std::move(text);
        paints.push_back(std::move(drawn));
    };
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line.rfind("window ", 0) == 0) {
            inWindow = window.empty() || line.rfind(window + " ", 0) == 0;
            inTable = false;
        }
        if (line.rfind("draw ", 0) == 0) {
            inTable = inWindow && line.rfind("draw " + widget + " ", 0) == 0;
            state = State();
            saved.clear();
            anyPoint = false;
            // "draw 0x8cc02 update (L,T,R,B)": the area drawn, in the window's coordinates.
            double area[4];
            const auto update = line.find(" update (");
            if (update != std::string::npos && std::sscanf(line.c_str() + update + 8, "(%lf,%lf,%lf,%lf)", &area[0],
                                                           &area[1], &area[2], &area[3]) == 4) {
                state.fClipLeft = area[0] - left, state.fClipTop = area[1] - top;
                state.fClipRight = area[2] - left, state.fClipBottom = area[3] - top;
            }
        }
        if (!inTable) continue;
        std::istringstream words(line);
        std::string call;
        words >> call;
        double a = 0, b = 0, c = 0, d = 0;
        if (call == "gsave") {
            saved.push_back(state);
        } else if (call == "grestore" && !saved.empty()) {
            state = saved.back();
            saved.pop_back();
        } else if (call == "rgb") {
            words >> state.fRed >> state.fGreen >> state.fBlue;
        } else if (call == "opacity") {
            words >> state.fOpacity;
        } else if (call == "linewidth") {
            words >> state.fLineWidth;
        } else if (call == "translate") {
            words >> a >> b;
            state.fX += a, state.fY += b;
        } else if (call == "clip") {
            if (anyPoint) {
                state.fClipLeft = std::max(state.fClipLeft, pathLeft);
                state.fClipTop = std::max(state.fClipTop, pathTop);
                state.fClipRight = std::min(state.fClipRight, pathRight);
                state.fClipBottom = std::min(state.fClipBottom, pathBottom);
            }
            anyPoint = false;
        } else if (call == "newpath") {
            anyPoint = false;
        } else if (call == "M" || call == "L" || call == "Q" || call == "C") {
            // A curve's control points keep its box as wide as the curve's, near enough.
            while (words >> a >> b) addPoint(a, b);
        } else if (call == "rectpath" || call == "fillrect") {
            words >> a >> b >> c >> d;
            if (call == "fillrect") anyPoint = false;
            addPoint(a, b);
            addPoint(a + c, b + d);
            if (call == "fillrect") paint("fill");
        } else if (call == "fill" || call == "stroke") {
            if (anyPoint) paint(call.c_str());
        } else if (call == "text") {
            words >> a >> b;
            const auto quote = line.find('"');
            if (quote == std::string::npos) continue;
            anyPoint = false;
            addPoint(a, b);
            paint("text", line.substr(quote + 1, line.size() - quote - 2));
            anyPoint = false;
        } else if (call == "icon") {
            // "icon 0x16401 263 16x16 at X Y": the plug-in and the icon's number name it.
            std::string plugIn, number, size, at;
            words >> plugIn >> number >> size >> at >> a >> b;
            const std::string name = plugIn + " " + number;
            anyPoint = false;
            addPoint(a, b);
            addPoint(a + 16, b + 16);
            paint("icon", name);
            anyPoint = false;
        }
    }
    return paints;
}

std::map<double, std::vector<std::pair<double, std::string>>> DrawnTableTexts(const std::string& dump,
                                                                              const std::string& widget)
{
    std::map<double, std::vector<std::pair<double, std::string>>> rows;
    for (const TablePaint& paint : ReadTablePaints(dump, std::string(), widget, 0, 0))
        if (paint.fOperation == "text") rows[paint.fTop].emplace_back(paint.fLeft, paint.fText);
    return rows;
}
