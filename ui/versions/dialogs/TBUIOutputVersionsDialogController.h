#pragma once
// The output versions dialog (455): the front document's output settings in, on OK stored
// in the document (one undo step) and then one PDF file per version written; a failure is
// told in an alert, a cancelled export is not, and the stored settings stay either way.

#include "ui/CDialogController.h"

class TBUIOutputVersionsDialogController : public CDialogController {
public:
    explicit TBUIOutputVersionsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // The folder box when its text is blank.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
