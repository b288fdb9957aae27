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

// Why placing lines stopped.
enum class Stop { kEnded, kMet, kPaused };

// Places lines from `cursor` on until the text or the columns run out, or `stop` answers
// that the composition from the cursor on is known (kMet) or is to wait (kPaused). `looked`
// is past the last unit the lines so far looked at.
template <class Units, class Stopper>
Stop PlaceLines(const Units& units, const std::vector<Column>& columns, Cursor& cursor, int32& looked,
                Result& result, Stopper stop)
{
    const int32 count = static_cast<int32>(units.size());
    const int32 columnCount = static_cast<int32>(columns.size());
    while (cursor.fAt < count && cursor.fColumn < columnCount) {
        if (const Stop why = stop(cursor); why != Stop::kEnded) return why;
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
    return Stop::kEnded;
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
    int32 looked = 0;
    PlaceLines(units, columns, cursor, looked, result, [](const Cursor&) { return Stop::kEnded; });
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
    Pending& pending = result.fPending;
    bool rows = !result.fRows.empty() || (!pending.fActive && result.fColumnStart.size() != columns.size());
    for (int32 at = from; at < count - kept && !rows; ++at) rows = !units[static_cast<size_t>(at)].fRows.empty();
    // After a table the cursor is not where its line says: such text is composed anew.
    if (rows) {
        result = Compose(units, columns);
        return;
    }
    RestartFrom(result, oldCount, units, columns, from, kept);
}

void LineComposer::AddColumns(Result& result, int32 oldColumns, const UnitBuffer& units,
                              const std::vector<Column>& columns)
{
    if (!result.fRows.empty() || oldColumns <= 0) {
        result = Compose(units, columns);
        return;
    }
    // A line goes on to the next column only once it did not fit in the one before: the lines
    // of every old column but the last stand, and those of the last are tried again, so the
    // text it could not take flows on into the new ones.
    const std::vector<Line>& lines = result.fLines;
    const auto last = std::lower_bound(lines.begin(), lines.end(), oldColumns - 1,
                                       [](const Line& line, int32 column) { return line.fColumn < column; });
    const int32 count = static_cast<int32>(units.size());
    int32 from = result.fPending.fActive ? result.fPending.fAt : result.fOversetFrom;
    if (last != lines.end()) from = last->fStart;
    RestartFrom(result, count, units, columns, std::clamp(from, 0, count), 0);
}

void LineComposer::RestartFrom(Result& result, int32 oldCount, const UnitBuffer& units,
                               const std::vector<Column>& columns, int32 from, int32 kept)
{
    const int32 count = static_cast<int32>(units.size());
    Pending& pending = result.fPending;

    // The lines before the first one that looked at a changed unit stand; the others are
    // tried again from the cursor after them.
    std::vector<Line>& lines = result.fLines;
    const auto first = std::upper_bound(lines.begin(), lines.end(), from,
                                        [](int32 at, const Line& line) { return at < line.fLookedTo; });
    const size_t restart = static_cast<size_t>(first - lines.begin());
    // A pending cursor after every line kept stays: nothing it goes on from was looked at.
    const bool cursorStays = pending.fActive && restart == lines.size();
    if (pending.fActive) {
        // The tail stands for the units before the earlier changes: what is unchanged since
        // then is what both changes left.
        pending.fUnchanged = std::min(pending.fUnchanged, kept);
        pending.fShift += count - oldCount;
        lines.resize(restart);
    } else {
        pending.fTail.assign(std::make_move_iterator(first), std::make_move_iterator(lines.end()));
        lines.resize(restart);
        pending.fShift = count - oldCount;
        pending.fUnchanged = kept;
        pending.fTailOverset = result.fOversetFrom;
        pending.fActive = true;
    }
    if (!cursorStays) {
        Cursor cursor;
        int32 looked = 0;
        if (restart > 0) {
            const Line& before = lines[restart - 1];
            cursor = After(before, units[static_cast<size_t>(before.fStart + before.fSpan - 1)].fBreak, columns);
            looked = before.fLookedTo;
        }
        pending.fAt = cursor.fAt;
        pending.fColumn = cursor.fColumn;
        pending.fTop = cursor.fTop;
        pending.fLooked = looked;
    }
    result.fColumnStart.clear();
    result.fColumnSpan.clear();
}

void LineComposer::ComposeThrough(Result& result, const UnitBuffer& units, const std::vector<Column>& columns,
                                  int32 through)
{
    Pending& pending = result.fPending;
    if (!pending.fActive || pending.fAt > through) return;
    const int32 count = static_cast<int32>(units.size());
    const int32 kept = pending.fUnchanged;
    const int32 shift = pending.fShift;
    const std::vector<Line>& tail = pending.fTail;

    // The new lines meet the old ones at a cursor the old composition also tried a line from,
    // past the changed units and the unit before (whose break moved the old cursor).
    size_t met = tail.size();
    const auto stop = [&](const Cursor& at) {
        if (at.fAt > through) return Stop::kPaused;
        if (at.fAt - 1 < count - kept) return Stop::kEnded;
        const int32 oldAt = at.fAt - shift;
        const auto line = std::lower_bound(tail.begin(), tail.end(), oldAt,
                                           [](const Line& l, int32 start) { return l.fStart < start; });
        if (line == tail.end() || line->fStart != oldAt || line == tail.begin()) return Stop::kEnded;
        const Cursor tried = After(*(line - 1), units[static_cast<size_t>(at.fAt - 1)].fBreak, columns);
        if (tried.fColumn != at.fColumn || tried.fTop != at.fTop) return Stop::kEnded;
        met = static_cast<size_t>(line - tail.begin());
        return Stop::kMet;
    };

    Cursor cursor{pending.fAt, pending.fColumn, pending.fTop};
    int32 looked = pending.fLooked;
    const Stop why = PlaceLines(units, columns, cursor, looked, result, stop);
    if (why == Stop::kPaused) {
        pending.fAt = cursor.fAt;
        pending.fColumn = cursor.fColumn;
        pending.fTop = cursor.fTop;
        pending.fLooked = looked;
        return;
    }
    if (why == Stop::kMet) {
        int32 reach = looked;
        for (size_t n = met; n < tail.size(); ++n) {
            Line line = tail[n];
            line.fStart += shift;
            reach = std::max(reach, line.fLookedTo + shift);
            line.fLookedTo = reach;
            result.fLines.push_back(line);
        }
        result.fOversetFrom = pending.fTailOverset + shift;
    } else {
        result.fOversetFrom = cursor.fAt;
    }
    result.fPending = Pending{};
    SumColumns(result, count, columns.size());
}
