/*
 * Defaults that refuse both the question and the drop, so a subclass that starts accepting a
 * flavour has to override both methods together.
 */
#pragma once
// The base of flavour helpers: accepts nothing and drops nothing until a subclass does.

#include "drawing/IDragDropTargetFlavorHelper.h"
#include "objectmodel/CPMUnknown.h"

class CDragDropTargetFlavorHelper : public CPMUnknown<IDragDropTargetFlavorHelper> {
public:
    explicit CDragDropTargetFlavorHelper(IPMUnknown* boss) : CPMUnknown<IDragDropTargetFlavorHelper>(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget*, DataObjectIterator*, const IDragDropSource*,
                                            IDragDropController*) const override
    {
        // Kind kWontAccept with kNoFlavor, so CanDrop() on it is false.
        return kWontAcceptTargetResponse;
    }
    ErrorCode ProcessDragDropCommand(IDragDropTarget*, IDragDropController*, const PMPoint&,
                                     const DragDropTargetResponse&) override
    {
        // Not kSuccess: a drop nobody carried out must not pass for done.
        return kFailure;
    }
};
