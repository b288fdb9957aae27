#pragma once
// How many columns the rows of one HTML table take, kept as the rows change instead of found
// by walking every row each time a script or a fill asks: a loop over every cell would
// otherwise be quadratic. Rows and cells are handed out for writing in many places, so the
// two things that decide a row's width report here themselves: the row's cell count (every
// TBHTMLTableRow call that changes it) and a cell's column span (TBHTMLTableCell::Span).
// A span does not know its row, so a span changed anywhere makes every table walk again once.

#include "base/BaseTypes.h"

#include <atomic>

class TBHTMLTableShape {
public:
    // A row of the table takes `after` columns where it took `before`.
    void RowChanged(int32 before, int32 after)
    {
        if (after >= fWidest)
            fWidest = after;
        else if (before >= fWidest)
            fKnown = false;
    }
    // A row of `width` columns left the table.
    void RowLeft(int32 width)
    {
        if (width >= fWidest) fKnown = false;
    }
    void Forget() { fKnown = false; }

    // The widest row's width, when no change since it was found can have narrowed it.
    bool GetWidest(int32& columns) const
    {
        if (!fKnown || fSpanChanges != sSpanChanges.load(std::memory_order_relaxed)) return false;
        columns = fWidest;
        return true;
    }
    // The widest row as a walk over every row found it.
    void Found(int32 columns)
    {
        fWidest = columns;
        fKnown = true;
        fSpanChanges = sSpanChanges.load(std::memory_order_relaxed);
    }

    // A column span of some cell has changed.
    static void NoteSpanChange() { sSpanChanges.fetch_add(1, std::memory_order_relaxed); }

private:
    int32 fWidest = 0;
    bool fKnown = true;
    uint64 fSpanChanges = 0;
    // Defined in the model plug-in alone: a second copy in another plug-in would count apart.
    static std::atomic<uint64> sSpanChanges;
};
