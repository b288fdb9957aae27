#pragma once
// The short information dialog of one data source (resource 346): its name, its provider's
// specifier and its number of records, set when the dialog opens. The data source is the
// project the boss's UID data names.

#include "ui/CDialogController.h"

class TBUITinyInformationDialogController : public CDialogController {
public:
    explicit TBUITinyInformationDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // The specifier text after the configuration may have changed it.
    void ShowSpecifier(const PMString& specifier);
};
