#pragma once
// The base of drop targets: takes, as a copy, the first flavour of its boss's flavour
// holder (IFlavorHolder) that the drag offers; the drop internalises that flavour through
// the controller and hands it to DoDrop.

#include "drawing/IDragDropTarget.h"
#include "objectmodel/CPMUnknown.h"

class IDataExchangeHandler;

class CDragDropTarget : public CPMUnknown<IDragDropTarget> {
public:
    explicit CDragDropTarget(IPMUnknown* boss) : CPMUnknown<IDragDropTarget>(boss) {}

    DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    void DoDragEnter(const PMPoint&) override {}
    void DoDragWithin(const PMPoint&) override {}
    void DoDragLeave() override {}
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

protected:
    // What the drop does with the internalised data; the base takes nothing (kFailure).
    virtual ErrorCode DoDrop(IDataExchangeHandler* handler, const PMPoint& where);
};
