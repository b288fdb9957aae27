/*
 * Does the arithmetic behind the geometry commands and the facade: measures items in a chosen
 * coordinate space and transforms or resizes them by rewriting matrices and path boxes. Matrices
 * combine left to right, so `A * B` applies A first. Measuring carries an inner-to-target matrix
 * down the hierarchy; a transform is built in the chosen space and then brought back to the
 * parent's. Resizing splits on frame data: items that have it get a new path box and keep their
 * stroke weight, others are scaled through their matrix or their children's.
 */
#include "GeometryOps.h"

#include "PasteboardLayout.h"
#include "layout/HierarchyWalk.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IGraphicStyle.h"
#include "layout/IHierarchy.h"
#include "layout/IPathGeometry.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/TransformUtils.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kEpsilon = 1e-9;

// The points whose box is the item's bounds of `kind`, in its inner space.
std::vector<PMPoint> OutlinePoints(const IPMUnknown* item, const PMRect& path, Geometry::BoundsKind kind)
{
    InterfacePtr<IPathGeometry> shape(item, IID_IPATHGEOMETRY);
    InterfacePtr<IGraphicStyle> style(item, IID_IGRAPHICSTYLE);
    // The weight stays 0 for path bounds or an item without a style, and the code below then
    // yields the bare path.
    const double weight = kind == Geometry::kOuterStrokeBounds && style ? style->GetStrokeWeight().GetValue() : 0.0;
    // A line is its two ends, not the four corners of its box. Turned by 45 degrees, a line from
    // (0,0) to (10,10) measures about 0 by 14.1, where the corners would give 14.1 by 14.1.
    if (shape && shape->IsLine()) {
        const PMPoint from = path.LeftTop(), to = path.RightBottom();
        if (weight <= 0.0) return {from, to};
        const double dx = (to.X() - from.X()).GetValue(), dy = (to.Y() - from.Y()).GetValue();
        const double length = std::hypot(dx, dy);
        const double half = weight / 2.0;
        // So short a line has no usable direction, and dividing by its length would go wrong. Its
        // stroke becomes a square of side `weight` around the point.
        if (length < kEpsilon) {
            return {from + PMPoint(-half, -half), from + PMPoint(half, half)};
        }
        // A line's stroke is centred on it and ends square with its ends.
        const PMPoint normal(-dy / length * half, dx / length * half);
        // For a line from (0,0) to (10,0) with weight 2, `normal` is (0,1), so the points span 10
        // by 2.
        return {from + normal, from - normal, to + normal, to - normal};
    }
    // How far the stroke goes beyond the path on each side: for weight 4 that is 0 inside, 4
    // outside and 2 centred.
    double outset = 0.0;
    if (weight > 0.0 && style) {
        switch (style->GetStrokeAlignment()) {
            case IGraphicStyle::kStrokeInside:
                outset = 0.0;
                break;
            case IGraphicStyle::kStrokeOutside:
                outset = weight;
                break;
            case IGraphicStyle::kStrokeCentered:
                outset = weight / 2.0;
                break;
        }
    }
    PMRect box = path;
    box.Inset(-outset, -outset);
    // All four corners are needed, since under a turned matrix any of them may become the
    // outermost point.
    return {box.LeftTop(), PMPoint(box.Right(), box.Top()), box.RightBottom(), PMPoint(box.Left(), box.Bottom())};
}

// Maps the points first and boxes them afterwards, which keeps the box tight when the matrix turns
// them. No points give a default rectangle.
PMRect BoxThrough(const std::vector<PMPoint>& points, const PMMatrix& matrix)
{
    PMRect box;
    for (size_t i = 0; i < points.size(); ++i) {
        const PMPoint p = matrix.Transform(points[i]);
        if (i == 0) {
            box = PMRect(p, p);
            continue;
        }
        box = PMRect(
            std::min(box.Left().GetValue(), p.X().GetValue()), std::min(box.Top().GetValue(), p.Y().GetValue()),
            std::max(box.Right().GetValue(), p.X().GetValue()), std::max(box.Bottom().GetValue(), p.Y().GetValue()));
    }
    return box;
}

