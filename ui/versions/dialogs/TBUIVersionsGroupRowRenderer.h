#pragma once
// Draws a row of the versions set-up dialog's groups table: field, value and version in
// their columns, each cut with an ellipsis to its width, with the cell borders.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIVersionsGroupRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIVersionsGroupRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
