#include "TBUICreateMergedDocumentDialogController.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUICreateMergedDocumentDialogController, kTBUICreateMergedDocumentDialogControllerImpl)

WidgetID TBUICreateMergedDocumentDialogController::ValidateDialogFields(IActiveContext*)
{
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

// The merged document is made by the pagination's dialog routines, which are not built yet:
// OK says so rather than appearing to have made one.
int32 ApplyMergedDocumentDialog(CDialogController*)
{
    CAlert::ErrorAlert(PMString("ApplyMergedDocumentDialog is not available yet", PMString::kDontTranslateDuringCall));
    return 1;
}

// No preview can be shown yet, so there is none to remove.
void CancelMergedDocumentPreview() {}
