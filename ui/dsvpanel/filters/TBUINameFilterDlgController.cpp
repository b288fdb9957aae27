/*
 * Carries a filter's name from the working copy into the dialog's text box and back. Opening
 * clears the confirmed flag and shows the name, validation holds the dialog while the box is
 * empty, and applying raises the flag and writes the text into the filter.
 */
#include "TBUINameFilterDlgController.h"

#include "ITBDSVFilter.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUINameFilterDlgController, kTBUINameFilterDlgControllerImpl)

namespace {
constexpr WidgetID kNameFilterDlgName{0x8cc3e};
}  // namespace

void TBUINameFilterDlgController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    // Cleared on opening, so a dialog closed without applying leaves 0 here.
    if (confirmed) confirmed->Set(0);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (filter && utils) utils->SetUntranslatedText(kNameFilterDlgName, filter->GetName(), kTrue);
}

WidgetID TBUINameFilterDlgController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // kInvalidWidgetID lets the dialog go on; returning the name box's ID instead marks that box
    // as the one to correct.
    if (!utils || !utils->GetText(kNameFilterDlgName).IsEmpty()) return kInvalidWidgetID;
    CAlert::WarningAlert(PMString("0x53500kTBEnterSubsetNameKey"));
    return kNameFilterDlgName;
}

void TBUINameFilterDlgController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    if (confirmed) confirmed->Set(1);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (filter && utils) filter->SetName(TBUIUntranslated(utils->GetText(kNameFilterDlgName)));
}
