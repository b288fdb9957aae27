#pragma once
// The versions set-up dialog (450): loads the front document's versions settings into the
// widgets, has the versions data validate what the user set, and writes it to the document
// as one undo step.

#include "ui/CDialogController.h"

class TBUIVersionsDialogController : public CDialogController {
public:
    explicit TBUIVersionsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // The method list when the versions data refuses the settings (its message shown).
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
