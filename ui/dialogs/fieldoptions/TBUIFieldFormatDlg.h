#pragma once
// The field options dialog's frame: the creator that makes it and orders its tabs, the
// controller that fills, checks and applies every tab through its data exchange, and the
// provider that files the dialog and its tabs under their services.

#include "objectmodel/CServiceProvider.h"
#include "ui/CDialogController.h"
#include "ui/CDialogCreator.h"

class TBUIFieldFormatDlgCreator : public CDialogCreator {
public:
    explicit TBUIFieldFormatDlgCreator(IPMUnknown* boss) : CDialogCreator(boss) {}

    IDialog* CreateDialog() override;
    RsrcID GetOrderedPanelsRsrcID() const override;
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override;
};

class TBUIFieldFormatDlgController : public CDialogController {
public:
    explicit TBUIFieldFormatDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    // Result 0, the title with the field's name, every tab filled, the custom field tab or
    // the field type tab shown.
    void InitializeDialogFields(IActiveContext* context) override;
    // The first tab in tab order that refuses is shown and keeps the dialog open.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    // Every tab stores its widgets; a tab that cannot has told the user why, and the result
    // goes back to 0 so that nothing is written.
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};

class TBUIFieldOptionsProvider : public CServiceProvider {
public:
    explicit TBUIFieldOptionsProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
