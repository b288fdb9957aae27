#pragma once
// What kind of page item a spline's path makes, on the utility boss: Utils<IPathUtils>().

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPathGeometry;

class IPathUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPATHUTILS;

    // Numbered as callers compare them.
    enum PageItemKind : int32 { kFrameOrShape = 0, kLine = 1 };

    // A line for a path that is one straight segment (IPathGeometry::kLine), whatever its
    // direction; a frame or shape for every closed path and for no path at all.
    virtual PageItemKind WhichKindOfPageItem(const IPathGeometry* path) const = 0;
};
