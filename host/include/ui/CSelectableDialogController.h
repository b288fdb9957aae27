#pragma once
// Base of selectable dialogs' controllers: works through the panels' own controllers. It
// loads the panels, shows the initial one and initialises every panel; validates the
// panels in order and, at the first refusal, shows that panel and answers its widget;
// applies every panel; and tells every panel of a cancel.

#include "ui/CDialogController.h"

class ISelectableDialogSwitcher;

class CSelectableDialogController : public CDialogController {
public:
    explicit CSelectableDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;

protected:
    // The switcher on this boss or on a widget of its panel (one reference), or null.
    ISelectableDialogSwitcher* QuerySwitcher() const;
};
