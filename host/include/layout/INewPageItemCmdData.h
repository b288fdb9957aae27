#pragma once
// What kNewPageItemCmdBoss makes: a spline item under `parent`, its bounds given in the
// parent's space. With a story it is a text frame showing that story, put at
// `threadIndex` in the story's thread (-1: after its last frame).

#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class INewPageItemCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWPAGEITEMCMDDATA;

    virtual void Set(const UIDRef& parent, const PMRect& boundsInParent, UID story = kInvalidUID,
                     int32 threadIndex = -1) = 0;
    virtual UIDRef GetParent() const = 0;
    virtual PMRect GetBounds() const = 0;
    virtual UID GetStory() const = 0;
    virtual int32 GetThreadIndex() const = 0;
    // The new spline's shape (IPathGeometry::PathKind; a rectangle unless set). A text frame
    // is always a rectangle.
    virtual void SetPathKind(int32 kind) = 0;
    virtual int32 GetPathKind() const = 0;
};
