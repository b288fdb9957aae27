#pragma once
// Resizing page items through the host's resize command, on the utility boss.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "layout/GeometryTypes.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBGeometryFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBGEOMETRYFACADE;

    // One undoable step; the host's error code (259 when the command cannot be made).
    virtual ErrorCode ResizeItems(const UIDList& items, const Transform::CoordinateSpace& space,
                                  Geometry::BoundsKind boundsKind, const Transform::TransformOrigin& origin,
                                  const Geometry::ResizeValue& value, bool16 keepDefaults) = 0;
};
