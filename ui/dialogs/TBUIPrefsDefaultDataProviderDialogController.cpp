/*
 * Ties the process-wide scope list to the way the dialog ends: OK saves it to the store and then
 * releases it, while cancelling releases it unsaved.
 */
#include "TBUIPrefsDefaultDataProviderDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIPrefsDefaultDataProviderDialogObserver.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIPrefsDefaultDataProviderDialogController, kTBUIPrefsDefaultDataProviderDialogControllerImpl)

void TBUIPrefsDefaultDataProviderDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Starts empty to match the unfiltered table that the observer's Rebuild fills.
    if (utils) utils->SetText(WidgetID(0xe54b2), PMString(), kTrue);
}

WidgetID TBUIPrefsDefaultDataProviderDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUIPrefsDefaultDataProviderDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    // Saving works from the list, so it has to come before the release.
    TBUIPrefsDefaultDataProviderDialogObserver::SaveScopeList();
    TBUIPrefsDefaultDataProviderDialogObserver::ReleaseScopeList();
}

void TBUIPrefsDefaultDataProviderDialogController::UserCancelled()
{
    TBUIPrefsDefaultDataProviderDialogObserver::ReleaseScopeList();
}
