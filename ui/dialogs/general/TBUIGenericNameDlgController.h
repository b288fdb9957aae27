#pragma once
// The generic name dialog (294): a name typed into a box, or, when the opener hands it
// names to choose from (string list), chosen from a drop-down. The opener's title (title
// data) is the window's; the name travels in the string data, the answer (1 when accepted)
// in the integer data.

#include "ui/CDialogController.h"

class TBUIGenericNameDlgController : public CDialogController {
public:
    explicit TBUIGenericNameDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // A typed name must not be empty (spaces are a name).
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};
