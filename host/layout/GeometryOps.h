#pragma once
// The arithmetic behind the geometry and transform facades and their commands: bounds of
// any item in any space, and the changes the commands make (inside their Do: journaled).

#include "base/PMMatrix.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/GeometryTypes.h"
#include "layout/TransformTypes.h"

namespace GeometryOps {
// The item's bounds in `space`. `found` (when given) tells whether the item had any
// geometry; without any the answer is kEmptyRect.
PMRect ItemBounds(const UIDRef& item, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                  bool* found = nullptr);

// Applies `value` about `origin` (resolved on the item's path bounds in `space`) to the
// item's matrix, or to its children's when it has none. False when nothing could take it.
bool TransformItem(const UIDRef& item, const Transform::CoordinateSpace& space,
                   const Transform::TransformOrigin& origin, const Transform::TransformValue& value);

// See IGeometryFacade::ResizeItems. False for an item without geometry, a negative size or
// a singular matrix.
bool ResizeItem(const UIDRef& item, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value);

// Gives a spline the path box `inner` (in its current inner space). The inner origin stays
// at the path's centre, so the transform takes up the move; children with a transform of
// their own are moved back, so they stay where they are on the page.
bool SetSplinePath(const UIDRef& spline, const PMRect& inner);

// `S`, a transformation in `space`, applied to the item's matrix (not to its children).
bool ApplyToMatrix(const UIDRef& item, const Transform::CoordinateSpace& space, const PMMatrix& S);
}  // namespace GeometryOps
