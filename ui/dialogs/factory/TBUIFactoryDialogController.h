#pragma once
// The factory dialog's controller: OK re-points the links as the last preview left them, in
// one step the user can undo; without a preview nothing changes. Cancel changes nothing.

#include "ui/CDialogController.h"

class TBUIFactoryDialogController : public CDialogController {
public:
    explicit TBUIFactoryDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
