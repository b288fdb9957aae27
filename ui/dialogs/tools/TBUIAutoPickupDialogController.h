#pragma once
// The auto pickup dialog (324) on one data source view: the view's pickup patterns and its
// new-records choice, checked against the data source's field names, stored through a
// command the user can undo and then picked up from the current text selection.

#include "ui/CDialogController.h"

class TBUIAutoPickupDialogController : public CDialogController {
public:
    explicit TBUIAutoPickupDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
