/*
 * Works out the numbers behind transforms and resizes. A transform origin is either a fixed point
 * or a pair of fractions of a rectangle; both share fValue, and fKind tells how Resolve reads it.
 */
#include "layout/TransformTypes.h"

#include "layout/GeometryTypes.h"

namespace Transform {

TransformOrigin TransformOrigin::FromPointIndex(PMRect::PointIndex index)
{
    switch (index) {
        case PMRect::kTopCenter:
            return Relative(0.5, 0.0);
        case PMRect::kLeftCenter:
            return Relative(0.0, 0.5);
        case PMRect::kBottomCenter:
            return Relative(0.5, 1.0);
        case PMRect::kRightCenter:
            return Relative(1.0, 0.5);
        case PMRect::kTopLeft:
            return Relative(0.0, 0.0);
        case PMRect::kTopRight:
            return Relative(1.0, 0.0);
        case PMRect::kBottomRight:
            return Relative(1.0, 1.0);
        case PMRect::kBottomLeft:
            return Relative(0.0, 1.0);
        case PMRect::kCenter:
            return Relative(0.5, 0.5);
    }
    // An index outside the nine cases is treated as the top left.
    return Relative(0.0, 0.0);
}

PMPoint TransformOrigin::Resolve(const PMRect& bounds) const
{
    if (fKind == kPoint) return fValue;
    // With a left of 10, a width of 200 and a fraction of 0.5, x becomes 10 + 200 * 0.5 = 110.
    return PMPoint(bounds.Left() + bounds.Width() * fValue.X(), bounds.Top() + bounds.Height() * fValue.Y());
}

TransformValue TransformValue::Matrix(const PMMatrix& matrix)
{
    TransformValue value(kMatrix, 0.0, 0.0);
    value.fMatrix = matrix;
    return value;
}

}  // namespace Transform

namespace Geometry {

PMPoint ResizeValue::GetFactors(PMReal width, PMReal height) const
{
    // Explicit factors outrank the width and height flags.
    if (fFlags & kFactors) return PMPoint(fX, fY);
    // A target width of 50 on a width of 200 gives 0.25. An axis that is not set, or whose present
    // size is 0, keeps the factor 1, which also avoids dividing by zero.
    const PMReal x = (fFlags & kSetWidth) && width != 0.0 ? fX / width : PMReal(1.0);
    const PMReal y = (fFlags & kSetHeight) && height != 0.0 ? fY / height : PMReal(1.0);
    return PMPoint(x, y);
}

}  // namespace Geometry
