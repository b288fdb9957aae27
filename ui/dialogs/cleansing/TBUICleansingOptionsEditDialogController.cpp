#include "TBUICleansingOptionsEditDialogController.h"

#include "TBUICleansingOptionsEditDialogObserver.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUICleansingOptionsEditDialogController, kTBUICleansingOptionsEditDialogControllerImpl)

WidgetID TBUICleansingOptionsEditDialogController::ValidateDialogFields(IActiveContext*)
{
    // What the fields would store silently wrong, or the engines drop, is refused here,
    // while the user can still see and mend the pair.
    PMString message;
    const int32 index = TBUICleansingOptionsEditDialogObserver::FindUnstorableOption(this, message);
    if (index < 0) return kInvalidWidgetID;
    TBUICleansingOptionsEditDialogObserver::SelectOptionRow(this, index);
    CAlert::ErrorAlert(message);
    return WidgetID(0x8cc02);
}

void TBUICleansingOptionsEditDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    TBUICleansingOptionsEditDialogObserver::SaveOptionsToStringList(this);
}