// Frames and shapes, images and pages measure their own path; groups, spreads, layers and a
// frame's text content measure what they hold, each item once however a stored tree loops or
// lists it, nested holders folded in as they end.
PMRect BoundsThrough(const UIDRef& top, const PMMatrix& topToTarget, Geometry::BoundsKind kind, bool* found)
{
    // One entry for each holder the walk is currently inside: the matrix from its inner space to
    // the target, and the box gathered so far, already in target space.
    struct Level {
        PMMatrix toTarget;
        PMRect bounds;
        bool any = false;
    };
    std::vector<Level> levels;
    PMRect result;
    *found = false;
    // Gives a finished box to the innermost open holder. With none open, the box belongs to the
    // top item itself, and this is the one place that reports it as found.
    const auto fold = [&](const PMRect& box) {
        if (levels.empty()) {
            result = box;
            *found = true;
            return;
        }
        Level& level = levels.back();
        if (level.any)
            level.bounds.Union(box);
        else
            level.bounds = box;
        level.any = true;
    };
    HierarchyWalk::Walk(
        top,
        [&](const UIDRef& item, int32 depth, HierarchyWalk::Met met) {
            if (met != HierarchyWalk::kFirst) return false;
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            // Below the top, the hierarchy supplies the matrix into the parent. The top can do
            // without it because its matrix is passed in.
            if (depth > 0 && !hierarchy) return false;
            // Inner to parent, then parent to target. The last level is the parent's, because an
            // item's level is pushed just before its children are walked.
            const PMMatrix innerToTarget =
                depth == 0 ? topToTarget : InnerToParentMatrix(hierarchy) * levels.back().toTarget;
            // A spread counts with its pasteboard, and the walk doesn't go into its children.
            if (InterfacePtr<ISpread> spread(item, IID_ISPREAD); spread) {
                fold(innerToTarget.Transform(PasteboardLayout::GetPasteboardBounds(item)));
                return false;
            }
            InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
            InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
            const int32 children = hierarchy ? hierarchy->GetChildCount() : 0;
            // A frame is measured by its own path even when its content is larger. Another item
            // with geometry counts by its path only while it has no children.
            if (geometry && (frame || children == 0)) {
                fold(BoxThrough(OutlinePoints(geometry, geometry->GetPathBoundingBox(), kind), innerToTarget));
                return false;
            }
            // Pushed only together with `return true`, so that the pop in the second callback
            // finds its matching entry.
            levels.push_back({innerToTarget, PMRect()});
            return true;
        },
        [&](const UIDRef&, int32) {
            // Copied and popped before folding, because `fold` writes to the last level, which
            // must by then be the parent's.
            const Level done = levels.back();
            levels.pop_back();
            // A holder with nothing measurable in it adds no box to its parent, so an empty group
            // doesn't stretch the bounds.
            if (done.any)
                fold(done.bounds);
            else if (levels.empty())
                result = done.bounds;
        });
    return result;
}

// Also true for quarter turns, where A and D vanish instead of B and C: a box stays a box there,
// with its sides swapped.
bool IsAxisAligned(const PMMatrix& m)
{
    const auto zero = [](PMReal v) { return std::abs(v.GetValue()) < kEpsilon; };
    return (zero(m[PMMatrix::kB]) && zero(m[PMMatrix::kC])) || (zero(m[PMMatrix::kA]) && zero(m[PMMatrix::kD]));
}

// The determinant grows with the area, so a scale of 0.00001 both ways gives 1e-10 and already
// counts as not invertible.
bool IsInvertible(const PMMatrix& m)
{
    return std::abs(m.Determinant().GetValue()) > kEpsilon;
}

// Moves each edge by its distance from `p`: left 10 and right 30 scaled by 1.5 about 10 become 10
// and 40. A factor of 0 collapses the box onto `p`.
PMRect ScaleAbout(const PMRect& r, const PMPoint& p, const PMPoint& f)
{
    return PMRect(p.X() + (r.Left() - p.X()) * f.X(), p.Y() + (r.Top() - p.Y()) * f.Y(),
                  p.X() + (r.Right() - p.X()) * f.X(), p.Y() + (r.Bottom() - p.Y()) * f.Y());
}

// How far the stroke reaches beyond each side of the path, in inner space.
PMRect StrokeOutsets(const IPMUnknown* item, const PMRect& path)
{
    // The identity matrix keeps the result in inner space. A path from 0 to 100 with a centred
    // stroke of 4 has a stroke box from -2 to 102, so the outset is 2 on either side.
    const PMRect stroke = BoxThrough(OutlinePoints(item, path, Geometry::kOuterStrokeBounds), PMMatrix());
    return PMRect(path.Left() - stroke.Left(), path.Top() - stroke.Top(), stroke.Right() - path.Right(),
                  stroke.Bottom() - path.Bottom());
}

