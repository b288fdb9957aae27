#pragma once
// What takes drops: a widget or the layout view. The controller asks whether the drag's
// items would be taken, tells it the drag came in, moves within and left, and has it carry
// out the drop. The drop runs in one abortable command sequence: a drop that fails is
// rolled back whole.

#include "base/PMPoint.h"
#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class DataObjectIterator;
class IDragDropController;
class IDragDropSource;

class IDragDropTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAGDROPTARGET;

    // `source` is null for a drag from outside the application.
    virtual DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                                    IDragDropController* controller) const = 0;
    // Points in global coordinates.
    virtual void DoDragEnter(const PMPoint& where) = 0;
    virtual void DoDragWithin(const PMPoint& where) = 0;
    virtual void DoDragLeave() = 0;
    // The cursor the pointer shows over the target while the drag moves within it; a
    // target that sets none leaves the session's cursor as it is.
    virtual void DoDragSetCursor() {}
    // Carries the drop out with the response CouldAcceptTypes gave; a failure answers why
    // (the host then rolls back what the drop did).
    virtual ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                             const DragDropTargetResponse& response) = 0;
};
