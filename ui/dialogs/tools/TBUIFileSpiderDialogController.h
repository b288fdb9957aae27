#pragma once
// The file spider dialog: a top folder and a range of pages of the front document; OK
// collects the files below the folder under a progress bar and places into each tagged
// picture frame on those pages the file named after the frame's field content. With the
// customer variant "Wexmoor" the customer's own picture import scans the folder instead.

#include "ui/CDialogController.h"

class TBUIFileSpiderDialogController : public CDialogController {
public:
    explicit TBUIFileSpiderDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;

    // Whether the customer variant "Wexmoor" imports the pictures.
    static bool16 IsCustomerMode();
};
