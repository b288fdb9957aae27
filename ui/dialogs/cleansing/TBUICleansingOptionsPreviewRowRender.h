#pragma once
// Draws the rows of the cleansing preview table: an options row with its fold triangle,
// number and label; a result line with the characters the pair put in on a green box and a
// red bar where it took characters out without putting any in.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUICleansingOptionsPreviewRowRender : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUICleansingOptionsPreviewRowRender(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    void DrawPreviewRow(TBTableRow* row, ITBTableController* model, int32 columnOffset, const PMRect& rowRect,
                        IGraphicsPort* port, IGraphicsContext* context);
    void DrawDeletionMarker(const PMRect& rowRect, IGraphicsPort* port, int32 x);
};
