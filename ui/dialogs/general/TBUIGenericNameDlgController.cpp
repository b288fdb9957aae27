/*
 * Runs one dialog in two modes: an edit box when the boss's string list is empty, a drop-down when
 * it holds names. Opening shows the widget for the mode and hides the other, validation checks
 * typed text only, and applying reads whichever widget the mode uses. The integer answer is 0 from
 * opening and becomes 1 only on applying, so a dialog closed any other way leaves 0.
 */
#include "TBUIGenericNameDlgController.h"

#include "ITBUIDialogTitleData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIGenericNameDlgController, kTBUIGenericNameDlgControllerImpl)

namespace {

constexpr WidgetID kGenericNameEditWidgetID{0x8cc97};
constexpr WidgetID kGenericNameListWidgetID{0xa42cf};

bool GenericNameIsChoice(const IPMUnknown* boss)
{
    // An absent list counts as an empty one, which means a typed name.
    InterfacePtr<const IStringListData> choices(boss, IID_ISTRINGLISTDATA);
    return choices && !choices->Get().empty();
}

}  // namespace

void TBUIGenericNameDlgController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IIntData> answer(this, IID_IINTDATA);
    if (!answer) return;
    // Reset before the other interfaces are checked, so an early return cannot leave a 1 from an
    // earlier use.
    answer->Set(0);
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    InterfacePtr<ITBUIDialogTitleData> title(this, IID_ITBUIDIALOGTITLEDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IStringListData> choices(this, IID_ISTRINGLISTDATA);
    if (!name || !window || !title || !utils) return;
    PMString windowTitle = title->GetTitle();
    // Translation works on a local copy, so the stored title keeps its untranslated form.
    windowTitle.Translate();
    window->SetTitle(windowTitle);
    if (!choices || choices->Get().empty()) {
        utils->ShowWidget(kGenericNameListWidgetID, kFalse);
        utils->ShowWidget(kGenericNameEditWidgetID, kTrue);
        SetTextControlData(kGenericNameEditWidgetID, TBUIUntranslated(name->Get()), kTrue, kTrue);
        // Typing replaces the whole initial name.
        utils->SelectAllText(kGenericNameEditWidgetID);
        return;
    }
    utils->ShowWidget(kGenericNameEditWidgetID, kFalse);
    utils->ShowWidget(kGenericNameListWidgetID, kTrue);
    // Emptied first, so entries already in the list do not mix with the opener's names.
    utils->ClearList(kGenericNameListWidgetID);
    K2Vector<PMString> shown;
    for (const PMString& choice : choices->Get()) shown.push_back(TBUIUntranslated(choice));
    utils->AddStrings(kGenericNameListWidgetID, shown, kTrue);
    utils->SelectIndex(kGenericNameListWidgetID, 0, kTrue, kFalse);
    // Index 0 is the fallback for a name that is not among the choices: with choices A, B and C,
    // the name B selects B and the name X selects A. An empty name keeps the selection made just
    // above.
    if (!name->Get().IsEmpty()) utils->SelectStringOrIndex(kGenericNameListWidgetID, TBUIUntranslated(name->Get()), 0);
}

WidgetID TBUIGenericNameDlgController::ValidateDialogFields(IActiveContext*)
{
    if (GenericNameIsChoice(this)) return kInvalidWidgetID;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils && utils->GetText(kGenericNameEditWidgetID).IsEmpty()) {
        CAlert::WarningAlert(PMString("0x53500kTBEnterSubsetNameKey"));
        // Returning the edit box's ID reports it as the field at fault, so the dialog stays open
        // and ApplyDialogFields is not reached.
        return kGenericNameEditWidgetID;
    }
    return kInvalidWidgetID;
}

void TBUIGenericNameDlgController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IIntData> answer(this, IID_IINTDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    InterfacePtr<IStringListData> choices(this, IID_ISTRINGLISTDATA);
    // Everything is checked before the answer is set, so a 1 is never stored without the name
    // being stored too.
    if (!answer || !utils || !name || !choices) return;
    answer->Set(1);
    name->Set(choices->Get().empty() ? utils->GetText(kGenericNameEditWidgetID)
                                     : utils->GetSelectedString(kGenericNameListWidgetID));
}
