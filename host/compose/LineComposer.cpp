#include "compose/LineComposer.h"
#include "compose/UnitBuffer.h"

#include <algorithm>

namespace {

using Unit = LineComposer::Unit;
using Column = LineComposer::Column;
using Line = LineComposer::Line;
using Result = LineComposer::Result;

// Lengths closer than this are equal (the host's tolerance): a column sized to the depth of
// its text holds that text whatever rounding the sizes went through.
constexpr double kTolerance = 1e-8;

// The end of the line starting at `start` in a column `width` wide, its height, and past the
// last unit it looked at (one that did not fit, or a table after the line).
template <class Units> int32 BreakLine(const Units& units, int32 start, double width, double* height, int32* lookedTo)
{
    const int32 count = static_cast<int32>(units.size());
    double used = 0.0;
    int32 lastBreak = -1;
    int32 end = start;
    *lookedTo = start;
    while (end < count) {
        const Unit& unit = units[end];
        *lookedTo = end + 1;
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

// Where the next line is tried: its first unit, the column, and the depth taken in it.
struct Cursor {
    int32 fAt = 0;
    int32 fColumn = 0;
    double fTop = 0.0;
};

// The cursor after a line of text placed at `line`, whose last unit forced `forced`.
Cursor After(const Line& line, LineComposer::BreakKind forced, const std::vector<Column>& columns)
{
    Cursor next{line.fStart + line.fSpan, line.fColumn, line.fTop + line.fHeight};
    const int32 columnCount = static_cast<int32>(columns.size());
    if (forced == LineComposer::kColumnBreak) {
        ++next.fColumn;
        next.fTop = 0.0;
    } else if (forced == LineComposer::kFrameBreak) {
        const int32 frame = columns[next.fColumn].fFrame;
        while (next.fColumn < columnCount && columns[next.fColumn].fFrame == frame) ++next.fColumn;
        next.fTop = 0.0;
    }
    return next;
}

// Stacks the rows of the table at `at` from the cursor's column and depth on; answers how
// many fitted (the table's line is in the column of the first).
template <class Units>
size_t PlaceRows(const Units& units, const std::vector<Column>& columns, Cursor& cursor, int32 looked,
                 Result& result)
{
    const int32 unit = cursor.fAt;
    const std::vector<double>& rows = units[unit].fRows;
    const int32 columnCount = static_cast<int32>(columns.size());
    bool shown = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        while (cursor.fColumn < columnCount && cursor.fTop + rows[r] > columns[cursor.fColumn].fHeight + kTolerance) {
            ++cursor.fColumn;
            cursor.fTop = 0.0;
        }
        if (cursor.fColumn >= columnCount) return r;
        if (!shown) {
            result.fLines.push_back(Line{unit, 1, cursor.fColumn, cursor.fTop, rows[r], looked});
            shown = true;
        }
        result.fRows.push_back(LineComposer::Row{unit, static_cast<int32>(r), cursor.fColumn, cursor.fTop, rows[r]});
        cursor.fTop += rows[r];
    }
    return rows.size();
}

// Places lines from `cursor` on until the text or the columns run out, or `meets` answers
// that the composition from the cursor on is known (true then). `looked` is past the last
// unit the lines so far looked at.
template <class Units, class Meets>
bool PlaceLines(const Units& units, const std::vector<Column>& columns, Cursor& cursor, int32 looked,
                Result& result, Meets meets)
{
    const int32 count = static_cast<int32>(units.size());
    const int32 columnCount = static_cast<int32>(columns.size());
    while (cursor.fAt < count && cursor.fColumn < columnCount) {
        if (meets(cursor)) return true;
        if (!units[cursor.fAt].fRows.empty()) {
            looked = std::max(looked, cursor.fAt + 1);
            const size_t placed = PlaceRows(units, columns, cursor, looked, result);
            if (placed < units[cursor.fAt].fRows.size()) {
                if (placed > 0) ++cursor.fAt;  // the table shows, the text after it is overset
                break;
            }
            ++cursor.fAt;
            continue;
        }
        double height = 0.0;
        int32 lookedTo = 0;
        const int32 end = BreakLine(units, cursor.fAt, columns[cursor.fColumn].fWidth, &height, &lookedTo);
        looked = std::max(looked, lookedTo);
        if (cursor.fTop + height > columns[cursor.fColumn].fHeight + kTolerance) {
            ++cursor.fColumn;
            cursor.fTop = 0.0;
            continue;
        }
        result.fLines.push_back(Line{cursor.fAt, end - cursor.fAt, cursor.fColumn, cursor.fTop, height, looked});
        cursor = After(result.fLines.back(), units[end - 1].fBreak, columns);
    }
    return false;
}

// Each column's first unit and count from the lines; a column showing nothing starts where
// its text would have begun.
void SumColumns(Result& result, int32 count, size_t columnCount)
{
    result.fColumnStart.assign(columnCount, -1);
    result.fColumnSpan.assign(columnCount, 0);
    for (const Line& line : result.fLines) {
        const auto column = static_cast<size_t>(line.fColumn);
        if (result.fColumnStart[column] < 0) result.fColumnStart[column] = line.fStart;
        result.fColumnSpan[column] += line.fSpan;
    }
    int32 next = 0;
    for (size_t c = 0; c < columnCount; ++c) {
        if (result.fColumnSpan[c] == 0)
            result.fColumnStart[c] = std::min(next, count);
        else
            next = result.fColumnStart[c] + result.fColumnSpan[c];
    }
}

template <class Units> Result ComposeUnits(const Units& units, const std::vector<Column>& columns)
{
    Result result;
    Cursor cursor;
    PlaceLines(units, columns, cursor, 0, result, [](const Cursor&) { return false; });
    result.fOversetFrom = cursor.fAt;
    SumColumns(result, static_cast<int32>(units.size()), columns.size());
    return result;
}

}  // namespace

LineComposer::Result LineComposer::Compose(const std::vector<Unit>& units, const std::vector<Column>& columns)
{
    return ComposeUnits(units, columns);
}

LineComposer::Result LineComposer::Compose(const UnitBuffer& units, const std::vector<Column>& columns)
{
    return ComposeUnits(units, columns);
}

void LineComposer::Recompose(Result& result, int32 oldCount, const UnitBuffer& units,
                             const std::vector<Column>& columns, int32 changedFrom, int32 unchanged)
{
    const int32 count = static_cast<int32>(units.size());
    const int32 from = std::clamp(changedFrom, 0, std::min(oldCount, count));
    const int32 kept = std::clamp(unchanged, 0, std::min(oldCount, count) - from);
    const int32 shift = count - oldCount;
    bool rows = !result.fRows.empty() || result.fColumnStart.size() != columns.size();
    for (int32 at = from; at < count - kept && !rows; ++at) rows = !units[static_cast<size_t>(at)].fRows.empty();
    // After a table the cursor is not where its line says: such text is composed anew.
    if (rows) {
        result = Compose(units, columns);
        return;
    }

    // The lines before the first one that looked at a changed unit stand; the new ones are
    // tried from the cursor after them.
    std::vector<Line>& lines = result.fLines;
    const auto first = std::upper_bound(lines.begin(), lines.end(), from,
                                        [](int32 at, const Line& line) { return at < line.fLookedTo; });
    const size_t restart = static_cast<size_t>(first - lines.begin());
    Cursor cursor;
    int32 looked = 0;
    if (restart > 0) {
        const Line& before = lines[restart - 1];
        cursor = After(before, units[static_cast<size_t>(before.fStart + before.fSpan - 1)].fBreak, columns);
        looked = before.fLookedTo;
    }

    // The new lines meet the old ones at a cursor the old composition also tried a line from,
    // past the changed units and the unit before (whose break moved the old cursor).
    size_t met = lines.size();
    const auto meets = [&](const Cursor& at) {
        if (at.fAt - 1 < count - kept) return false;
        const int32 oldAt = at.fAt - shift;
        const auto line = std::lower_bound(lines.begin() + static_cast<std::ptrdiff_t>(restart), lines.end(), oldAt,
                                           [](const Line& l, int32 start) { return l.fStart < start; });
        if (line == lines.end() || line->fStart != oldAt || line == lines.begin()) return false;
        const Cursor tried = After(*(line - 1), units[static_cast<size_t>(at.fAt - 1)].fBreak, columns);
        if (tried.fColumn != at.fColumn || tried.fTop != at.fTop) return false;
        met = static_cast<size_t>(line - lines.begin());
        return true;
    };

    Result fresh;
    if (PlaceLines(units, columns, cursor, looked, fresh, meets)) {
        int32 reach = fresh.fLines.empty() ? looked : fresh.fLines.back().fLookedTo;
        for (size_t n = met; n < lines.size(); ++n) {
            lines[n].fStart += shift;
            reach = std::max(reach, lines[n].fLookedTo + shift);
            lines[n].fLookedTo = reach;
        }
        result.fOversetFrom += shift;
    } else {
        met = lines.size();
        result.fOversetFrom = cursor.fAt;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(restart), lines.begin() + static_cast<std::ptrdiff_t>(met));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(restart), fresh.fLines.begin(), fresh.fLines.end());
    result.fRows = std::move(fresh.fRows);
    SumColumns(result, count, columns.size());
}
