#pragma once
// Which bounds of an item a caller means, and what a resize asks for.

#include "base/PMPoint.h"
#include "base/PMReal.h"

namespace Geometry {

// Numbered as callers pass them.
enum BoundsKind : int32 {
    // What shows: the path grown by the part of the stroke that lies outside it.
    kOuterStrokeBounds = 0,
    // The path alone.
    kPathBounds = 1,
};

// A new size (width, height or both; what is not given stays) or factors for both sides.
class ResizeValue {
public:
    static ResizeValue To(PMReal width, PMReal height) { return ResizeValue(kSetWidth | kSetHeight, width, height); }
    static ResizeValue ToWidth(PMReal width) { return ResizeValue(kSetWidth, width, 0.0); }
    static ResizeValue ToHeight(PMReal height) { return ResizeValue(kSetHeight, 0.0, height); }
    static ResizeValue By(PMReal xFactor, PMReal yFactor) { return ResizeValue(kFactors, xFactor, yFactor); }

    // The factors that turn a `width` x `height` box into the size asked for. A side of
    // length 0 keeps factor 1: nothing can stretch it.
    PMPoint GetFactors(PMReal width, PMReal height) const;

private:
    enum Flags : int32 { kSetWidth = 1, kSetHeight = 2, kFactors = 4 };
    ResizeValue(int32 flags, PMReal x, PMReal y) : fFlags(flags), fX(x), fY(y) {}

    int32 fFlags;
    PMReal fX;
    PMReal fY;
};

}  // namespace Geometry
