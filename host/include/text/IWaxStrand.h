#pragma once
// The composed lines of a story's primary thread (the "wax"), on the story: what each line
// holds, where it lies and how wide its runs are. QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)
// answers it. Lines are worked out from the text and the frames when an iterator is made, so
// they follow every edit, resize and undo; an iterator is a snapshot for one walk.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <vector>

// A stretch of one line whose characters share their character and paragraph attributes.
class WaxRun {
public:
    WaxRun(int32 start, int32 span, const PMReal& width) : fStart(start), fSpan(span), fWidth(width) {}
    int32 GetTextIndex() const { return fStart; }
    int32 GetSpan() const { return fSpan; }
    // The room the run takes on its line: spaces and breaks that end a line hang past the
    // column's edge and take none.
    PMReal GetWidth() const { return fWidth; }

private:
    int32 fStart;
    int32 fSpan;
    PMReal fWidth;
};

class WaxLine {
public:
    int32 GetTextIndex() const { return fStart; }
    int32 GetTextSpan() const { return fSpan; }
    // The bottom of the line in the inner space of its frame's spline: how deep the column's
    // text reaches when this is its last line.
    PMReal GetYPosition() const { return fBottom; }
    PMReal GetHeight() const { return fHeight; }
    // The multi-column item and the column (a parcel's UID) showing the line.
    UID GetFrameUID() const { return fFrame; }
    UID GetParcelUID() const { return fColumn; }
    int32 GetRunCount() const { return static_cast<int32>(fRuns.size()); }
    // Null out of range.
    const WaxRun* GetNthRun(int32 index) const
    {
        return index >= 0 && index < GetRunCount() ? &fRuns[static_cast<size_t>(index)] : nullptr;
    }

    int32 fStart = 0;
    int32 fSpan = 0;
    PMReal fBottom;
    PMReal fHeight;
    UID fFrame;
    UID fColumn;
    std::vector<WaxRun> fRuns;
};

// Owned by the caller, who deletes it after use. Lines it gives live as long as it does.
class IWaxIterator {
public:
    virtual ~IWaxIterator() = default;
    // The line showing `textIndex`; null when no line does (overset, or outside the thread).
    virtual const WaxLine* GetFirstWaxLine(int32 textIndex) = 0;
    // The line after the one the last call gave; null after the last line or before a first.
    virtual const WaxLine* GetNextWaxLine() = 0;
};

class IWaxStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWAXSTRAND;

    // A new iterator over the lines as they are composed now; the caller deletes it.
    virtual IWaxIterator* NewWaxIterator() const = 0;
    virtual int32 GetLineCount() const = 0;
};
