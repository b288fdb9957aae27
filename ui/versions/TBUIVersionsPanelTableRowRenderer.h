#pragma once
// The row renderer of the versions table: header rows with the parts of the slot names (equal
// neighbours in one cell) and the sort marker, and the common layer and version rows with
// their visibility, active-layer and colour marks, the name, and one cell per slot coloured by
// the state of that slot in that version.

#include "ITBUITableRenderer.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBUIVersionsPanelTableRow;

class TBUIVersionsPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIVersionsPanelTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
    void DrawHeaderRow(TBUIVersionsPanelTableRow* row, ITBTableController* model, const PMRect& rect,
                       IGraphicsPort* port, IGraphicsContext* context);

    // Part `level` of a slot name whose parts are joined by "::::"; empty when absent.
    static PMString GetHeaderItem(const PMString& slotName, int32 level);
};
