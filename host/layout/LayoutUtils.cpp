/*
 * Answers questions of place: which page an item belongs to, which side of the spread a page is
 * on, which ancestor carries an interface and which item lies under a point. Items and pages get
 * their bounds from the same call, so they can be compared directly. An object without geometry
 * borrows the bounds of its nearest ancestor that has some.
 */
#include "layout/ILayoutUtils.h"

#include "LayoutStructure.h"
#include "layout/AncestorWalk.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The edges count as inside, so a point on the edge shared by two pages is held by both.
bool Holds(const PMRect& r, const PMPoint& p)
{
    return p.X() >= r.Left() && p.X() <= r.Right() && p.Y() >= r.Top() && p.Y() <= r.Bottom();
}

// The first rectangle is taken by value because Intersect shrinks it to the common part, whose
// area is then measured.
PMReal OverlapArea(PMRect a, const PMRect& b)
{
    return a.Intersect(b) ? a.Width() * a.Height() : PMReal(0.0);
}

// At most one of the two differences per axis is positive, and inside the rectangle both axes give
// 0. For a rectangle from 0 to 100 each way, the point (103, 104) gives 3 and 4, so the distance
// is 5.
PMReal Distance(const PMRect& r, const PMPoint& p)
{
    const double dx = std::max({r.Left().GetValue() - p.X().GetValue(), 0.0, p.X().GetValue() - r.Right().GetValue()});
    const double dy = std::max({r.Top().GetValue() - p.Y().GetValue(), 0.0, p.Y().GetValue() - r.Bottom().GetValue()});
    return std::sqrt(dx * dx + dy * dy);
}

class LayoutUtils : public CPMUnknown<ILayoutUtils> {
public:
    explicit LayoutUtils(IPMUnknown* boss) : CPMUnknown<ILayoutUtils>(boss) {}

    // Tries three rules in turn: the page that holds the item's centre, the page it overlaps most
    // and, only if `nearestPage` is set, the page closest to the centre. A page is its own owner.
    UID GetOwnerPageUID(const IHierarchy* item, bool16 nearestPage) const override
    {
        if (!item) return kInvalidUID;
        IDataBase* db = ::GetDataBase(item);
        const UIDRef ref(db, ::GetUID(item));
        if (LayoutStructure::IsPage(ref)) return ref.GetUID();
        InterfacePtr<ISpread> spread(db, item->GetSpreadUID(), IID_ISPREAD);
        if (!spread || spread->GetNumPages() == 0) return kInvalidUID;

        const PMRect bounds = BoundsOf(ref);
        const PMPoint centre = bounds.GetCenter();
        UID best;
        PMReal bestArea = 0.0;
        for (int32 i = 0; i < spread->GetNumPages(); ++i) {
            const UIDRef page(db, spread->GetNthPageUID(i));
            const PMRect pageBounds = PageItemUtils::GetPasteboardBounds(page);
            // The first page holding the centre wins at once, so on a shared edge the earlier page
            // is taken.
            if (Holds(pageBounds, centre)) return page.GetUID();
            const PMReal area = OverlapArea(pageBounds, bounds);
            // With the centre above both pages and overlaps of 30 and 50, the second page wins. A
            // tie keeps the earlier page, and an overlap of 0 never counts, so `best` stays
            // invalid when no page is touched.
            if (area > bestArea) {
                bestArea = area;
                best = page.GetUID();
            }
        }
        if (best.IsValid() || !nearestPage) return best;
        return NearestPage(spread, db, centre);
    }

    PageType GetPageType(const UIDRef& page) const override
    {
        InterfacePtr<IHierarchy> hierarchy(page, IID_IHIERARCHY);
        InterfacePtr<ISpread> spread(page.GetDataBase(), hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID,
                                     IID_ISPREAD);
        // A page alone on its spread has no side.
        if (!spread || spread->GetNumPages() < 2) return kUnisexPage;
        const int32 index = spread->GetPageIndex(page.GetUID());
        if (index == 0) return kLeftPage;
        // Of three pages, 0 is left, 1 is unisex and 2 is right. A page the spread does not list
        // has a negative index and is unisex too.
        return index == spread->GetNumPages() - 1 ? kRightPage : kUnisexPage;
    }

