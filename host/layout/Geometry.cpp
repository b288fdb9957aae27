/*
 * Keeps a page item's path box in the item's inner space, saves it with the item, and hands it out
 * as stored or mapped through a matrix.
 */
#include "layout/IGeometry.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class PageItemGeometry : public CPMUnknown<IGeometry> {
public:
    explicit PageItemGeometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}

    PMRect GetPathBoundingBox() const override { return fBounds; }
    PMRect GetPathBoundingBox(const PMMatrix& toSpace) const override { return toSpace.Transform(fBounds); }

    void SetPathBoundingBox(const PMRect& inner) override
    {
        // Setting the same box again returns before PreDirty, so it doesn't count as a change.
        if (inner == fBounds) return;
        // Has to come before the assignment, while the object still holds its old box.
        PreDirty();
        fBounds = inner;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fBounds.ReadWrite(stream); }

private:
    PMRect fBounds;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemGeometry, kGeometryImpl)
