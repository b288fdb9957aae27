#pragma once
// The tabular data field dialog (430): the other data source a tabular field takes its rows
// from, its match field, the edited data source's with field and the chosen fields in their
// order. It fills the lists when it opens and, on OK, stores the four settings into the
// field definition its opener handed over (the dialog's pointer data).

#include "ui/CDialogController.h"

class TBUITabularDataDialogController : public CDialogController {
public:
    explicit TBUITabularDataDialogController(IPMUnknown* boss) : CDialogController(boss) {}
    ~TBUITabularDataDialogController() override = default;

    void InitializeDialogFields(IActiveContext* context) override;
    // Every state can be stored.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
