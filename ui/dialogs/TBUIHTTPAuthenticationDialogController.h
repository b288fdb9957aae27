#pragma once
// The HTTP authentication dialog (resource 440): the login a server asks for and the proxy
// requests go through, read from and written back to the dialog data on its boss. The boss's
// boolean data tells the opener whether the user confirmed.

#include "ui/CDialogController.h"

class TBUIHTTPAuthenticationDialogController : public CDialogController {
public:
    explicit TBUIHTTPAuthenticationDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
