#pragma once
// The create-subsets dialog: the field whose distinct values become saved subsets, chosen
// from the project's fields on a copy of the panel's subset-creation settings. The opener
// puts the project in the dialog's UID data and issues the commands once the integer data
// is 1.

#include "ui/CDialogController.h"

class TBUICreateFilterDlgController : public CDialogController {
public:
    explicit TBUICreateFilterDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
