#pragma once
// The advanced filter options dialog (258): ten check boxes over the bits of a view's four
// status filters. The dialog works on its own copy of the view's options; OK replaces the
// view's with it through one undoable command.

#include "ui/CDialogController.h"
#include "ui/CDialogObserver.h"

class TBUIAdvancedOptionsDialogController : public CDialogController {
public:
    explicit TBUIAdvancedOptionsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Writes the boxes into the copy: bits no box shows end up cleared.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};

// The dialog's OK and Cancel, as the host's base handles them.
class TBUIAdvancedOptsDlgObserver : public CDialogObserver {
public:
    explicit TBUIAdvancedOptsDlgObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
};
