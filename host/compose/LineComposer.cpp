#include "compose/LineComposer.h"

#include <algorithm>

namespace {

// Lengths closer than this are equal (the host's tolerance): a column sized to the depth of
// its text holds that text whatever rounding the sizes went through.
constexpr double kTolerance = 1e-8;

// The end of the line starting at `start` in a column `width` wide, and its height.
int32 BreakLine(const std::vector<LineComposer::Unit>& units, int32 start, double width, double* height)
{
    const int32 count = static_cast<int32>(units.size());
    double used = 0.0;
    int32 lastBreak = -1;
    int32 end = start;
    while (end < count) {
        const LineComposer::Unit& unit = units[end];
        // A table stands on lines of its own.
        if (!unit.fRows.empty() && end > start) break;
        if (unit.fBreak != LineComposer::kNoBreak) {
            ++end;
            break;
        }
        // Spaces hang; anything else that does not fit ends the line, unless it is the
        // line's first unit (a line always takes something).
        if (!unit.fBreakAfter && end > start && used + unit.fWidth > width + kTolerance) {
            if (lastBreak >= start) end = lastBreak + 1;
            break;
        }
        used += unit.fWidth;
        if (unit.fBreakAfter) lastBreak = end;
        ++end;
    }
    double tallest = 0.0;
    for (int32 i = start; i < end; ++i) tallest = std::max(tallest, units[i].fHeight);
    *height = tallest;
    return end;
}

// Stacks the rows of the table at `unit` from `column` and `top` on; answers how many
// fitted (the table's line is in the column of the first).
size_t PlaceRows(const std::vector<LineComposer::Unit>& units, int32 unit,
               const std::vector<LineComposer::Column>& columns, int32& column, double& top,
               LineComposer::Result& result)
{
    const std::vector<double>& rows = units[unit].fRows;
    const int32 columnCount = static_cast<int32>(columns.size());
    bool shown = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        while (column < columnCount && top + rows[r] > columns[column].fHeight + kTolerance) {
            ++column;
            top = 0.0;
        }
        if (column >= columnCount) return r;
        if (!shown) {
            result.fLines.push_back(LineComposer::Line{unit, 1, column, top, rows[r]});
            if (result.fColumnStart[column] < 0) result.fColumnStart[column] = unit;
            result.fColumnSpan[column] += 1;
            shown = true;
        }
        result.fRows.push_back(LineComposer::Row{unit, static_cast<int32>(r), column, top, rows[r]});
        top += rows[r];
    }
    return rows.size();
}

}  // namespace

LineComposer::Result LineComposer::Compose(const std::vector<Unit>& units, const std::vector<Column>& columns)
{
    Result result;
    const int32 count = static_cast<int32>(units.size());
    const int32 columnCount = static_cast<int32>(columns.size());
    result.fColumnStart.assign(columns.size(), -1);
    result.fColumnSpan.assign(columns.size(), 0);

    int32 at = 0;
    int32 column = 0;
    double top = 0.0;
    while (at < count && column < columnCount) {
        if (!units[at].fRows.empty()) {
            const size_t placed = PlaceRows(units, at, columns, column, top, result);
            if (placed < units[at].fRows.size()) {
                if (placed > 0) ++at;  // the table shows, the text after it is overset
                break;
            }
            ++at;
            continue;
        }
        double height = 0.0;
        const int32 end = BreakLine(units, at, columns[column].fWidth, &height);
        if (top + height > columns[column].fHeight + kTolerance) {
            ++column;
            top = 0.0;
            continue;
        }
        result.fLines.push_back(Line{at, end - at, column, top, height});
        if (result.fColumnStart[column] < 0) result.fColumnStart[column] = at;
        result.fColumnSpan[column] += end - at;
        top += height;
        at = end;

        const BreakKind forced = units[end - 1].fBreak;
        if (forced == kColumnBreak) {
            ++column;
            top = 0.0;
        } else if (forced == kFrameBreak) {
            const int32 frame = columns[column].fFrame;
            while (column < columnCount && columns[column].fFrame == frame) ++column;
            top = 0.0;
        }
    }
    result.fOversetFrom = at;

    // A column showing nothing starts where its text would have begun.
    int32 next = 0;
    for (int32 c = 0; c < columnCount; ++c) {
        if (result.fColumnSpan[c] == 0)
            result.fColumnStart[c] = std::min(next, count);
        else
            next = result.fColumnStart[c] + result.fColumnSpan[c];
    }
    return result;
}
