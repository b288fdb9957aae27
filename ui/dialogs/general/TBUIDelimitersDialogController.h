#pragma once
// The delimiters dialog (425): a field's two delimiters, elements 0 and 1 of the dialog's
// string list, in two boxes; OK stores both exactly as typed.

#include "ui/CDialogController.h"

class TBUIDelimitersDialogController : public CDialogController {
public:
    explicit TBUIDelimitersDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    // A list that is not two texts leaves the boxes as the resource has them.
    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
