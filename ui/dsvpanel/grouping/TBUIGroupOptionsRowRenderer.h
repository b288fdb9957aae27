#pragma once
// Draws the grouping dialog's levels (TBUIGroupOptionsRow) as a staircase: each level one
// step further in than the one above and joined to it, with its order icon and, for the
// last of a run of locked levels, its match value and a line below.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIGroupOptionsRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIGroupOptionsRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    // `row` must be a TBUIGroupOptionsRow: the levels list holds no other rows.
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
