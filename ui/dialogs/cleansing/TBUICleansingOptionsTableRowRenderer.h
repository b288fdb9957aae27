#pragma once
// Draws the rows of the cleansing options list table: the title row, and each option with
// a badge of its kind, its find-what and change-to texts and, when it is selected, the two
// arrows that move it up or down. The width of the arrows' column is set on every draw to
// the rest of the table, which the table's event handler and tip read back.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUICleansingOptionsTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUICleansingOptionsTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
