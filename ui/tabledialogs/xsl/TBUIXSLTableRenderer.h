#pragma once
// Draws the rows of the XSL preview: grid lines, each cell's text ellipsized to its column,
// and the row number over the left edge, which stays put as the rest scrolls.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIXSLTableRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIXSLTableRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
