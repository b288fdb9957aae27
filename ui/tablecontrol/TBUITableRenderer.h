#pragma once
// The default row renderer of the table control: record rows as one cell per column (as the
// data provider tables draw them), component rows as their ground; the other row types say
// that their drawing is not available yet.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUITableRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUITableRenderer(IPMUnknown* boss);

    void AttachController(ITBUITableController* controller) override { fController = controller; }
    void EndDraw() override { fController = nullptr; }
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

private:
    ITBUITableController* fController = nullptr;
};
