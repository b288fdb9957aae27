/*
 * Collects, measures, invalidates and hit-tests the adornments of page items. GetAdornments is the
 * common source: it asks an item's list for the objects of one stage and sorts them by priority.
 * Bounds and invalidation run through the stages in kStages, in that order. Hit testing starts at
 * a spread's children, goes down the hierarchy and stops at the first adornment that answers.
 * Bounds come out in the space of the matrix passed in, while hit points are expected in
 * pasteboard coordinates.
 */
#include "layout/PageItemAdornmentUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/IPageItemVisibility.h"
#include "layout/ISpreadLayer.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"

#include <algorithm>

namespace PageItemAdornmentUtils {

namespace {

constexpr int32 kStages[] = {kAdornmentBeforeShape, kAdornmentAfterContent, kAdornmentAfterShape};

// Drawn by the layout: not hidden, on no hidden layer.
bool IsShown(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    // An item without the visibility interface counts as not hidden.
    if (InterfacePtr<IPageItemVisibility> visibility(item, IID_IPAGEITEMVISIBILITY);
        visibility && visibility->IsHidden())
        return false;
    if (InterfacePtr<ISpreadLayer> layer(item, IID_ISPREADLAYER); layer) {
        InterfacePtr<IDocumentLayer> shown(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
        // A pages layer is exempt from its own visibility flag but is still hidden with its
        // document layer. If the document layer cannot be found, it hides nothing.
        if ((!layer->IsPagesLayer() && !layer->IsVisible()) || (shown && !shown->IsVisible())) return false;
    }
    // Pages answer false, so HitItem passes over a page together with its children.
    return db && db->GetClass(item.GetUID()) != kPageBoss;
}

// Starts from the item's path box in view space and grows it, so an item without adornments gives
// just its own box.
PMRect AdornmentBounds(const UIDRef& item, const PMMatrix& innerToView, bool printed)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    const PMRect itemBounds = innerToView.Transform(geometry ? geometry->GetPathBoundingBox() : PMRect());
    InterfacePtr<IHierarchy> shape(item, IID_IHIERARCHY);
    PMRect bounds = itemBounds;
    for (int32 stage : kStages)
        for (const InterfacePtr<IAdornmentShape>& adornment : GetAdornments(item, stage)) {
            // Only the printed bounds leave out adornments that will not print; the painted bounds
            // take in every adornment of the stage.
            if (printed && !adornment->WillPrint(shape)) continue;
            // Each adornment is given the item's own box rather than the growing union, so what it
            // answers does not depend on those before it.
            bounds.Union(printed ? adornment->GetPrintedAdornmentBounds(shape, stage, itemBounds, innerToView)
                                 : adornment->GetPaintedAdornmentBounds(shape, stage, itemBounds, innerToView));
            // This call works on the running union, so it must follow the Union above to see the
            // adornment's own bounds included.
            if (!printed) adornment->AddToContentInkBounds(shape, bounds, innerToView);
        }
    return bounds;
}

bool HitAt(const UIDRef& item, int32 stage, const PMPoint& where, AdornmentHit& hit)
{
    std::vector<InterfacePtr<IAdornmentShape>> adornments = GetAdornments(item, stage);
    if (adornments.empty()) return false;
    InterfacePtr<IHierarchy> shape(item, IID_IHIERARCHY);
    // The inverse matrix takes the point into the item's own space. For an item that is only moved
    // by (100, 50), the pasteboard point (110, 70) becomes (10, 20).
    const PMPoint inner = InnerToPasteboardMatrix(shape.get()).Inverse().Transform(where);
    // The list is sorted by ascending priority, so walking it backwards asks the highest priority
    // first and, among equals, the one added last.
    for (auto adornment = adornments.rbegin(); adornment != adornments.rend(); ++adornment) {
        if (!(*adornment)->HitTest(shape, stage, inner)) continue;
        // hit is written only on success; after a miss it still holds what the caller put there.
        hit = AdornmentHit{item, ::GetClass(adornment->get()), stage};
        return true;
    }
    return false;
}

// Topmost first: over the item, over its content, its children (the last drawn first), behind it.
bool HitItem(const UIDRef& item, const PMPoint& where, AdornmentHit& hit, int32 depth)
{
    // The depth limit ends the recursion even if the hierarchy loops: levels 0 to 64 are visited.
    // An item that is not shown takes its whole subtree out of the test.
    if (depth > 64 || !IsShown(item)) return false;
    if (HitAt(item, kAdornmentAfterShape, where, hit) || HitAt(item, kAdornmentAfterContent, where, hit)) return true;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // Without a hierarchy the index starts at -1 and the loop does not run.
    for (int32 i = hierarchy ? hierarchy->GetChildCount() - 1 : -1; i >= 0; --i)
        if (HitItem(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), where, hit, depth + 1)) return true;
    return HitAt(item, kAdornmentBeforeShape, where, hit);
}

}  // namespace

std::vector<InterfacePtr<IAdornmentShape>> GetAdornments(const UIDRef& item, int32 stage)
{
    InterfacePtr<IPageItemAdornmentList> list(item, IID_IPAGEITEMADORNMENTLIST);
    if (!list) return {};
    std::vector<InterfacePtr<IAdornmentShape>> adornments = list->QueryAdornments(stage);
    // Stable, so that equal priorities keep the list's order: A, B, C with priorities 5, 1, 5 come
    // out as B, A, C.
    std::stable_sort(adornments.begin(), adornments.end(),
                     [](const auto& a, const auto& b) { return a->GetPriority() < b->GetPriority(); });
    return adornments;
}

PMRect GetPaintedBounds(const UIDRef& item, const PMMatrix& innerToView)
{
    return AdornmentBounds(item, innerToView, false);
}

PMRect GetPrintedBounds(const UIDRef& item, const PMMatrix& innerToView)
{
    return AdornmentBounds(item, innerToView, true);
}

// The adornments get a matrix to the pasteboard, computed once for all stages. An adornment whose
// draw order bits match two stages is invalidated for each of them.
void InvalidateAdornments(const UIDRef& item)
{
    InterfacePtr<IHierarchy> shape(item, IID_IHIERARCHY);
    const PMMatrix innerToPasteboard = InnerToPasteboardMatrix(shape.get());
    for (int32 stage : kStages)
        for (const InterfacePtr<IAdornmentShape>& adornment : GetAdornments(item, stage))
            adornment->Invalidate(shape, stage, innerToPasteboard);
}

// Tests the spread's children from last to first, but not adornments on the spread itself. Each
// child starts a new depth count at 0.
bool HitTest(const UIDRef& spread, const PMPoint& where, AdornmentHit& hit)
{
    InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
    for (int32 i = hierarchy ? hierarchy->GetChildCount() - 1 : -1; i >= 0; --i)
        if (HitItem(UIDRef(spread.GetDataBase(), hierarchy->GetChildUID(i)), where, hit, 0)) return true;
    return false;
}

}  // namespace PageItemAdornmentUtils
