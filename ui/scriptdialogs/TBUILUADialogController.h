#pragma once
// The Lua dialog of a tabular field (435): the field definition's tabular Lua script in a
// text box, stored back on OK. The field options dialog's data comes through the owner
// pointer the dialog service sets.

#include "ui/CDialogController.h"

class ITBUIFieldFormatDlgData;

class TBUILUADialogController : public CDialogController {
public:
    explicit TBUILUADialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

    // The field options dialog's data of the dialog on `boss`, or nil; not referenced.
    static ITBUIFieldFormatDlgData* GetFieldFormatData(const IPMUnknown* boss);
};
