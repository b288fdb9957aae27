#pragma once
// Which text frame, and which of its columns, shows a text index of a story: on the story,
// beside its frame list. Kept by the story; declared here so that frames can ask it
// without knowing the text module.
//
// The story's primary thread is composed into the columns of the thread's frames in
// order, with the stand-in's fixed metric (compose/LineComposer.h): lines break at spaces
// and move to the next column when the column is full. A column break (kTextChar_ColumnBreak)
// ends a column's text, a frame or page break a frame's; the break itself is shown where
// it stands. Text no column can take is overset. Indices of other threads (table cells,
// notes) are shown by no frame. Lines sit in their column as the frame's vertical
// justification says (text/ITextFrameVerticalJustification.h).

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

// The break characters of the rule above.
constexpr char16_t kTextChar_ColumnBreak = 0x001C;
constexpr char16_t kTextChar_FrameBreak = 0x001D;
// Page breaks: the stand-in's pages hold one frame of a thread, so each starts the next frame.
constexpr char16_t kTextChar_PageBreak = 0x001E;
constexpr char16_t kTextChar_OddPageBreak = 0x001F;
constexpr char16_t kTextChar_EvenPageBreak = 0x001B;

class IFrameListCompanion : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMELISTCOMPANION;

    // Index in the story's frame list of the frame showing `at`; -1 when no frame shows it
    // (overset, outside the primary thread, or a story without frames).
    virtual int32 GetFrameIndex(int32 at) const = 0;
    // The column (a kTextColumnItemBoss) showing `at`; kInvalidUID when none does.
    virtual UID GetColumnUID(int32 at) const = 0;
    // What the n-th frame of the list shows: through `start` its first index, through `span`
    // how many. A frame showing nothing answers span 0 at the index where its text would
    // begin (the primary thread's span when everything went before it).
    virtual void GetFrameTextRange(int32 frameIndex, int32* start, int32* span) const = 0;
    // The same for one column of one of the story's frames; (-1, 0) for another column.
    virtual void GetColumnTextRange(UID column, int32* start, int32* span) const = 0;
    // What each frame of the list shows, as GetFrameTextRange answers it, in list order and
    // from one composition: for callers that ask about many indices of one story.
    struct FrameTextRange {
        int32 fStart = -1;
        int32 fSpan = 0;
    };
    virtual K2Vector<FrameTextRange> GetFrameTextRanges() const = 0;

    // Where characters were composed: from `start` on, the box of each character of
    // [start, start + length) (its advance wide, its line high) in pasteboard coordinates,
    // up to the first character no column shows. Answers how many boxes were appended.
    virtual int32 GetCharBounds(int32 start, int32 length, K2Vector<PMRect>* boxes) const = 0;

    // One composed line of the primary thread.
    struct ComposedLine {
        int32 fStart = 0;
        int32 fSpan = 0;
        int32 fFrameIndex = -1;
        UID fColumn;
        PMRect fBounds;  // in pasteboard coordinates: across its column, its height from the top of the line
        PMRect fInnerBounds;  // the same in the inner space of the frame's spline
    };
    // The lines the n-th frame of the list shows, in text order; with -1 every frame's.
    virtual K2Vector<ComposedLine> GetComposedLines(int32 frameIndex) const = 0;

    // One row of an inline table, where the composer stacked it.
    struct ComposedRow {
        int32 fRow = 0;
        int32 fFrameIndex = -1;
        UID fColumn;
        PMRect fBounds;  // in the frame's inner space: the column's left edge, the table's width
    };
    // The composed rows of the table anchored at `at`, in row order (rows that fit in no
    // column are missing).
    virtual K2Vector<ComposedRow> GetComposedRows(int32 at) const = 0;
};
