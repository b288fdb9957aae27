#pragma once
// The table options dialog: OK stores the selected table's population script again, as one
// undoable label change. It shows and keeps nothing of its own.

#include "ui/CDialogController.h"

class TBUITableOptionsDialogController : public CDialogController {
public:
    explicit TBUITableOptionsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
