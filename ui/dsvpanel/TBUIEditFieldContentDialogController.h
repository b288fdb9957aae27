#pragma once
// The edit field content dialog: one text box for a new content of one or more fields. The
// dialog service fills the dialog's string data (the common content, or nothing) and its
// boolean data (every field is a key field, which cannot be edited: OK is off), and reads
// back the integer data (1 once OK was used) and the string data. The box is emptied on
// either button, so no text is carried into the next opening.

#include "ui/CDialogController.h"

class TBUIEditFieldContentDialogController : public CDialogController {
public:
    explicit TBUIEditFieldContentDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};
