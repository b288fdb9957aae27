#pragma once
// The grouping dialog's controller: shows the working copy when the dialog opens and, on
// confirmation, sends it to the view in one set-group-options command that regroups it.

#include "ui/CDialogController.h"

class TBUIGroupDialogController : public CDialogController {
public:
    explicit TBUIGroupDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Every state is accepted.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    // A command the model refuses or cannot make is shown; the view keeps its grouping.
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
