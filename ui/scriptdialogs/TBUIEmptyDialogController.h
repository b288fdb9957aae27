#pragma once
// The script dialog's controller: the description's title on the window, and confirmation
// through the script's validation.

#include "ui/CDialogController.h"

class TBUIEmptyDialogController : public CDialogController {
public:
    explicit TBUIEmptyDialogController(IPMUnknown* boss) : CDialogController(boss) {}
    ~TBUIEmptyDialogController() override = default;

    void UserCancelled() override;
    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
