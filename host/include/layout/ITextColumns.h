#pragma once
// The columns of a text frame (on its multi-column item): how many, and the gutter between
// them. The frame's text area (its path less its insets) is shared out among equally wide
// columns. On kChangeNumOfColumnsCmdBoss the same interface holds the count to set.

#include "base/PMReal.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ITextColumns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOLUMNS;

    virtual int32 GetNumberOfColumns() const = 0;  // 1 at first
    virtual PMReal GetGutter() const = 0;          // 12 points at first

    // Changes (inside commands: journaled for undo).
    virtual void SetNumberOfColumns(int32 count) = 0;
    virtual void SetGutter(const PMReal& gutter) = 0;
};
