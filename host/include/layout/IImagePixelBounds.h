#pragma once
// An image's pixels: their count across and down, and their resolution. The image item's
// path is the box the pixels cover at that resolution (72 pixels per inch: a point each).
// On kNewImageItemCmdBoss the same interface holds the image to make.

#include "base/PMRect.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IImagePixelBounds : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGEPIXELBOUNDS;

    // (0, 0, width, height) in pixels.
    virtual PMRect GetPixelBounds() const = 0;
    // Pixels per inch; 72 at first.
    virtual PMReal GetResolution() const = 0;
    // The box the pixels cover, in points.
    virtual PMRect GetPointBounds() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void Set(int32 width, int32 height, const PMReal& resolution) = 0;
};
