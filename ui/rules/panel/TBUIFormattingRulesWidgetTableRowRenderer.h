#pragma once
// The row renderer of the formatting rules panel's two tables: a rule with its type's icon, a
// rule set with its twisty and folder, a rule inside an expanded set indented below it; the
// selected rows filled and their text in the selection's colour, the table's last row closed
// by a line of another colour.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIFormattingRulesWidgetTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIFormattingRulesWidgetTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
