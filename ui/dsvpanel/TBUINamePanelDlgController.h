#pragma once
// The new panel dialog: a further panel on the data of an existing one. It asks for the new
// view's name and what the view shows at first, makes the view in the source view's
// project, copies the source view's settings to it and fills it. The view list gives the new
// view its panel; the dialog never touches panels. The source view is the dialog's UID
// data; the dialog's integer data is 1 once its fields were applied.

#include "ui/CDialogController.h"

class TBUINamePanelDlgController : public CDialogController {
public:
    explicit TBUINamePanelDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // A name some view has already is refused with a warning; an empty name or one with a
    // colon silently. Blanks are a name.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
