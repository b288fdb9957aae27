#pragma once
// What a widget (or any object the user can drag from) gives a drag: whether it drags from
// a point, the outline shown while it moves, and its items with their flavours.

#include "base/PMPoint.h"
#include "drawing/DrawingIDs.h"
#include "drawing/RectRegion.h"
#include "objectmodel/IPMUnknown.h"

class IDragDropController;

class IDragDropSource : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAGDROPSOURCE;

    // `where` in global coordinates.
    virtual bool16 WillDrag(const PMPoint& where) const = 0;
    // The outline, in global coordinates.
    virtual void DoMakeDragOutline(const PMPoint& where, RectRegion& outline) const = 0;
    // Adds the drag's items through controller->AddDragItem and promises their flavours;
    // false when there is nothing to drag.
    virtual bool16 DoAddDragContent(IDragDropController* controller) = 0;
    // The drag is over; `dropped` tells whether a target took it.
    virtual void DoDragEnd(bool16 dropped) = 0;
};
