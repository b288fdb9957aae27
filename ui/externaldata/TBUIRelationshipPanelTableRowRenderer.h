#pragma once
// Draws a row of the combined data source dialog's relationships table: the joined data
// source's name indented by its depth in the tree of joins, the tree's elbow and the lines
// that continue to later rows, an icon when the row has joined rows below it and a warning
// when the row or one below it does not validate.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIRelationshipPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIRelationshipPanelTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
