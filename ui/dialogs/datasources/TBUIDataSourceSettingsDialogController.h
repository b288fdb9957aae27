#pragma once
// The settings of a panel's data source (resource 368), modeless: whether updating the document
// applies the formatting rules, the image downloads (always the latest, never), whether a
// synchronisation deletes the records its source no longer has and whether the tables of
// tabular fields follow their data. OK stores the changed settings with the data source's user
// settings; when they cannot be saved the data source keeps what it had and the user is told.

#include "ui/CDialogController.h"

class TBUIDataSourceSettingsDialogController : public CDialogController {
public:
    explicit TBUIDataSourceSettingsDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