    IPMUnknown* QueryItemCarrying(const IHierarchy* item, PMIID iid) const override
    {
        for (AncestorWalk up(item, AncestorWalk::kFromItself); up; up.Next()) {
            InterfacePtr<ISpreadLayer> layer(up.Get(), IID_ISPREADLAYER);
            // The search ends at the spread layer, before that layer is asked, so neither it nor
            // the spread can answer for an item.
            if (layer) return nullptr;
            IPMUnknown* carrier = up.Get()->QueryInterface(iid);
            // The reference from QueryInterface passes to the caller, who must release it.
            if (carrier) return carrier;
        }
        return nullptr;
    }

    UIDRef FindItemAt(const UIDRef& spread, const PMPoint& point) const override
    {
        InterfacePtr<IHierarchy> root(spread, IID_IHIERARCHY);
        IDataBase* db = spread.GetDataBase();
        // Items know their bounds in their spread's space, which lies below the spreads
        // before it on the pasteboard.
        PMPoint inSpread = point;
        // The point arrives in pasteboard coordinates and is taken back into the spread's own
        // space, where the bounds are compared.
        if (root) InnerToPasteboardMatrix(root).Inverse().Transform(&inSpread);
        // The layers from the front one back, then each layer's items likewise.
        for (int32 l = root ? root->GetChildCount() - 1 : -1; l >= 0; --l) {
            InterfacePtr<IHierarchy> layer(UIDRef(db, root->GetChildUID(l)), IID_IHIERARCHY);
            const UIDRef found = DeepestAt(layer, db, inSpread);
            // A UIDRef with a database means a hit. The first layer with one ends the search, so
            // layers behind it are not looked at.
            if (found.GetDataBase()) return found;
        }
        return UIDRef();
    }

private:
    // The deepest child of `parent` (front-most first) whose bounds hold the point. The way
    // down is a loop of its own and takes each item once: a stored tree may be deeper than any
    // stack or hold an item inside itself.
    static UIDRef DeepestAt(const IHierarchy* top, IDataBase* db, const PMPoint& point)
    {
        UIDRef found;
        InterfacePtr<IHierarchy> parent(top, IID_IHIERARCHY);
        std::unordered_set<uint32> taken;
        while (parent) {
            UIDRef hit;
            for (int32 c = parent->GetChildCount() - 1; c >= 0 && !hit.GetDataBase(); --c) {
                const UIDRef child(db, parent->GetChildUID(c));
                // Skipping taken items ends the loop on a tree that contains itself, because every
                // pass must take a new UID. Pages are passed over together with all they hold.
                if (taken.count(child.GetUID().Get()) || LayoutStructure::IsPage(child)) continue;
                const PMRect bounds = BoundsOf(child);
                if (point.X() < bounds.Left() || point.X() > bounds.Right() || point.Y() < bounds.Top() ||
                    point.Y() > bounds.Bottom())
                    continue;
                hit = child;
            }
            // No child holds the point, so the last hit stands. Only the chosen item's children
            // are searched: siblings behind it are not tried, and a child reaching outside its
            // parent's bounds is not found there.
            if (!hit.GetDataBase()) break;
            taken.insert(hit.GetUID().Get());
            found = hit;
            parent = InterfacePtr<IHierarchy>(hit, IID_IHIERARCHY);
        }
        return found;
    }

    // Items without geometry of their own (a text frame's content) lie where their parent does.
    static PMRect BoundsOf(const UIDRef& item)
    {
        // The walk starts at the item itself; if nothing up to the root has geometry, the result
        // is a default rectangle.
        for (AncestorWalk up(item, AncestorWalk::kFromItself); up; up.Next()) {
            InterfacePtr<IGeometry> geometry(up.Get(), IID_IGEOMETRY);
            if (geometry) return PageItemUtils::GetPasteboardBounds(::GetUIDRef(up.Get()));
        }
        return PMRect();
    }

    static UID NearestPage(const ISpread* spread, IDataBase* db, const PMPoint& centre)
    {
        UID nearest;
        // Distances are never negative, so -1 marks that no page has been measured and the first
        // one is always taken. On a tie the earlier page stays.
        PMReal nearestDistance = -1.0;
        for (int32 i = 0; i < spread->GetNumPages(); ++i) {
            const UIDRef page(db, spread->GetNthPageUID(i));
            const PMReal distance = Distance(PageItemUtils::GetPasteboardBounds(page), centre);
            if (nearestDistance < 0.0 || distance < nearestDistance) {
                nearestDistance = distance;
                nearest = page.GetUID();
            }
        }
        return nearest;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LayoutUtils, kLayoutUtilsImpl)
