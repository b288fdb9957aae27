#pragma once
// The workspace overview (resource 352), modeless: the workspace folder and every data source
// of the workspace, in the project manager's order, with its kind, records, fields and panels
// ("Catalogue (File): 3 records, 7 fields, 1 panel"). The first is chosen; without any the
// information button is off.

#include "ui/CDialogController.h"

class TBUIWorkspaceOverviewDialogController : public CDialogController {
public:
    explicit TBUIWorkspaceOverviewDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
};
