/*
 * Accepts the dialog's fields unchecked, applies them on confirmation, and on cancelling lets the
 * base class finish before the preview is taken away.
 */
#include "TBUICreateMergedDocumentDialogController.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUICreateMergedDocumentDialogController, kTBUICreateMergedDocumentDialogControllerImpl)

WidgetID TBUICreateMergedDocumentDialogController::ValidateDialogFields(IActiveContext*)
{
    // No widget is named as faulty, so nothing here holds up the confirmation.
    return kInvalidWidgetID;
}

void TBUICreateMergedDocumentDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    ApplyMergedDocumentDialog(this);
}

void TBUICreateMergedDocumentDialogController::UserCancelled()
{
    CDialogController::UserCancelled();
    CancelMergedDocumentPreview();
}
