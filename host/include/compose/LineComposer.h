#pragma once
// Breaks measured text into lines and the lines into columns: the composer of the stand-in.
// It knows nothing of stories or frames; the caller measures each code unit (TextMetric)
// and lists the columns of a frame thread, and gets back which column shows which text.
//
// Lines break after spaces; a word wider than the column breaks where it reaches the edge;
// spaces at the end of a line hang. A line goes into the current column when its height
// fits below the lines already there, else into the next column. Forced breaks end the
// line they stand in; column and frame breaks then move on to the next column or frame.
// What no column can take is overset.
//
// A unit with rows (an inline table) stands on lines of its own: its rows are stacked from
// where the text stands, and a row that does not fit below the rows already in a column
// goes to the top of the next. The unit is shown by the column holding its first row; when
// a row fits in no column, the text after the table is overset.

#include "base/BaseTypes.h"

#include <vector>

class UnitBuffer;

class LineComposer {
public:
    enum BreakKind : uint8 {
        kNoBreak = 0,
        kLineBreak,     // forced line break, paragraph end
        kColumnBreak,   // the next line starts in the next column
        kFrameBreak,    // the next line starts in the first column of the next frame
    };

    // One code unit of the text: its advance, the height of a line holding it, whether a
    // line may break after it, and the break it forces.
    struct Unit {
        double fWidth = 0.0;
        double fHeight = 0.0;
        bool fBreakAfter = false;
        BreakKind fBreak = kNoBreak;
        std::vector<double> fRows;  // row heights of an inline table; empty for text
        double fPointSize = 0.0;    // the text's size, which its height (the leading) need not follow; 0 for an object
    };

    struct Column {
        int32 fFrame = 0;  // columns of one frame are listed together, in order
        double fWidth = 0.0;
        double fHeight = 0.0;

        bool operator==(const Column&) const = default;
    };

    struct Line {
        int32 fStart = 0;
        int32 fSpan = 0;
        int32 fColumn = 0;
        double fTop = 0.0;  // from the top of its column
        double fHeight = 0.0;
        // Past the last unit looked at in placing this line and every line before it (a unit
        // that did not fit, a try in an earlier column): the lines before the first one
        // reaching past a change stand as they were.
        int32 fLookedTo = 0;
    };

    // Where a table's row was placed.
    struct Row {
        int32 fUnit = 0;
        int32 fRow = 0;
        int32 fColumn = 0;
        double fTop = 0.0;
        double fHeight = 0.0;
    };

    // Where a composition brought in step with a change stopped, when it did not go on to
    // the end: it goes on from fAt in column fColumn, fTop down, and may meet fTail, the old
    // lines past the change, shifted by fShift wherever the last fUnchanged units stand.
    struct Pending {
        bool fActive = false;
        int32 fAt = 0;
        int32 fColumn = 0;
        double fTop = 0.0;
        int32 fLooked = 0;
        std::vector<Line> fTail;
        int32 fShift = 0;
        int32 fUnchanged = 0;
        int32 fTailOverset = 0;
    };

    struct Result {
        std::vector<Line> fLines;  // in text order
        std::vector<Row> fRows;    // in table and row order; rows that fit nowhere are missing
        // Per column: the first unit shown and how many (start where its text would begin
        // and span 0 for a column showing nothing). Only once complete.
        std::vector<int32> fColumnStart;
        std::vector<int32> fColumnSpan;
        // The first unit no column shows; the unit count when everything fits. Only once complete.
        int32 fOversetFrom = 0;
        // What is yet to be composed after Recompose; inactive once complete.
        Pending fPending;
    };

    static Result Compose(const std::vector<Unit>& units, const std::vector<Column>& columns);
    static Result Compose(const UnitBuffer& units, const std::vector<Column>& columns);

    // Brings `result`, composed from units that had `oldCount` of them, in step with `units`,
    // which differ from those only in [changedFrom, units.size() - unchanged): the first
    // `changedFrom` are the same, and so are the last `unchanged`. The columns are the same
    // ones. Keeps the lines the change cannot reach and leaves the rest pending: ComposeThrough
    // composes from there, taking over the old lines from where the new ones meet them again,
    // so the result is the one Compose gives. Text with tables is composed anew at once.
    static void Recompose(Result& result, int32 oldCount, const UnitBuffer& units,
                          const std::vector<Column>& columns, int32 changedFrom, int32 unchanged);
    // Brings `result`, composed with the first `oldColumns` of `columns`, in step with them all:
    // the columns after those are new ones, of frames after the old ones, the units the same.
    // What is to change is left pending as Recompose leaves it.
    static void AddColumns(Result& result, int32 oldColumns, const UnitBuffer& units,
                           const std::vector<Column>& columns);
    // Composes what is pending until the lines reach past unit `through` (to the end when it
    // is past the text), with the units and columns Recompose was last given.
    static void ComposeThrough(Result& result, const UnitBuffer& units, const std::vector<Column>& columns,
                               int32 through);
    static bool IsComplete(const Result& result) { return !result.fPending.fActive; }

private:
    // Keeps the lines that looked at no unit from `from` on and leaves the rest pending.
    static void RestartFrom(Result& result, int32 oldCount, const UnitBuffer& units, const std::vector<Column>& columns,
                            int32 from, int32 kept);
};
