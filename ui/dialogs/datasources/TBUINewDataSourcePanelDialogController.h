#pragma once
// The new data source panel dialog (resource 260), modal: every open data source of the
// workspace (the front panel's chosen, else the first) and the name of the panel to open on it,
// proposed unique among the panels. A name another panel has is refused with a warning, an
// empty one or one with a colon silently; without a data source OK is refused with an alert.
// OK opens the panel, filled from its data source.

#include "ui/CDialogController.h"

class TBUINewDataSourcePanelDialogController : public CDialogController {
public:
    explicit TBUINewDataSourcePanelDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
