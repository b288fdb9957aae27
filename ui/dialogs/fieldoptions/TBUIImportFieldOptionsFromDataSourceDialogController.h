#pragma once
// The dialog that chooses the data source whose field options are imported into the current
// one: every data source of the workspace but the current one, whose name the dialog's
// string data brings in; the chosen name goes back out the same way, empty when none was.

#include "ui/CDialogController.h"

class TBUIImportFieldOptionsFromDataSourceDialogController : public CDialogController {
public:
    explicit TBUIImportFieldOptionsFromDataSourceDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return WidgetID(0); }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
