#pragma once
// A range of text positions [start, end) of one story with the ranges nested inside it, as
// a tree: the records between record markers, each holding the records placed inside it.
// Positions only; no text model is kept.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"

class TBHierarchicalRangeData {
public:
    using iterator = K2Vector<TBHierarchicalRangeData>::iterator;
    using const_iterator = K2Vector<TBHierarchicalRangeData>::const_iterator;
    using reverse_iterator = K2Vector<TBHierarchicalRangeData>::reverse_iterator;

    explicit TBHierarchicalRangeData(const RangeData& range) : fStart(range.Start()), fEnd(range.End()) {}

    // The direct children.
    iterator begin() { return fChildren.begin(); }
    iterator end() { return fChildren.end(); }
    const_iterator begin() const { return fChildren.begin(); }
    const_iterator end() const { return fChildren.end(); }
    reverse_iterator rbegin() { return fChildren.rbegin(); }
    reverse_iterator rend() { return fChildren.rend(); }

    void push_back(const TBHierarchicalRangeData& child) { fChildren.push_back(child); }

    int32 Start() const { return fStart; }
    int32 End() const { return fEnd; }
    int32 Length() const { return fEnd - fStart; }
    bool16 Contains(int32 position) const { return fStart <= position && position < fEnd ? kTrue : kFalse; }
    bool16 Contains(const TBHierarchicalRangeData& other) const
    {
        return fStart <= other.fStart && other.fEnd <= fEnd ? kTrue : kFalse;
    }

    // Into the deepest range holding `position`, before the first child that starts after
    // it. Only the position decides: existing children never move under the new range.
    void InsertRange(const TBHierarchicalRangeData& range, int32 position);
    // The first direct child equal to `range`; deeper levels are not searched.
    void RemoveRange(const TBHierarchicalRangeData& range);
    // Shifts this range and every nested one.
    void SlideForward(int32 amount);
    // After `amount` characters were inserted (positive) or deleted (negative) at
    // `position`: a change inside a range resizes it and moves the children after it, a
    // change before a range moves it whole, one at or after its end leaves it.
    void InsertedOrDeleted(int32 position, int32 amount);

    bool16 operator==(const TBHierarchicalRangeData& other) const;
    bool16 operator!=(const TBHierarchicalRangeData& other) const { return *this == other ? kFalse : kTrue; }

    // The tree as nested braces on the debug log, while logging is on.
    void Trace() const;

private:
    K2Vector<TBHierarchicalRangeData> fChildren;
    int32 fStart = 0;
    int32 fEnd = 0;
};
