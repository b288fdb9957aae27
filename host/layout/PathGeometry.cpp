/*
 * Holds the kind of shape a page item's path makes and, for a polygon, its number of sides. Setter
 * and reader keep the same rule: a shape that is not a polygon has 0 sides.
 */
#include "layout/IPathGeometry.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PathGeometry : public CPMUnknown<IPathGeometry> {
public:
    explicit PathGeometry(IPMUnknown* boss) : CPMUnknown<IPathGeometry>(boss) {}

    PathKind GetPathKind() const override { return fKind; }
    int32 GetNumPaths() const override { return 1; }
    bool16 IsLine() const override { return fKind == kLine ? kTrue : kFalse; }
    int32 GetPolygonSides() const override { return fSides; }

    void SetPathKind(PathKind kind, int32 sides) override
    {
        // Done before the comparison, so asking for a rectangle with 6 sides on a plain rectangle
        // changes nothing.
        if (kind != kPolygon) sides = 0;
        if (kind == fKind && sides == fSides) return;
        PreDirty();
        fKind = kind;
        fSides = sides;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 kind = fKind;
        stream->XferInt32(kind);
        // Relies on kRectangle and kPolygon being the ends of the enum's range. A stored kind
        // outside it becomes a rectangle, and then no side count is read.
        fKind = kind >= kRectangle && kind <= kPolygon ? static_cast<PathKind>(kind) : kRectangle;
        // Only a polygon stores its sides, so other shapes read as they always did.
        if (fKind == kPolygon) stream->XferInt32(fSides);
        else fSides = 0;
    }

private:
    PathKind fKind = kRectangle;
    int32 fSides = 0;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PathGeometry, kPathGeometryImpl)
