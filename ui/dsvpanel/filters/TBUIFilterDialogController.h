#pragma once
// The filter dialog's controller: shows the working copy when the dialog opens (title,
// the buttons the mode allows, the condition rows, the options), reads the dialog back
// into it, refuses conditions the model does not accept and, on confirmation, sets the
// confirmation flag and stores a saved subset being edited. Its state is the dialog's.

#include "ui/CDialogController.h"

class TBUIFilterDialogController : public CDialogController {
public:
    explicit TBUIFilterDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // An invalid condition keeps the dialog open on its value box; so does a saved subset
    // that the model refuses to store, with the model's message.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // Reads the dialog into the working copy and checks its conditions: kInvalidWidgetID,
    // or the value box of the first invalid row once the alert has been shown.
    WidgetID ValidateConditions();

private:
    void FillFromFilter();
    void ReadIntoFilter();
    // The first row whose condition the model refuses, -1 when all are valid.
    int32 FindInvalidCondition();
};