// Resizes by giving the spline a new path box instead of scaling its matrix, so the stroke weight
// and the item's own scale stay as they were.
bool ResizeSpline(const UIDRef& item, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                  const PMRect& bounds, const PMPoint& origin, const PMPoint& factors)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return false;
    const PMRect path = geometry->GetPathBoundingBox();
    const PMMatrix toSpace = InnerToSpaceMatrix(geometry, space);
    if (!IsInvertible(toSpace)) return false;
    const PMMatrix toInner = toSpace.Inverse();
    if (!IsAxisAligned(toSpace)) {
        // A turned item keeps its angle: it grows along its own sides.
        return GeometryOps::SetSplinePath(item, ScaleAbout(path, toInner.Transform(origin), factors));
    }
    PMRect inner = toInner.Transform(ScaleAbout(bounds, origin, factors));
    // The scaled box includes the stroke, which doesn't grow, so it is taken off again. Outer
    // bounds from 0 to 100 with outsets of 2, doubled from the left edge, become 0 to 200 and
    // leave a path from 2 to 198.
    if (kind == Geometry::kOuterStrokeBounds) {
        const PMRect outsets = StrokeOutsets(geometry, path);
        inner = PMRect(inner.Left() + outsets.Left(), inner.Top() + outsets.Top(), inner.Right() - outsets.Right(),
                       inner.Bottom() - outsets.Bottom());
        // A box smaller than its stroke keeps no path at all, not a turned-over one.
        if (inner.Right() < inner.Left()) {
            // A box from 0 to 3 with outsets of 2 gives left 2 and right 1, and both become 1.5.
            // Without this, SetSplinePath would refuse the negative width.
            const PMReal middle = (inner.Left() + inner.Right()) / 2.0;
            inner.Left(middle);
            inner.Right(middle);
        }
        if (inner.Bottom() < inner.Top()) {
            const PMReal middle = (inner.Top() + inner.Bottom()) / 2.0;
            inner.Top(middle);
            inner.Bottom(middle);
        }
    }
    return GeometryOps::SetSplinePath(item, inner);
}

// Builds the change as a matrix within the chosen space; ApplyToMatrix carries it over to the
// item. `toSpace` is used only to find the present scale for kScaleTo.
PMMatrix SpaceMatrix(const Transform::TransformValue& value, const PMPoint& origin, const PMMatrix& toSpace, bool* ok)
{
    PMMatrix m;
    *ok = true;
    switch (value.GetKind()) {
        case Transform::TransformValue::kScaleBy:
            m.Scale(value.GetX(), value.GetY(), origin);
            break;
        case Transform::TransformValue::kScaleTo: {
            // The factor is the wanted scale over the present one: from 0.5 to 1 it is 2. The
            // absolute value keeps a flipped item flipped, as -0.5 becomes -1. A scale of 0 can't
            // be brought to another by multiplying, so it is refused.
            const PMReal x = Abs(toSpace.GetXScale()), y = Abs(toSpace.GetYScale());
            if (x == 0.0 || y == 0.0) {
                *ok = false;
                break;
            }
            m.Scale(value.GetX() / x, value.GetY() / y, origin);
            break;
        }
        case Transform::TransformValue::kTranslateBy:
            m.Translate(value.GetX(), value.GetY());
            break;
        case Transform::TransformValue::kRotateBy:
            m.Rotate(value.GetX(), origin);
            break;
        case Transform::TransformValue::kMatrix:
            // Moves the origin to (0,0), applies the matrix there and moves back, so that the
            // matrix acts about the origin point.
            m.Translate(-origin.X(), -origin.Y());
            m.Concat(value.GetMatrix());
            m.Translate(origin.X(), origin.Y());
            break;
    }
    return m;
}

// Children of an item without a matrix share its inner space, which is also its parent's.
Transform::CoordinateSpace ChildSpace(const Transform::CoordinateSpace& space)
{
    return space.GetKind() == Transform::kInnerSpace ? Transform::ParentCoordinates() : space;
}

}  // namespace

