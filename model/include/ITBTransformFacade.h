#pragma once
// Moving, scaling and turning page items through the host's transform command, on the
// utility boss.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBTransformFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTRANSFORMFACADE;

    // One undoable step; the host's error code (259 when the command cannot be made). With
    // `keepDefaults` off the command's other settings are reset first.
    virtual ErrorCode TransformItems(const UIDList& items, const Transform::CoordinateSpace& space,
                                     const Transform::TransformOrigin& origin, const Transform::TransformValue& value,
                                     int32 scaleMethod, bool16 keepDefaults) = 0;
};
