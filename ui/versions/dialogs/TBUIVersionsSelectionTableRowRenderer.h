#pragma once
// The rows of the version selection dialog's table: the tick as the row's background, the
// version's layer colour and its name.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIVersionsSelectionTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIVersionsSelectionTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
    void DrawSelectionRow(TBTableRow* row, ITBTableController* model, int32 columnOffset, const PMRect& rowRect,
                          IGraphicsPort* port, IGraphicsContext* context);
};
