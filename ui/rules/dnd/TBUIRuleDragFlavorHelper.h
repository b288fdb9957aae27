#pragma once
// The layout's helpers for the formatting rules panel's drags. A rule ('TBRf', one selected
// snippet rule, also one shown inside a rule set) dropped on a page is placed there: filled
// with the records selected in the data source panel when the document asks for that and
// Alt is not held, else empty. Dropped on text (any rule type, never inside a placed rule,
// not with Shift held) it is inserted there filled with those records, once per record for a
// "Once Per Record" rule; without filling nothing goes in. Records dragged out of a data
// source panel ('PROD') onto text, on the same terms, are put in there as the panel's insert
// command puts its selection; rows dragged as records fill the frame under them instead (the
// products helper's). A rule set ('TBRs', one selected) dropped on a page item becomes the
// item's applied rule set and is applied at once. Both read the dragged name from the table
// the drag came from, never from the drag's data.

#include "base/UID.h"
#include "base/WideString.h"
#include "drawing/CDragDropTargetFlavorHelper.h"

class ITBDSVUtils;

class TBUIRuleDragFlavorHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TBUIRuleDragFlavorHelper(IPMUnknown* boss);

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget* target, DataObjectIterator* items,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    // The name the last accepted drag carried (kept after its drop).
    static const WideString& GetDraggedRuleName();

private:
    ErrorCode DropOnLayout(IDragDropTarget* target, IDragDropController* controller, const PMPoint& where);
    static void DropIntoText(IDragDropController* controller, const UIDRef& story, int32 index);
    // The data source panel's selected records placed at the index, as its insert command
    // places them.
    static void DropRecordsIntoText(ITBDSVUtils* records, const UIDRef& story, int32 index);
};

class TBUIRuleSetDragFlavorHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TBUIRuleSetDragFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget* target, DataObjectIterator* items,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    static const WideString& GetDraggedRuleSetName();
};
