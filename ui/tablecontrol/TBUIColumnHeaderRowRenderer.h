#pragma once
// Draws the rows of a dialog that lists a view's fields (TBUIColumnHeaderRow): each field's
// name on a header-like cell, the fields the view is grouped by marked.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIColumnHeaderRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIColumnHeaderRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    // `row` must be a TBUIColumnHeaderRow: the table of this renderer holds no other rows.
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
