#include "layout/IGeometry.h"

#include "layout/IHierarchy.h"
#include "layout/ITransform.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// A group's path is its members' paths: the bounds are theirs, worked out when asked, so
// that moving or resizing a member needs no update of the group.
class GroupGeometry : public CPMUnknown<IGeometry> {
public:
    explicit GroupGeometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}

    PMRect GetPathBoundingBox() const override { return GetPathBoundingBox(PMMatrix()); }

    PMRect GetPathBoundingBox(const PMMatrix& toSpace) const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        PMRect bounds;
        bool any = false;
        for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
            InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
            InterfacePtr<IGeometry> geometry(child, IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(child, IID_ITRANSFORM);
            if (!geometry) continue;
            const PMMatrix childToSpace = (transform ? transform->GetInnerToParentMatrix() : PMMatrix()) * toSpace;
            const PMRect childBounds = geometry->GetPathBoundingBox(childToSpace);
            if (any) {
                bounds.Union(childBounds);
            } else {
                bounds = childBounds;
                any = true;
            }
        }
        return bounds;
    }

    // The members' geometry is the group's: there is nothing of its own to set.
    void SetPathBoundingBox(const PMRect&) override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GroupGeometry, kGroupGeometryImpl)
