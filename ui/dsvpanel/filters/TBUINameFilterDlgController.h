#pragma once
// The name-subset dialog: asks for the name under which the filter dialog saves its
// filter. Works on the filter copy its opener put on the dialog; the opener reads the name
// back once the confirmation flag (the dialog's integer data) is 1.

#include "ui/CDialogController.h"

class TBUINameFilterDlgController : public CDialogController {
public:
    explicit TBUINameFilterDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // An empty name is refused with a warning; spaces are a name.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
