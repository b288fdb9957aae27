#pragma once
// How callers name a coordinate space, a point to transform about and a transformation,
// for the geometry and transform facades and their commands.
//
// Spaces: an item's inner space (its path is kept there), its parent's inner space, its
// spread's space and the pasteboard, where the document's spreads lie one below the other.

#include "base/PMMatrix.h"
#include "base/PMRect.h"

namespace Transform {

// Numbered as callers pass them.
enum CoordinateSpaceKind : int32 {
    kPasteboardSpace = 0,
    kParentSpace = 1,
    kInnerSpace = 2,
    kSpreadSpace = 3,
};

class CoordinateSpace {
public:
    constexpr explicit CoordinateSpace(CoordinateSpaceKind kind = kPasteboardSpace) : fKind(kind) {}
    constexpr CoordinateSpaceKind GetKind() const { return fKind; }
    constexpr bool operator==(const CoordinateSpace&) const = default;

private:
    CoordinateSpaceKind fKind;
};

inline constexpr CoordinateSpace PasteboardCoordinates()
{
    return CoordinateSpace(kPasteboardSpace);
}
inline constexpr CoordinateSpace ParentCoordinates()
{
    return CoordinateSpace(kParentSpace);
}
inline constexpr CoordinateSpace InnerCoordinates()
{
    return CoordinateSpace(kInnerSpace);
}
inline constexpr CoordinateSpace SpreadCoordinates()
{
    return CoordinateSpace(kSpreadSpace);
}

// The fixed point of a scale, resize or rotation, in the operation's space: either a share
// of each item's bounds there ((0, 0) their top-left corner, (1, 1) their bottom-right), so
// that every item of a list keeps its own point, or one point for all.
class TransformOrigin {
public:
    enum Kind : int32 { kBoundsRelative = 0, kPoint = 1 };

    // The host's default: the top-left corner of the bounds.
    constexpr TransformOrigin() = default;
    static constexpr TransformOrigin Relative(PMReal xShare, PMReal yShare)
    {
        return TransformOrigin(kBoundsRelative, PMPoint(xShare, yShare));
    }
    static constexpr TransformOrigin At(const PMPoint& point) { return TransformOrigin(kPoint, point); }
    // The reference point `index` of the bounds (PMRect's numbering).
    static TransformOrigin FromPointIndex(PMRect::PointIndex index);

    constexpr Kind GetKind() const { return fKind; }
    constexpr const PMPoint& GetValue() const { return fValue; }
    // The point for an item whose bounds in the operation's space are `bounds`.
    PMPoint Resolve(const PMRect& bounds) const;

private:
    constexpr TransformOrigin(Kind kind, const PMPoint& value) : fKind(kind), fValue(value) {}

    Kind fKind = kBoundsRelative;
    PMPoint fValue;
};

// What a transformation does. Scales are factors (1 keeps the size); "scale to" sets the
// item's own scale in the operation's space (as read from its matrix) to the values given.
class TransformValue {
public:
    enum Kind : int32 { kScaleBy = 0, kScaleTo = 1, kTranslateBy = 2, kRotateBy = 3, kMatrix = 4 };

    static TransformValue ScaleBy(PMReal xScale, PMReal yScale) { return TransformValue(kScaleBy, xScale, yScale); }
    static TransformValue ScaleTo(PMReal xScale, PMReal yScale) { return TransformValue(kScaleTo, xScale, yScale); }
    static TransformValue TranslateBy(PMReal dx, PMReal dy) { return TransformValue(kTranslateBy, dx, dy); }
    // Degrees; positive turns counter-clockwise as seen on the page.
    static TransformValue RotateBy(PMReal degrees) { return TransformValue(kRotateBy, degrees, 0.0); }
    // Applied about the origin: a pure translation moves the items by its offsets.
    static TransformValue Matrix(const PMMatrix& matrix);

    Kind GetKind() const { return fKind; }
    PMReal GetX() const { return fX; }
    PMReal GetY() const { return fY; }
    const PMMatrix& GetMatrix() const { return fMatrix; }

private:
    TransformValue(Kind kind, PMReal x, PMReal y) : fKind(kind), fX(x), fY(y) {}

    Kind fKind;
    PMReal fX;
    PMReal fY;
    PMMatrix fMatrix;
};

}  // namespace Transform
