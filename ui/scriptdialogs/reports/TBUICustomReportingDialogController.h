#pragma once
// The custom reports dialog (490): the editor starts empty; closing applies nothing, since
// the only thing the dialog writes is a report file when the user saves one.

#include "ui/CDialogController.h"

class TBUICustomReportingDialogController : public CDialogController {
public:
    explicit TBUICustomReportingDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
    void UserCancelled() override {}
};
