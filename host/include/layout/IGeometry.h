#pragma once
// An item's path bounds in its own inner space. Page items keep their inner bounds
// centred on their inner origin; the transform places them in the parent.

#include "base/PMMatrix.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRY;

    virtual PMRect GetPathBoundingBox() const = 0;
    // The bounds of the path after `toSpace` (the box around the transformed corners).
    virtual PMRect GetPathBoundingBox(const PMMatrix& toSpace) const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetPathBoundingBox(const PMRect& inner) = 0;
};
