#pragma once
// The table cell pickup dialog: marks the values of one field found in table cells up as that
// field of their records, with further fields around them, on the selected cells or, without
// any, on every table of the front document (there with an optional Cell Finder script).

#include "ui/CDialogController.h"

class TBUITableCellPickupDialogController : public CDialogController {
public:
    explicit TBUITableCellPickupDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
