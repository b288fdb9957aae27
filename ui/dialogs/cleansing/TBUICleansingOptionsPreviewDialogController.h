#pragma once
// The cleansing preview's controller: the dialog is read-only, so OK and Cancel both
// leave everything as it was.

#include "ui/CDialogController.h"

class TBUICleansingOptionsPreviewDialogController : public CDialogController {
public:
    explicit TBUICleansingOptionsPreviewDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
    void UserCancelled() override {}
};
