#pragma once
// Bounds of page items in any coordinate space, and resizing them, on the utility boss:
// Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds).
//
// An item's bounds are its path's box through the matrix into the space (for a rotated item
// the box round its turned corners), grown by its stroke for kOuterStrokeBounds. Groups and
// other items without a path of their own (spreads, layers, text content) have the union
// of their children's bounds; a spread's reaches 36 points beyond its pages on each side
// (its share of the pasteboard).

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/GeometryTypes.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class IGeometryFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRYFACADE;

    // kEmptyRect for an item that is not in the database or has no geometry.
    virtual PMRect GetItemBounds(const UIDRef& item, const Transform::CoordinateSpace& space,
                                 Geometry::BoundsKind kind) const = 0;
    // The union of the items' bounds (each in its own inner or parent space when those are asked).
    virtual PMRect GetItemsBounds(const UIDList& items, const Transform::CoordinateSpace& space,
                                  Geometry::BoundsKind kind) const = 0;

    // Resizes each item so that its bounds of `kind` in `space` take the size `value` asks
    // for, keeping `origin` where it is. Frames and shapes change their path (their content
    // stays where it is on the page; a text frame's columns follow); other items (groups,
    // images) are scaled. A turned item whose factors differ is resized along its own sides,
    // so its box only approaches the size asked for. One undoable step (kResizeItemsCmdBoss);
    // answers its error code and leaves it set on failure.
    virtual ErrorCode ResizeItems(const UIDList& items, const Transform::CoordinateSpace& space,
                                  Geometry::BoundsKind kind, const Transform::TransformOrigin& origin,
                                  const Geometry::ResizeValue& value) = 0;
};
