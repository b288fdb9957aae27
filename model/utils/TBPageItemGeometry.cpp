/*
 * Measures page items in pasteboard coordinates, as one enclosing rectangle or as a list of
 * rectangles for collision tests, and resizes single items. For measuring, a callback object is
 * handed to the item walk, gathers its result in its own state and lets the walk go on after each
 * item. Measuring uses the outer stroke bounds, while resizing works on the path bounds, so a
 * stroked item measures larger than the size it was given.
 */
#include "TBPageItemGeometry.h"

#include "ITBPaginationPageItemAttributes.h"
#include "TBPageItemIteration.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/ITransformFacade.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cmath>

namespace {

const char* const kIncludeInCollisionDetectionYes = "0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey";

// Without the visibility service an item counts as visible.
bool IsHidden(const UIDRef& item)
{
    Utils<IPageItemVisibilityFacade> visibility;
    return visibility && visibility->IsHidden(item);
}

bool HasFrameData(const IPMUnknown* item)
{
    return item && InterfacePtr<IGraphicFrameData>(item, IID_IGRAPHICFRAMEDATA) != nullptr;
}

// Tells content placed in a frame from the frame itself. An item without a parent gives false,
// since HasFrameData accepts null.
bool ParentHasFrameData(IHierarchy* item)
{
    InterfacePtr<IHierarchy> parent(item->QueryParent());
    return HasFrameData(parent.get());
}

bool IsGroup(const UIDRef& item)
{
    Utils<IPageItemTypeUtils> typeUtils;
    return typeUtils && typeUtils->IsGroup(item);
}

PMRect PasteboardBounds(const UIDRef& item, Geometry::BoundsKind kind)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) return PMRect();
    return geometry->GetItemsBounds(UIDList(item), Transform::PasteboardCoordinates(), kind);
}

// The walk's leave-out code would end the walk of every item after a hidden one in the same
// tree (the rest of its layer), so a hidden item is passed over here instead, with
// everything that lies inside it.
bool IsHiddenOrInsideHidden(IHierarchy* item)
{
    // Takes a reference of its own on the starting item, so that the resets below never release
    // the caller's. The item itself is tested before its ancestors.
    InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY);
    while (at) {
        if (IsHidden(::GetUIDRef(at))) return true;
        at.reset(at->QueryParent());
    }
    return false;
}

// The pagination module lets an item opt out of collision detection; without the module
// every item takes part.
bool OptsOutOfCollisionDetection(const IPMUnknown* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return false;
    const PMString value =
        attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kIncludeInCollisionDetection);
    // An attribute that was never set reads as empty and means taking part; only a non-empty value
    // other than the "yes" key opts out.
    return !value.IsEmpty() && !(value == PMString(kIncludeInCollisionDetectionYes));
}

// Shared edges count as inside, so a rectangle contains itself and an exact duplicate is
// recognised.
bool Contains(const PMRect& outer, const PMRect& inner)
{
    return outer.Left() <= inner.Left() && outer.Top() <= inner.Top() && outer.Right() >= inner.Right() &&
           outer.Bottom() >= inner.Bottom();
}

}  // namespace

// Returns false and leaves `measured` alone for a hidden item, one without frame data, or one
// whose parent is a frame. Only the item's own hidden state is asked for, not that of its
// ancestors as in the collision walk.
bool TBAreaCalculator::Measure(IHierarchy* item, PMRect& measured)
{
    const UIDRef ref = ::GetUIDRef(item);
    if (IsHidden(ref) || !HasFrameData(item) || ParentHasFrameData(item)) return false;
    measured = PasteboardBounds(ref, Geometry::kOuterStrokeBounds);
    return true;
}

void TBAreaCalculator::Add(const PMRect& measured)
{
    // The first rectangle is copied, because a union with the initial bounds would mix in an area
    // no item covers.
    if (fFirst) {
        fBounds = measured;
        fFirst = kFalse;
        return;
    }
    fBounds.Union(measured);
}

bool16 TBAreaCalculator::ManipulateItem(IHierarchy* item)
{
    PMRect measured;
    if (Measure(item, measured)) Add(measured);
    return kTrue;
}

