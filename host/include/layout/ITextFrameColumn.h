#pragma once
// One column of a text frame: a child of the frame's multi-column item, in column order.
// Its bounds follow the frame (path, insets, column count, gutter); the text it shows is
// the story's frame-list companion's to say.

#include "base/PMRect.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMultiColumnTextFrame;

class ITextFrameColumn : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTFRAMECOLUMN;

    // Place among its frame's columns (0 the first), -1 when it has no frame.
    virtual int32 GetColumnIndex() const = 0;
    // The multi-column item the column belongs to (one reference), or null.
    virtual IMultiColumnTextFrame* QueryMultiColumnTextFrame() const = 0;
    // The column's box in its frame's inner space (the spline's).
    virtual PMRect GetColumnBounds() const = 0;
    // The first text index the column shows and how many it shows; a column showing
    // nothing answers a span of 0 at the index where its text would begin.
    virtual int32 GetTextStart() const = 0;
    virtual int32 GetTextSpan() const = 0;
};
