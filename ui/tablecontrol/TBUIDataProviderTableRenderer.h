#pragma once
// The row renderer of data provider tables: one record per row, one cell per column.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDataProviderTableRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIDataProviderTableRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
