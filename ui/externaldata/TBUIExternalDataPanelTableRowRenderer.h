#pragma once
// Draws a row of the combined data source dialog's data sources table in its four fixed
// columns: the member's name (after a warning icon when its data source cannot be found), its
// key and field prefixes as the user typed them, and a ticked disc when it is synchronised
// automatically. The first row is the header: the columns' icons and titles, never
// highlighted.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIExternalDataPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIExternalDataPanelTableRowRenderer(IPMUnknown* boss);

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
