#pragma once
// Draws a row of the join conditions table: the where/and/or word of a group, or a
// comparison's left field, operator and right side (a value in single quotes), indented by
// the node's depth, with an icon when the node has children.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class TBUIExternalDataLinksPanelTableRow;

class TBUIExternalDataLinksPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIExternalDataLinksPanelTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // The row's text and children flag from its current values, in the current translation.
    static void BuildRowText(TBUIExternalDataLinksPanelTableRow* row);
};
