#include "layout/IGeometry.h"

#include "layout/IHierarchy.h"
#include "layout/ITransform.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// A group's path is its members' paths: the bounds are theirs, worked out when asked, so
// that moving or resizing a member needs no update of the group.
class GroupGeometry : public CPMUnknown<IGeometry> {
public:
    explicit GroupGeometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}

    PMRect GetPathBoundingBox() const override { return GetPathBoundingBox(PMMatrix()); }

    // A stored document's tree is whatever its file says: groups may nest deeper than any
    // stack, hold themselves or list a member twice. So the members are walked with a stack
    // of our own, nested groups folded in as they end, and each item is taken once, where it
    // is first met.
    PMRect GetPathBoundingBox(const PMMatrix& toSpace) const override
    {
        std::vector<Level> levels;
        levels.emplace_back(InterfacePtr<IHierarchy>(this, IID_IHIERARCHY), toSpace);
        std::unordered_set<uint32> taken{::GetUID(this).Get()};
        for (;;) {
            Level& level = levels.back();
            if (level.hierarchy && level.next < level.hierarchy->GetChildCount()) {
                const int32 i = level.next++;
                if (!taken.insert(level.hierarchy->GetChildUID(i).Get()).second) continue;
                InterfacePtr<IHierarchy> child(level.hierarchy->QueryChild(i));
                InterfacePtr<IGeometry> geometry(child, IID_IGEOMETRY);
                InterfacePtr<ITransform> transform(child, IID_ITRANSFORM);
                if (!geometry) continue;
                const PMMatrix childToSpace =
                    (transform ? transform->GetInnerToParentMatrix() : PMMatrix()) * level.toSpace;
                if (dynamic_cast<const GroupGeometry*>(geometry.get())) {
                    levels.emplace_back(std::move(child), childToSpace);
                    continue;
                }
                Fold(level, geometry->GetPathBoundingBox(childToSpace));
                continue;
            }
            const PMRect bounds = level.bounds;
            levels.pop_back();
            if (levels.empty()) return bounds;
            Fold(levels.back(), bounds);
        }
    }

    // The members' geometry is the group's: there is nothing of its own to set.
    void SetPathBoundingBox(const PMRect&) override {}

private:
    // A group under way: its members' space, the next member and the bounds so far.
    struct Level {
        Level(InterfacePtr<IHierarchy> group, const PMMatrix& space) : hierarchy(std::move(group)), toSpace(space) {}
        InterfacePtr<IHierarchy> hierarchy;
        PMMatrix toSpace;
        int32 next = 0;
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
