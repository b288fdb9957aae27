/*
 * Carries the settings of one resize: a single Set call supplies all four together, and the
 * getters hand each back separately.
 */
#pragma once
// How kResizeItemsCmdBoss resizes the items of its item list (see IGeometryFacade::ResizeItems).

#include "layout/GeometryTypes.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class IResizeItemsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESIZEITEMSCMDDATA;

    // There are no single setters, so changing one value means passing the other three again.
    virtual void Set(const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                     const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value) = 0;
    virtual Transform::CoordinateSpace GetSpace() const = 0;
    virtual Geometry::BoundsKind GetBoundsKind() const = 0;
    virtual Transform::TransformOrigin GetOrigin() const = 0;
    // Returned by value, so editing the result changes nothing here until it goes back through
    // Set.
    virtual Geometry::ResizeValue GetValue() const = 0;
};
