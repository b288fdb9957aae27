#pragma once
// The drop target of the formatting rules panel's two tables. Onto the rule set table, rules
// dragged out of either table join a rule set: at its top when dropped on the set's row,
// right after a rule of the set when dropped on that rule. Within the rules table, the first
// selected rule moves before the rule under the pointer (to the end below the last row),
// while the document keeps its rules itself. Page items dropped on the rules table become a
// new rule below the last row, or the content of the snippet rule they are dropped on.
// Every drop reads the rows selected in the table the drag came from.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "drawing/CDragDropTarget.h"

class ITBTableController;

class TBUIFormattingRulesDropTarget : public CDragDropTarget {
public:
    explicit TBUIFormattingRulesDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}
    ~TBUIFormattingRulesDropTarget() override;

    DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                            IDragDropController* controller) const override;
    void DoDragEnter(const PMPoint& where) override;
    void DoDragWithin(const PMPoint& where) override;
    void DoDragLeave() override;
    void DoDragSetCursor() override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override;

    // Only scrolls near the edges; always 0.
    int32 AutoScroll(const PMPoint& where);

    int32 GetDropRow() const { return fDropRow; }
    bool16 IsDropAcceptable() const { return fAcceptable; }

    // A rule set's new list: `dragged` at the top (no anchor), or right after `anchor`
    // (at the end when the anchor is not in the list); each name once, where it comes first.
    static K2Vector<WideString> MergeIntoRuleSet(const K2Vector<WideString>& current,
                                                 const K2Vector<WideString>& dragged, const WideString* anchor);

private:
    bool16 IsRulesTable() const;
    // Auto-scrolls by the pointer (in the view's coordinates); true when the table moved.
    bool16 ScrollNear(const PMPoint& point);
    ErrorCode DropIntoRuleSet();
    // kFailure when the drop is not a move of a rule within this table.
    ErrorCode DropReorder(bool16& handled);
    ErrorCode DropPageItems(IDragDropController* controller);

    // Lets the source's table go: a drag within one table would otherwise hold its own boss.
    void ForgetSource() const;

    // The source's table, held from the drag's test until it leaves or drops.
    mutable ITBTableController* fSourceTableController = nullptr;
    int32 fDropRow = -1;
    bool16 fAcceptable = kTrue;
};
