#pragma once
// The information dialog of the selected data source (resource 362), modeless: its name, kind,
// specifier, key fields, records (and how many the front document holds), panels, last
// synchronisation and its fields, each marked when it is a key or a custom field. The data
// source is the project the boss's UID data names; without one the dialog shows nothing.

#include "ui/CDialogController.h"

class TBUIDataSourceInformationDialogController : public CDialogController {
public:
    explicit TBUIDataSourceInformationDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
};
