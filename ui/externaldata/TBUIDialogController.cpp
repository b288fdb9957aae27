/*
 * Each of the three dialog steps runs the host's controller first and then the same step of the
 * ITBUIDialog on the same boss. The result kept there is 0 from initialisation until the fields
 * are applied and 1 from then on, which is how code that waited for the dialog tells a
 * confirmation from a cancel.
 */
#include "TBUIDialogController.h"

#include "ITBUIDialog.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIDialogController, kTBUIDialogControllerImpl)

void TBUIDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    if (!dialog) return;
    // A dialog shown again has not been confirmed yet.
    dialog->SetDialogResult(0);
    dialog->InitializeDialogFields(context);
}

WidgetID TBUIDialogController::ValidateDialogFields(IActiveContext* context)
{
    CDialogController::ValidateDialogFields(context);
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    // Without an ITBUIDialog nothing objects, and kInvalidWidgetID stands for no offending widget.
    return dialog ? dialog->ValidateDialogFields(context) : kInvalidWidgetID;
}

void TBUIDialogController::ApplyDialogFields(IActiveContext* context, const WidgetID& widget)
{
    CDialogController::ApplyDialogFields(context, widget);
    InterfacePtr<ITBUIDialog> dialog(this, IID_ITBUIDIALOG);
    if (!dialog) return;
    // Set first, so the dialog's own apply step already sees the confirmed result.
    dialog->SetDialogResult(1);
    dialog->ApplyDialogFields(context, widget);
}
