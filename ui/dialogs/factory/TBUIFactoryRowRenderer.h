#pragma once
// Draws a row of a one-column list of named factories: the name on a grey band, a selected
// row in the other font on blue, a white line below each row.

#include "ITBUITableRenderer.h"
#include "TBTableRow.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

// A row of such a list: a name that may be missing (null).
class TBUIFactoryRow : public TBTableRow {
public:
    TBUIFactoryRow() = default;
    explicit TBUIFactoryRow(const PMString& name) : fName(name), fHasName(kTrue) {}
    bool16 HasName() const { return fHasName; }
    const PMString& GetName() const { return fName; }

private:
    PMString fName;
    bool16 fHasName = kFalse;
};

class TBUIFactoryRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIFactoryRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
