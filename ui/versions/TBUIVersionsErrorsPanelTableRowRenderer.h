#pragma once
// The row renderer of the versions panel's errors table: a selection strip, the container's
// version swatch, its version, frame and slot columns, a cell per field instance (red when in
// error, green when not) and, at the right, one capsule button per action of the container,
// the default (its own) action first.

#include "ITBUITableRenderer.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <functional>
#include <vector>

class TBUIActionButtonVersionList;

class TBUIVersionsErrorsPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    using Measure = std::function<PMReal(const PMString&)>;

    explicit TBUIVersionsErrorsPanelTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // The buttons of a row whose container's actions are described by `labels` (the first is
    // the default), from the right edge of `row` leftwards, then sorted and, when the row is too
    // narrow, placed from x = 5; answers the left limit the content columns stop at.
    static PMReal LayOutButtons(TBUIActionButtonVersionList& buttons, const std::vector<PMString>& labels,
                                const PMRect& row, const Measure& measure);
};
