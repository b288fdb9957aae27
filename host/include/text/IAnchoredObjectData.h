#pragma once
// How an anchored or inline item sits at its anchor: on the inline that holds it (the
// anchored item's parent). On kChangeAnchoredObjectDataCmdBoss the same interface holds the
// settings to apply, and the command's IIntData the mask of those to take (ChangeMask bits).
//
// Until text is composed, an inline lies at the top-left corner of the column showing its
// anchor, moved by its offsets (see InlineTransform.cpp); the other settings are kept.

#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IAnchoredObjectData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IANCHOREDOBJECTDATA;

    enum AnchoredPosition : int32 { kInline = 0, kAnchored = 1, kAboveLine = 2 };
    enum AnchoredHorizontal : int32 { kRight = 0, kHorizontalCenter = 1, kLeft = 2 };
    enum AnchoredVertical : int32 { kTop = 0, kVerticalCenter = 1, kBottom = 2 };
    // Which settings a change takes.
    enum ChangeMask : int32 {
        kChangePosition = 0x100,
        kChangeAnchorHorizontal = 0x200,
        kChangeReferenceHorizontal = 0x400,
        kChangeXRelativeTo = 0x800,
        kChangeAnchorVertical = 0x1000,
        kChangeReferenceVertical = 0x2000,
        kChangeYRelativeTo = 0x4000,
        kChangeXOffset = 0x8000,
        kChangeYOffset = 0x10000,
    };

    virtual AnchoredPosition GetPosition() const = 0;  // kInline at first
    virtual PMReal GetXOffset() const = 0;
    virtual PMReal GetYOffset() const = 0;
    // The point of the item that is anchored (first pair) and the point it is anchored to
    // (second pair).
    virtual AnchoredHorizontal GetAnchorHorizontal() const = 0;
    virtual AnchoredVertical GetAnchorVertical() const = 0;
    virtual AnchoredHorizontal GetReferenceHorizontal() const = 0;
    virtual AnchoredVertical GetReferenceVertical() const = 0;
    // What the offsets are measured from, as numbers the callers choose; 0 at first.
    virtual int32 GetXRelativeTo() const = 0;
    virtual int32 GetYRelativeTo() const = 0;

    // Changes (on an inline: inside commands, journaled for undo).
    virtual void SetPosition(AnchoredPosition position) = 0;
    virtual void SetXOffset(const PMReal& offset) = 0;
    virtual void SetYOffset(const PMReal& offset) = 0;
    virtual void SetAnchorHorizontal(AnchoredHorizontal value) = 0;
    virtual void SetAnchorVertical(AnchoredVertical value) = 0;
    virtual void SetReferenceHorizontal(AnchoredHorizontal value) = 0;
    virtual void SetReferenceVertical(AnchoredVertical value) = 0;
    virtual void SetXRelativeTo(int32 value) = 0;
    virtual void SetYRelativeTo(int32 value) = 0;
    // Takes the settings of `other` that `mask` names (all of them for -1).
    virtual void CopyFrom(const IAnchoredObjectData* other, int32 mask = -1) = 0;
};
