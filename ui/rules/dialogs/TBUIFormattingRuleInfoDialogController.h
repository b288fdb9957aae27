#pragma once
// The rule information dialog: the placed rule selected on the layout with its name, its data
// source, the traits of the record sets its records were chosen by, those records, and its
// status. It changes nothing.

#include "ITBUITableRenderer.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/CDialogController.h"

class TBUIFormattingRuleInfoDialogController : public CDialogController {
public:
    explicit TBUIFormattingRuleInfoDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;

    // The texts of the set bits of a status word, joined by ", " in the order the dialog
    // shows them; the OK text when none is set.
    static PMString StatusText(int32 flags);
};

class TBUIFormattingRuleRecordTraitRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIFormattingRuleRecordTraitRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    // Record sets alternate in shade; the last trait of each is closed by a line.
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};
