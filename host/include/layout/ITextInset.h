#pragma once
// A frame's text insets: how far its text keeps from each side of its path, in points
// (the rectangle's left, top, right and bottom hold the four insets). On
// kSetTextInsetCmdBoss the same interface holds the insets to set.

#include "base/PMRect.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ITextInset : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTINSET;

    virtual PMRect GetInset() const = 0;  // all 0 at first

    // Changes (inside commands: journaled for undo).
    virtual void SetInset(const PMRect& inset) = 0;
};
