#pragma once
// The cleansing options list dialog's controller: OK refuses a list that cannot be stored
// as it stands (a pair the list text cannot hold at its place, an expression its engine
// rejects), selecting that pair; otherwise it hands the joined list back.

#include "ui/CDialogController.h"

class TBUICleansingOptionsEditDialogController : public CDialogController {
public:
    explicit TBUICleansingOptionsEditDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override {}
};
