#pragma once
// Where a placing command puts its item: under `parent` (for kPlaceItemInFrameCmdBoss the
// frame). Points, when given, are in the parent's inner space measured from its path's
// top-left corner: the first is where the item's top-left corner goes (a missing list, or
// one whose points are all equal, puts it at the corner itself). The three options are
// kept for callers; the stand-in's placing does not depend on them.

#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPlacePIData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPLACEPIDATA;

    // `points` may be null; the data keeps a copy.
    virtual void Set(const UIDRef& parent, const K2Vector<PMPoint>* points, bool16 option1, bool16 option2,
                     bool16 option3 = kFalse) = 0;
    virtual UIDRef GetParent() const = 0;
    // Null when none were given.
    virtual const K2Vector<PMPoint>* GetPoints() const = 0;
    virtual bool16 GetOption(int32 n) const = 0;  // n 1 to 3
};
