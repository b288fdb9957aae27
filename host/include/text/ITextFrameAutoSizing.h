#pragma once
// How a text frame (the multi-column item) follows its text: each time the story's text
// is composed by a command, the frame's spline grows or shrinks to show all of it. Kept on
// the multi-column item, changed through the three auto-sizing commands (TextIDs.h).
//
// Only the last frame of a story's thread is sized: it takes whatever the frames before it
// leave. Width sizing lays each paragraph on one line and takes the widest; height sizing
// takes the height of the lines at the frame's width (with width sizing, the new width).

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextFrameAutoSizing : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTFRAMEAUTOSIZING;

    enum Type : int32 { kOff = 0, kHeightOnly = 1, kWidthOnly = 2, kHeightAndWidth = 3 };
    // The point of the frame that stays where it is: 0 top-left, 1 top-centre, 2 top-right,
    // 3 left-centre, 4 centre, 5 right-centre, 6 bottom-left, 7 bottom-centre, 8 bottom-right.
    static constexpr int32 kLastReferencePoint = 8;

    virtual int32 GetType() const = 0;            // kOff at first
    virtual int32 GetReferencePoint() const = 0;  // 0 at first
    // kTrue: the frame follows its text both ways; kFalse (at first): it only grows.
    virtual bool16 GetShrinks() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetType(int32 type) = 0;
    virtual void SetReferencePoint(int32 point) = 0;
    virtual void SetShrinks(bool16 shrinks) = 0;
};
