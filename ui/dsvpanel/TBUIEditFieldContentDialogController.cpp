/*
 * Carries one text between the dialog's string data and its text box, and notes in the integer
 * data whether the text was applied. Opening clears the note and loads the box; applying sets it,
 * copies the box back and empties the box. Cancelling just empties the box, so the note stays 0
 * and the string data keeps what it held on opening.
 */
#include "TBUIEditFieldContentDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIEditFieldContentDialogController, kTBUIEditFieldContentDialogControllerImpl)

namespace {

constexpr WidgetID kEditFieldContentText{0xe54a3};

void EditFieldContentEmptyBox(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS);
    if (utils) utils->SetUntranslatedText(kEditFieldContentText, PMString(), kTrue);
}

}  // namespace

void TBUIEditFieldContentDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IIntData> applied(this, IID_IINTDATA);
    InterfacePtr<IBoolData> allKeys(this, IID_IBOOLDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!applied || !allKeys || !utils) return;
    utils->EnableWidget(kOKButtonWidgetID, allKeys->Get() ? kFalse : kTrue);
    // Cleared at opening, so a 1 left from an earlier use is not read as the answer to this one.
    applied->Set(0);
    InterfacePtr<IStringData> content(this, IID_ISTRINGDATA);
    if (content) utils->SetUntranslatedText(kEditFieldContentText, TBUIUntranslated(content->Get()), kTrue);
}

void TBUIEditFieldContentDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IIntData> applied(this, IID_IINTDATA);
    if (!applied) return;
    applied->Set(1);
    InterfacePtr<IStringData> content(this, IID_ISTRINGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!content || !utils) return;
    // The text has to be read before the box is emptied on the next line, or an empty content
    // would be handed back.
    content->Set(utils->GetText(kEditFieldContentText));
    EditFieldContentEmptyBox(this);
}

void TBUIEditFieldContentDialogController::UserCancelled()
{
    EditFieldContentEmptyBox(this);
}
