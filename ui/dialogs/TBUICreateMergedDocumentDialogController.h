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

// Takes a preview still shown away, stores the dialog's choices in the front document and
// creates the merged documents from it; 0 when it ran, 2 without the dialog's data source or
// a front document, 1 when a step failed (the user was told). `dialog`: any interface of the
// dialog's boss.
int32 ApplyMergedDocumentDialog(IPMUnknown* dialog);
// Takes a preview still shown away from the front document.
void CancelMergedDocumentPreview();
