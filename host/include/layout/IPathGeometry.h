#pragma once
// A spline's shape. Its path fills the box of its geometry: a rectangle, the oval inside
// the box (bounds are taken as the box's), or a line from the box's top-left corner to its
// bottom-right one (a horizontal or vertical line has a box without height or width).

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPathGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPATHGEOMETRY;

    enum PathKind : int32 { kRectangle = 0, kOval = 1, kLine = 2 };

    virtual PathKind GetPathKind() const = 0;
    // Every spline has one path.
    virtual int32 GetNumPaths() const = 0;
    virtual bool16 IsLine() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetPathKind(PathKind kind) = 0;
};
