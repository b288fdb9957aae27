#pragma once
// The cell styles a table style gives the regions of a table: its body rows, header rows,
// footer rows, first column and last column. An outer region may take the body's cell style
// instead of one of its own. They are the style's own settings (a based-on style's do not
// carry over), on every style and read only on table styles. Applying the table style does
// not apply them; the caller applies each region's cell style to its cells, in region order,
// so that the columns' styles win over the rows' where they meet. Changed only by the
// set-region command (tables/TableStyleUtils.h).

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableStyleRegions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESTYLEREGIONS;

    enum eRegion : int32 { kBodyRegion = 0, kHeaderRegion = 1, kFooterRegion = 2, kLeftColumnRegion = 3, kRightColumnRegion = 4 };
    static constexpr int32 kRegionCount = 5;
    static bool IsRegion(int32 region) { return region >= kBodyRegion && region < kRegionCount; }

    // kInvalidUID: the region has no cell style of its own.
    virtual UID GetCellStyle(eRegion region) const = 0;
    // Always false for the body.
    virtual bool16 GetSameAsBody(eRegion region) const = 0;

    // For the command (journaled).
    virtual void Set(eRegion region, UID cellStyle, bool16 sameAsBody) = 0;
};
