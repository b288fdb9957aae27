#pragma once
// Where a text frame's lines sit in each column whose text does not fill it: at the top (at
// first), in the centre, at the bottom, or spread over the column. Kept on the multi-column
// item, changed through kSetFrameVertJustifyCmdBoss, whose item list names the frames (the
// splines) or their multi-column items and whose IIntData holds the value to set.
//
// Justified columns spread their lines only when they hold two or more lines and no table
// rows; otherwise they sit at the top.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"
#include "text/TextTypes.h"

class ITextFrameVerticalJustification : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTFRAMEVERTICALJUSTIFICATION;

    virtual Text::VerticalJustification GetVerticalJustification() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetVerticalJustification(Text::VerticalJustification justification) = 0;
};
