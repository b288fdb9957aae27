/*
 * Moves one text between the string data on the dialog object and the script box: in when the
 * dialog opens, back when it is applied.
 */
#include "TBUIVersionsEditScriptDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"

REGISTER_IMPLEMENTATION(TBUIVersionsEditScriptDialogController, kTBUIVersionsEditScriptDialogControllerImpl)

namespace {

constexpr WidgetID kEditScriptBox{0xa429c};

}  // namespace

void TBUIVersionsEditScriptDialogController::InitializeDialogFields(IActiveContext* context)
{
    // The base class goes first, so its own set-up cannot overwrite the text placed in the box
    // below.
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (script && utils) utils->SetUntranslatedText(kEditScriptBox, script->Get(), kTrue);
}

void TBUIVersionsEditScriptDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // If either interface is absent, the stored script stays as it was.
    if (script && utils) script->Set(TBUIUntranslated(utils->GetText(kEditScriptBox)));
}
