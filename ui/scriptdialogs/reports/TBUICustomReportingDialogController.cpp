/*
 * Lets the base class set up the dialog first and then sets the editor's text, so that this value
 * is the one that stays; without ITBUIUtils the second step is skipped.
 */
#include "TBUICustomReportingDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUICustomReportingDialogController, kTBUICustomReportingDialogControllerImpl)

void TBUICustomReportingDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    PMString empty;
    empty.SetTranslatable(kFalse);
    if (utils) utils->SetText(WidgetID(0xa4214), empty, kTrue);
}
