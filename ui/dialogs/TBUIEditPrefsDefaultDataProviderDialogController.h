#pragma once
// The controller of the preference value editor: one setting's value as a number or text
// (edit box), a choice (drop-down) or true or false (check box), by the value type the
// dialog service put on the dialog's boss with the name, the value and the choices.

#include "ui/CDialogController.h"

class TBUIEditPrefsDefaultDataProviderDialogController : public CDialogController {
public:
    explicit TBUIEditPrefsDefaultDataProviderDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // A number that cannot be read keeps the dialog open on its edit box.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
