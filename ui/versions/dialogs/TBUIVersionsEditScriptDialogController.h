#pragma once
// The versions' custom script in a multi-line box (dialog 522): the dialog's text data in,
// the box's text back on OK, once; the document is never written here.

#include "ui/CDialogController.h"

class TBUIVersionsEditScriptDialogController : public CDialogController {
public:
    explicit TBUIVersionsEditScriptDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
