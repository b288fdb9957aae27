#pragma once
// A spline's shape. Its path fills the box of its geometry: a rectangle, the oval inside
// the box (bounds are taken as the box's), or a line from the box's top-left corner to its
// bottom-right one (a horizontal or vertical line has a box without height or width); a
// triangle or a regular polygon of some sides inside the box, its bounds the box's too.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPathGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPATHGEOMETRY;

    enum PathKind : int32 { kRectangle = 0, kOval = 1, kLine = 2, kTriangle = 3, kPolygon = 4 };

    virtual PathKind GetPathKind() const = 0;
    // Every spline has one path.
    virtual int32 GetNumPaths() const = 0;
    virtual bool16 IsLine() const = 0;
    // A polygon's sides; 0 for the other kinds.
    virtual int32 GetPolygonSides() const = 0;

    // Changes (inside commands: journaled for undo).
    // `sides` counts for a polygon only (3 or more).
    virtual void SetPathKind(PathKind kind, int32 sides = 0) = 0;
};
