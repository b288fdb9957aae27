#pragma once
// The column options dialog (322): width mode (fixed, variable, fit to text between a minimum
// and a maximum, or from a field), delete option and block alignment of the selected columns.
// Groups whose columns differ open mixed and are written only once chosen; OK is one undo step.

#include "ui/CDialogController.h"

class TBUITableColAttributesDialogController : public CDialogController {
public:
    explicit TBUITableColAttributesDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
