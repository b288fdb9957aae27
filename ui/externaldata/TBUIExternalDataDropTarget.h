#pragma once
// The drop target of the combined data source dialog's relationships table: it takes member
// data sources dragged from the data sources table (flavour 'TBDs' only), marks the row the
// dragged member would be joined below, scrolls near the lower edge, and on the drop joins
// the one selected member below that row (or at the top level below the rows), selects the
// new row and tells the dialog as a double click would.

#include "drawing/CDragDropTarget.h"
#include "objectmodel/InterfacePtr.h"

class ITBTableController;

class TBUIExternalDataDropTarget : public CDragDropTarget {
public:
    explicit TBUIExternalDataDropTarget(IPMUnknown* boss);
    ~TBUIExternalDataDropTarget() override;

    DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    void DoDragEnter(const PMPoint& where) override;
    void DoDragWithin(const PMPoint& where) override;
    void DoDragLeave() override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    int32 GetDropRowIndex() const { return fDropRowIndex; }

private:
    // The source table's rows, held until the next drag's test replaces them.
    mutable ITBTableController* fSourceTableController = nullptr;
    int32 fDropRowIndex = -1;
};