bool16 TBAreaCalculator2::ManipulateItem(IHierarchy* item)
{
    PMRect measured;
    if (!Measure(item, measured)) return kTrue;
    Add(measured);
    // The list is optional; the bounds grow with or without it.
    if (fRects) fRects->push_back(measured);
    return kTrue;
}

int32 TBCollisionDetectionCallback::ManipulateCode(IHierarchy* item)
{
    if (IsHiddenOrInsideHidden(item) || OptsOutOfCollisionDetection(item)) return kGoOn;
    const UIDRef ref = ::GetUIDRef(item);
    const bool frame = HasFrameData(item);
    if (!frame && !IsGroup(ref)) return kGoOn;
    // A frame's content is left out, while groups are taken whatever their parent is.
    if (frame && ParentHasFrameData(item)) return kGoOn;
    const PMRect measured = PasteboardBounds(ref, Geometry::kOuterStrokeBounds);
    if (!fRects) return kGoOn;
    // Only rectangles recorded earlier are compared, so the order of the walk matters. A 100 by
    // 100 group met first swallows a 40 by 40 frame inside it; met the other way round, both stay
    // in the list.
    for (const PMRect& recorded : *fRects) {
        if (Contains(recorded, measured)) return kGoOn;
    }
    fRects->push_back(measured);
    return kGoOn;
}

// Rectangles are appended to `rects` without clearing it, so a caller can gather over several
// calls. If nothing could be measured, `bounds` gets the calculator's initial rectangle.
bool16 TBPageItemGeometry::CalculateEntireBounds(const UIDList& items, PMRect& bounds, K2Vector<PMRect>* rects)
{
    TBAreaCalculator2 calculator(rects);
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(items, calculator);
    bounds = calculator.GetBounds();
    return kTrue;
}

bool16 TBPageItemGeometry::GetRectsForCollisionDetection(const UIDList& items, K2Vector<PMRect>* rects)
{
    TBCollisionDetectionCallback callback(rects);
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(items, static_cast<TBItemManipulator&>(callback));
    return kTrue;
}

ErrorCode TBPageItemGeometry::ResizeToPageitems(const UIDRef& item, const PMReal& width, const PMReal& height,
                                                bool16 scale)
{
    // The top left corner of the path bounds is the fixed point: the item grows or shrinks to the
    // right and downwards.
    const PMRect current = PasteboardBounds(item, Geometry::kPathBounds);
    const auto origin = Transform::TransformOrigin::At(PMPoint(current.Left(), current.Top()));
    ErrorCode result = kFailure;
    if (scale) {
        Utils<ITransformFacade> transform;
        // An item without width or height, such as a straight line, has no scale factor and would
        // divide by zero, so the result stays kFailure. Going from 50 by 40 to 100 by 20 scales by
        // 2 and 0.5.
        if (transform && current.Width() != 0.0 && current.Height() != 0.0) {
            result = transform->TransformItems(
                UIDList(item), Transform::PasteboardCoordinates(), origin,
                Transform::TransformValue::ScaleBy(width / current.Width(), height / current.Height()));
        }
    } else {
        Utils<IGeometryFacade> geometry;
        if (geometry) {
            result = geometry->ResizeItems(UIDList(item), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                                           origin, Geometry::ResizeValue::To(width, height));
        }
    }
    // A failure is cleared from the global error code so that it does not block later commands;
    // the return value is then the only sign of it.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

PMReal TBPageItemGeometry::RoundHeightForFittingUsingMultiple(const PMReal& height, const PMReal& multiple)
{
    // Written as a negation so that a NaN multiple is turned away along with zero and negative
    // ones; the height then comes back unchanged.
    if (!(ToDouble(multiple) > 0.0)) return height;
    PMReal q = height / multiple;
    // Rounds up to whole multiples: 25 with a multiple of 10 gives 2.5, which becomes 3 and
    // returns 30, while 30 gives exactly 3 and stays 30.
    const PMReal whole = std::floor(ToDouble(q));
    if (q != whole) q = whole + 1.0;
    return q * multiple;
}
