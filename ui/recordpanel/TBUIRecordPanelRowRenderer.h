#pragma once
// Draws the record panel's rows: a field row's name in the name column and its formatted
// value beside it; image and component rows keep their room.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIRecordPanelRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIRecordPanelRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
