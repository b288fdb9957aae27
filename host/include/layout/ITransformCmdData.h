/*
 * Carries one transformation to the command that applies it: space, origin, value and scale method
 * go in through a single call and are read back separately.
 */
#pragma once
// What kTransformPageItemsCmdBoss does to the items of its item list (see ITransformFacade).

#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITransformCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORMCMDDATA;

    // Leaving out scaleMethod passes 0; it does not mean "keep the earlier method".
    virtual void Set(const Transform::CoordinateSpace& space, const Transform::TransformOrigin& origin,
                     const Transform::TransformValue& value, int32 scaleMethod = 0) = 0;
    virtual Transform::CoordinateSpace GetSpace() const = 0;
    virtual Transform::TransformOrigin GetOrigin() const = 0;
    virtual Transform::TransformValue GetValue() const = 0;
    virtual int32 GetScaleMethod() const = 0;
};
