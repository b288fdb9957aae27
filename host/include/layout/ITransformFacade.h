#pragma once
// Scaling, moving and turning page items, on the utility boss:
// Utils<ITransformFacade>()->TransformItems(items, Transform::PasteboardCoordinates(),
//     Transform::TransformOrigin::At(point), Transform::TransformValue::ScaleBy(2, 2));
//
// The transformation is applied in `space` about `origin` (resolved on each item's path
// bounds there) and goes into each item's matrix: what lies inside the item goes along.
// An item without a matrix of its own passes the transformation to its children. "Scale to"
// reads the item's scale from its matrix into the space. Skew is never asked for; a scale
// with unequal factors of a turned item does skew its matrix, and bounds stay exact.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITransformFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORMFACADE;

    // One undoable step (kTransformPageItemsCmdBoss); answers its error code and leaves it
    // set on failure. `scaleMethod` is kept on the command: every method scales the matrix.
    virtual ErrorCode TransformItems(const UIDList& items, const Transform::CoordinateSpace& space,
                                     const Transform::TransformOrigin& origin, const Transform::TransformValue& value,
                                     int32 scaleMethod = 0) = 0;
};
