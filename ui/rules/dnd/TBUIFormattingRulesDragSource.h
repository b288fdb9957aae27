#pragma once
// The drag source of the formatting rules panel's two tables. A drag promises only the
// table's flavour, 'TBRf' (rules) or 'TBRs' (a rule set), which the table's event handler
// wrote into the widget's flavour holder as the drag began; whoever takes the drop reads
// the rows selected in this table. The outline is a one-point frame around each selected
// row in view, in global coordinates.

#include "drawing/CDragDropSource.h"

class TBUIFormattingRulesDragSource : public CDragDropSource {
public:
    explicit TBUIFormattingRulesDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    // The event handler decides when a drag starts.
    bool16 WillDrag(const PMPoint&) const override { return kTrue; }
    void DoMakeDragOutline(const PMPoint& where, RectRegion& outline) const override;
    bool16 DoAddDragContent(IDragDropController* controller) override;
};
