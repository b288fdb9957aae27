/*
 * Composes the matrices that take an item's inner coordinates to its parent, its spread, the
 * pasteboard or a chosen ancestor. The functions share one upward walk, ComposeUp, and differ in
 * the condition that ends it. Nothing is cached, so a result reflects the hierarchy and transforms
 * at the time of the call.
 */
#include "layout/TransformUtils.h"

#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"

#include "objectmodel/InterfacePtr.h"

namespace {

// An item without a transform contributes a default matrix, so it can sit in the chain without
// ending it.
PMMatrix OwnMatrix(const IPMUnknown* item)
{
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    return transform ? transform->GetInnerToParentMatrix() : PMMatrix();
}

bool IsSpread(const IPMUnknown* item)
{
    InterfacePtr<ISpread> spread(item, IID_ISPREAD);
    return spread != nullptr;
}

// The item's matrix, then its ancestors' up to (not including) the first for which `stop`
// answers true.
template <class Stop>
PMMatrix ComposeUp(const IPMUnknown* item, Stop stop)
{
    PMMatrix matrix = OwnMatrix(item);
    // Order matters: the nearest ancestor is concatenated first. For an item in a group on a
    // spread, the spread matrix is the item's, then the group's, with the spread's own left out.
    for (AncestorWalk up(item); up && !stop(up.Get()); up.Next()) matrix.Concat(OwnMatrix(up.Get()));
    return matrix;
}

// One object can be reached through different interface pointers, so identity is decided on the
// IID_IBOSS pointer. Two nulls do not count as the same.
bool Same(const IPMUnknown* a, const IPMUnknown* b)
{
    InterfacePtr<IPMUnknown> first(a, IID_IBOSS);
    InterfacePtr<IPMUnknown> second(b, IID_IBOSS);
    return first && first.get() == second.get();
}

bool LiesAbove(const IHierarchy* ancestor, const IPMUnknown* item)
{
    for (AncestorWalk up(item); up; up.Next())
        if (Same(up.Get(), ancestor)) return true;
    return false;
}

}  // namespace

PMMatrix InnerToParentMatrix(const IPMUnknown* item)
{
    return OwnMatrix(item);
}

PMMatrix InnerToSpreadMatrix(const IPMUnknown* item)
{
    // The walk tests ancestors, not the starting item, so a spread has to be caught here or its
    // own matrix would be included.
    if (!item || IsSpread(item)) return PMMatrix();
    return ComposeUp(item, [](const IHierarchy* ancestor) { return IsSpread(ancestor); });
}

PMMatrix InnerToPasteboardMatrix(const IPMUnknown* item)
{
    if (!item) return PMMatrix();
    // A condition that stays false carries the walk to the top of the hierarchy.
    return ComposeUp(item, [](const IHierarchy*) { return false; });
}

void InnerToArbitraryParentMatrix(PMMatrix* matrix, const IPMUnknown* item, const IHierarchy* ancestor)
{
    if (!matrix) return;
    // When the given ancestor is not above the item, the result is the pasteboard matrix; a null
    // item gets the default one.
    if (!item || !ancestor || !LiesAbove(ancestor, item)) {
        *matrix = InnerToPasteboardMatrix(item);
        return;
    }
    *matrix = ComposeUp(item, [ancestor](const IHierarchy* current) { return Same(current, ancestor); });
}

PMMatrix InnerToSpaceMatrix(const IPMUnknown* item, const Transform::CoordinateSpace& space)
{
    switch (space.GetKind()) {
        case Transform::kInnerSpace:
            return PMMatrix();
        case Transform::kParentSpace:
            return InnerToParentMatrix(item);
        case Transform::kSpreadSpace:
            return InnerToSpreadMatrix(item);
        case Transform::kPasteboardSpace:
            return InnerToPasteboardMatrix(item);
    }
    // A kind outside the four cases is treated as pasteboard space.
    return InnerToPasteboardMatrix(item);
}

void TransformInnerRectToParent(const IPMUnknown* item, PMRect* rect)
{
    if (rect) *rect = InnerToParentMatrix(item).Transform(*rect);
}
