#pragma once
// Layout questions about page items, on the utility boss: Utils<ILayoutUtils>().

#include "base/PMPoint.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;

class ILayoutUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUTILS;

    enum PageType : int32 {
        kLeftPage = 0,    // the first page of a spread of several
        kUnisexPage = 1,  // the only page of its spread, or one between the first and the last
        kRightPage = 2,   // the last page of a spread of several
    };

    // The page of the item's spread (or master spread) that owns the item: the first page
    // whose bounds hold the centre of the item's bounds, else the page its bounds overlap
    // most. kInvalidUID for an item on the pasteboard, unless `nearestPage` asks for the
    // page nearest to it. A page answers itself.
    virtual UID GetOwnerPageUID(const IHierarchy* item, bool16 nearestPage = kFalse) const = 0;
    virtual PageType GetPageType(const UIDRef& page) const = 0;
    // The item itself or the nearest ancestor below its spread layer that carries `iid`
    // (one reference), or null.
    virtual IPMUnknown* QueryItemCarrying(const IHierarchy* item, PMIID iid) const = 0;
    // The page item of the spread under `point` (pasteboard coordinates): of the front-most
    // item whose bounds hold the point, the deepest of its descendants that does too (a
    // frame's content, a group's member). The null reference when no item is there.
    virtual UIDRef FindItemAt(const UIDRef& spread, const PMPoint& point) const = 0;
};
