#pragma once
// The create-merged-document dialog's controller: it hands the dialog's confirmation and its
// cancellation to the routines that set up, preview and create the merged document.

#include "ui/CDialogController.h"

class TBUICreateMergedDocumentDialogController : public CDialogController {
public:
    explicit TBUICreateMergedDocumentDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;
};

// Stores the dialog's choices, removes a preview still shown and creates the merged document
// in the front document; 0 when it was created.
int32 ApplyMergedDocumentDialog(CDialogController* controller);
// Removes a preview still shown from the front document.
void CancelMergedDocumentPreview();
