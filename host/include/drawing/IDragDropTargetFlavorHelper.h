#pragma once
// A helper that lets a target (the layout view) take flavours it does not know: the
// target asks the providers of kDragDropTargetFlavorHelperService in registration order,
// and the first that accepts carries the drop out.

#include "base/PMPoint.h"
#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class DataObjectIterator;
class IDragDropController;
class IDragDropSource;
class IDragDropTarget;

class IDragDropTargetFlavorHelper : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAGDROPTARGETFLAVORHELPER;

    virtual DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget* target, DataObjectIterator* items,
                                                    const IDragDropSource* source,
                                                    IDragDropController* controller) const = 0;
    virtual ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                             const PMPoint& where, const DragDropTargetResponse& response) = 0;
};