namespace GeometryOps {

// `found` may be null. It lets a caller tell an item with no bounds from one whose box really has
// no size.
PMRect ItemBounds(const UIDRef& item, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind, bool* found)
{
    bool any = false;
    InterfacePtr<IPMUnknown> object(item, IID_IBOSS);
    const PMRect bounds = object ? BoundsThrough(item, InnerToSpaceMatrix(object, space), kind, &any) : PMRect();
    if (found) *found = any;
    return any ? bounds : kEmptyRect;
}

bool ApplyToMatrix(const UIDRef& item, const Transform::CoordinateSpace& space, const PMMatrix& S)
{
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    InterfacePtr<ISpread> spread(item, IID_ISPREAD);
    if (!transform || spread) return false;
    const PMMatrix toParent = transform->GetInnerToParentMatrix();
    const PMMatrix toSpace = InnerToSpaceMatrix(transform, space);
    // Both matrices are inverted below, directly or as part of `parentToSpace`.
    if (!IsInvertible(toParent) || !IsInvertible(toSpace)) return false;
    // parent -> space, so that the new matrix into the space can be brought back to the parent.
    const PMMatrix parentToSpace = toParent.Inverse() * toSpace;
    // Into the space, through the change, back to the parent. If the item sits at 10 in its parent
    // and the parent at 100 in the space, `toSpace` adds 110; doubling about 0 gives 2x + 220, and
    // taking off 100 leaves 2x + 120 for the parent.
    transform->SetInnerToParentMatrix(toSpace * S * parentToSpace.Inverse());
    return true;
}

bool TransformItem(const UIDRef& item, const Transform::CoordinateSpace& space,
                   const Transform::TransformOrigin& origin, const Transform::TransformValue& value)
{
    InterfacePtr<IPMUnknown> object(item, IID_IBOSS);
    if (!object) return false;
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    // The origin comes from the path bounds, so the stroke weight doesn't shift the point an item
    // turns or scales about.
    const PMPoint point = origin.Resolve(ItemBounds(item, space, Geometry::kPathBounds));
    if (transform) {
        bool ok = false;
        const PMMatrix S = SpaceMatrix(value, point, InnerToSpaceMatrix(object, space), &ok);
        return ok && ApplyToMatrix(item, space, S);
    }
    // An item without a matrix of its own passes the change on to its children, and with no
    // children there is nothing to change. Children before a failing one have already changed by
    // then, so the caller has to revert, as the commands do by failing.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const int32 children = hierarchy ? hierarchy->GetChildCount() : 0;
    if (children == 0) return false;
    // The children take the same point, not each their own.
    const Transform::TransformOrigin shared = Transform::TransformOrigin::At(point);
    for (int32 i = 0; i < children; ++i) {
        if (!TransformItem(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), ChildSpace(space), shared, value))
            return false;
    }
    return true;
}

bool ResizeItem(const UIDRef& item, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value)
{
    bool found = false;
    const PMRect bounds = ItemBounds(item, space, kind, &found);
    if (!found) return false;
    const PMPoint point = origin.Resolve(bounds);
    const PMPoint factors = value.GetFactors(bounds.Width(), bounds.Height());
    // A negative factor would turn the item over. Zero is let through here; in ResizeSpline it
    // collapses the path.
    if (factors.X() < 0.0 || factors.Y() < 0.0) return false;
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (frame) return ResizeSpline(item, space, kind, bounds, point, factors);
    // The point is passed on as fixed because TransformItem would otherwise resolve the origin
    // again, on the path bounds instead of those of `kind`.
    return TransformItem(item, space, Transform::TransformOrigin::At(point),
                         Transform::TransformValue::ScaleBy(factors.X(), factors.Y()));
}

// Stores the box centred on the inner origin and makes up for the move in the matrices, so the
// path lands in the parent where `inner` asked for it.
bool SetSplinePath(const UIDRef& spline, const PMRect& inner)
{
    InterfacePtr<IGeometry> geometry(spline, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(spline, IID_ITRANSFORM);
    InterfacePtr<IHierarchy> hierarchy(spline, IID_IHIERARCHY);
    if (!geometry || !transform || inner.Width() < 0.0 || inner.Height() < 0.0) return false;
    // For a path from 0 to 40 the centre is 20: the box is stored as -20 to 20, and the matrix
    // first adds 20 again.
    const PMPoint centre = inner.GetCenter();
    geometry->SetPathBoundingBox(PMRect(inner.Left() - centre.X(), inner.Top() - centre.Y(), inner.Right() - centre.X(),
                                        inner.Bottom() - centre.Y()));
    const PMMatrix shift(1.0, 0.0, 0.0, 1.0, centre.X(), centre.Y());
    const PMMatrix back(1.0, 0.0, 0.0, 1.0, -centre.X(), -centre.Y());
    // `shift` stands on the left so that it acts first, on points of the new inner space, before
    // the old matrix.
    transform->SetInnerToParentMatrix(shift * transform->GetInnerToParentMatrix());
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
        InterfacePtr<ITransform> childTransform(child, IID_ITRANSFORM);
        // `back` stands on the right because it acts on points already in the spline's inner
        // space. It cancels `shift`, so the content keeps its place while the frame's box changes
        // around it.
        if (childTransform) childTransform->SetInnerToParentMatrix(childTransform->GetInnerToParentMatrix() * back);
    }
    return true;
}

}  // namespace GeometryOps
