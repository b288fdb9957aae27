#pragma once
// One version group (dialog 532): the field chosen from the versions' data source's fields,
// its value and its version. OK sets the dialog's answer to 1 and stores the three texts, once.

#include "ui/CDialogController.h"

class TBUIVersionsEditGroupDialogController : public CDialogController {
public:
    explicit TBUIVersionsEditGroupDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    // A list of other than three texts leaves the widgets as the field list and layout give.
    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    void FillFieldList();
};
