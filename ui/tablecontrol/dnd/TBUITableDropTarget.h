#pragma once
// The drop target of a table: which drags the table takes, the row under the pointer while a
// drag moves over it (shown with one sprite each time the row changes, the table scrolling
// up or down near its edges), and the drop: rows of a panel of the same data source are
// copied or moved in, page items dropped on a record or group row become its stored
// geometry. The decisions read the drag word of the table's own flavour holder and, where
// the drag comes from another table, that table's word.

#include "base/BaseTypes.h"
#include "drawing/CDragDropTarget.h"

class IDFile;
class ITBRecord;
class ITBTableController;
class PMString;
class TBGroupRow;

class TBUITableDropTarget : public CDragDropTarget {
public:
    explicit TBUITableDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}

    DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    void DoDragWithin(const PMPoint& where) override;
    void DoDragLeave() override;
    void DoDragSetCursor() override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    // The model row under the pointer during the drag; -1 when none.
    int32 GetDropRow() const { return fDropRow; }
    // The source's table while the accepted drag comes from a table; nil otherwise.
    ITBTableController* GetSourceTableController() const { return fSourceTableController; }

    // The group row or the record of the drop row; nil for any other row or none.
    TBGroupRow* GetGroupRowAtDropRow() const;
    ITBRecord* GetRecordAtDropRow() const;

    // Rows of the source's table copied (`keepInSource`) or moved in at the drop row. 1
    // when refused with a message or when there is nothing to do; kFailure when a step
    // failed, both panels then as they were; 0 after a drop.
    int32 DropRowsFromPanel(bool16 keepInSource);

    // The items stored as the group's or the record's geometry, after asking before an
    // existing one is replaced. `copyToChildren` (Shift at the drop) hands the group's
    // geometry on to its records. kFailure when a step failed after something was changed
    // (the changes then taken back); 0 otherwise.
    ErrorCode DropItemsOnGroup(TBGroupRow* group, const UIDList& items, bool16 copyToChildren);
    ErrorCode DropItemsOnRecord(ITBRecord* record, const UIDList& items);
    // A library file of one asset, `name`, holding the items; an existing file is replaced
    // only once the new one is complete. False, nothing written, on any failure.
    bool16 WriteGeometryFile(const IDFile& file, const PMString& name, const UIDList& items) const;
    // The record's has-geometry flag stored by one undoable command; false when the command
    // cannot be made or fails (the flag then unchanged).
    bool16 MarkRecordHasGeometry(ITBRecord* record) const;

private:
    // The page-item half of the accept test.
    DragDropTargetResponse AcceptPageItems(DataObjectIterator* items, const IDragDropSource* source) const;
    ErrorCode DropPageItems(IDragDropController* controller);
    // The rule-set drop of the rules panel: nothing changes.
    int32 DropRuleSet() const;

    mutable ITBTableController* fSourceTableController = nullptr;
    int32 fDropRow = -1;
};
