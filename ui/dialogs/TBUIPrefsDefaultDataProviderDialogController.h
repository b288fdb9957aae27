#pragma once
// The default data provider preferences dialog's controller: an empty search box at the
// start, the listed settings written into the store on OK, the list let go either way.

#include "ui/CDialogController.h"

class TBUIPrefsDefaultDataProviderDialogController : public CDialogController {
public:
    explicit TBUIPrefsDefaultDataProviderDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};
