/*
 * Connects the dialog framework's calls to TBUIScriptDialogOps, which does the work for
 * cancelling, the title, validation and applying. Only InitializeDialogFields also runs the base
 * class, and it does so before setting the title.
 */
#include "TBUIEmptyDialogController.h"

#include "TBUIID.h"
#include "TBUIScriptDialogOps.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIEmptyDialogController, kTBUIEmptyDialogControllerImpl)

void TBUIEmptyDialogController::UserCancelled()
{
    TBUIScriptDialogOps::CancelScriptDialog(this);
}

void TBUIEmptyDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    TBUIScriptDialogOps::SetDialogTitle(this);
}

WidgetID TBUIEmptyDialogController::ValidateDialogFields(IActiveContext*)
{
    return TBUIScriptDialogOps::ValidateScriptDialog(this);
}

void TBUIEmptyDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    TBUIScriptDialogOps::ApplyScriptDialog(this);
}
