#pragma once
// Draws custom report rows as a grid of text cells at their widths, separated by lines, with a
// line under every row; long texts are shortened except on error and one-cell rows.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBReportRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBReportRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
