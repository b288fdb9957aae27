#include "layout/IGeometry.h"

#include "layout/HierarchyWalk.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

// A group's path is its members' paths: the bounds are theirs, worked out when asked, so
// that moving or resizing a member needs no update of the group.
class GroupGeometry : public CPMUnknown<IGeometry> {
public:
    explicit GroupGeometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}

    PMRect GetPathBoundingBox() const override { return GetPathBoundingBox(PMMatrix()); }

    // A stored document's tree is whatever its file says: the members are walked each once
    // where first met, nested groups folded in as they end.
    PMRect GetPathBoundingBox(const PMMatrix& toSpace) const override
    {
        std::vector<Level> levels;
        PMRect result;
        HierarchyWalk::Walk(
            ::GetUIDRef(this),
            [&](const UIDRef& item, int32 depth, HierarchyWalk::Met met) {
                if (met != HierarchyWalk::kFirst) return false;
                if (depth == 0) {
                    levels.emplace_back(toSpace);
                    return true;
                }
                InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
                InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
                if (!geometry) return false;
                const PMMatrix childToSpace =
                    (transform ? transform->GetInnerToParentMatrix() : PMMatrix()) * levels.back().toSpace;
                if (dynamic_cast<const GroupGeometry*>(geometry.get())) {
                    levels.emplace_back(childToSpace);
                    return true;
                }
                Fold(levels.back(), geometry->GetPathBoundingBox(childToSpace));
                return false;
            },
            [&](const UIDRef&, int32) {
                const PMRect bounds = levels.back().bounds;
                levels.pop_back();
                if (levels.empty())
                    result = bounds;
                else
                    Fold(levels.back(), bounds);
            });
        return result;
    }

    // The members' geometry is the group's: there is nothing of its own to set.
    void SetPathBoundingBox(const PMRect&) override {}

private:
    // A group under way: its members' space and the bounds so far.
    struct Level {
        explicit Level(const PMMatrix& space) : toSpace(space) {}
        PMMatrix toSpace;
        PMRect bounds;
        bool any = false;
    };

    static void Fold(Level& level, const PMRect& member)
    {
        if (level.any) {
            level.bounds.Union(member);
        } else {
            level.bounds = member;
            level.any = true;
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GroupGeometry, kGroupGeometryImpl)
