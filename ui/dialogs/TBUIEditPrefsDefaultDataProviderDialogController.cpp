/*
 * Edits one name and value pair kept in the string list on the dialog's boss, where item 0 is the
 * name and item 1 the value. The integer data there gives the value type, and each of the three
 * methods switches or tests on it, so a new type needs a case in the layout, in the reading back
 * and perhaps in the check. Initializing picks the widgets and fills them, validating checks
 * numbers, and applying puts the new pair in the list, which is how the result leaves the dialog.
 */
#include "TBUIEditPrefsDefaultDataProviderDialogController.h"

#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIEditPrefsDefaultDataProviderDialogController, kTBUIEditPrefsDialogControllerImpl)

namespace {

constexpr WidgetID kValueEdit{0xa4208};
constexpr WidgetID kNameText{0xa420a};
constexpr WidgetID kCheckBox{0xa420b};
constexpr WidgetID kChoices{0xa420c};
constexpr WidgetID kValueGroup{0xa420d};
constexpr WidgetID kCheckGroup{0xa420e};

void Present(ITBUIUtils* utils, const WidgetID& id, bool16 present)
{
    utils->ShowWidget(id, present);
    utils->EnableWidget(id, present);
}

// Which of the editor's widgets a value type uses; the others are hidden and disabled.
struct Layout {
    // The braces in InitializeDialogFields fill these by position: edit box, choices, name, check
    // box. Reordering the fields changes every layout without a compile error.
    bool16 fEdit, fChoices, fName, fCheckBox;
};

// The two groups are alternatives: the check box flag shows one and hides the other. For a choice,
// {kFalse, kTrue, kTrue, kFalse} shows the value group with the list and the name, and turns off
// the edit box and the check box.
void LayOut(ITBUIUtils* utils, const Layout& layout)
{
    utils->ShowWidget(kValueGroup, !layout.fCheckBox);
    utils->ShowWidget(kCheckGroup, layout.fCheckBox);
    Present(utils, kChoices, layout.fChoices);
    Present(utils, kNameText, layout.fName);
    Present(utils, kCheckBox, layout.fCheckBox);
    Present(utils, kValueEdit, layout.fEdit);
}

// The items up to the first empty one, each trimmed.
void FillChoices(ITBUIUtils* utils, const PMString& choices)
{
    if (choices.IsEmpty()) return;
    int32 start = 0;
    // With "a, b" the first pass takes "a" and moves start to 2; the second finds no further
    // comma, takes " b" up to the end at 4, adds "b" and moves start to 5, which ends the loop. A
    // trailing comma gives an empty last item and ends it too.
    while (start <= choices.CharCount()) {
        int32 comma = choices.IndexOfWChar(u',', start);
        if (comma < 0) comma = choices.CharCount();
        PMString item = choices.Substring(start, comma - start);
        if (item.IsEmpty()) return;
        item.StripWhiteSpace();
        utils->AddString(kChoices, TBUIUntranslated(item), kTrue, kTrue);
        start = comma + 1;
    }
}

}  // namespace

void TBUIEditPrefsDefaultDataProviderDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> type(this, IID_IINTDATA);
    InterfacePtr<IStringData> choiceData(this, IID_ISTRINGDATA);
    InterfacePtr<IStringListData> entry(this, IID_ISTRINGLISTDATA);
    // Without one of these the widgets stay as the dialog resource set them up.
    if (!utils || !type || !choiceData || !entry) return;
    const PMString choices = TBUIUntranslated(choiceData->Get());
    const K2Vector<PMString>& items = entry->Get();
    // A list that is too short gives an empty name or value instead of an index out of range.
    const PMString name = TBUIUntranslated(items.Length() > 0 ? items[0] : PMString());
    const PMString value = TBUIUntranslated(items.Length() > 1 ? items[1] : PMString());

    switch (type->Get()) {
        case ITBUIDialogs::kNumber:
        case ITBUIDialogs::kText:
            LayOut(utils, {kTrue, kFalse, kTrue, kFalse});
            utils->SetText(kNameText, name, kTrue);
            utils->SetText(kValueEdit, value, kTrue);
            utils->SetTextSelection(kValueEdit, 0, 32767);
            break;
        case ITBUIDialogs::kChoice: {
            LayOut(utils, {kFalse, kTrue, kTrue, kFalse});
            utils->SetText(kNameText, name, kTrue);
            FillChoices(utils, choices);
            // FillChoices trims the items, so the value must be trimmed as well to match one: " b"
            // selects "b". An empty value selects nothing.
            PMString wanted = value;
            wanted.StripWhiteSpace();
            if (!value.IsEmpty()) utils->SelectString(kChoices, wanted, kTrue, kTrue);
            utils->SetTextSelection(kChoices, 0, 32767);
            break;
        }
        case ITBUIDialogs::kTrueFalse:
            LayOut(utils, {kFalse, kFalse, kFalse, kTrue});
            // The name text is hidden in this layout, so the check box carries the setting's name
            // as its own label.
            utils->SetUntranslatedText(kCheckBox, name, kTrue);
            utils->SetChecked(kCheckBox, value.IsEqual(PMString("true"), false), kTrue);
            utils->SetTextSelection(kCheckBox, 0, 32767);
            break;
        default:
            break;
    }
}

WidgetID TBUIEditPrefsDefaultDataProviderDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> type(this, IID_IINTDATA);
    if (!utils || !type || type->Get() != ITBUIDialogs::kNumber) return kInvalidWidgetID;
    const PMString text = utils->GetText(kValueEdit);
    // An empty box is accepted for a number; ApplyDialogFields then stores an empty value.
    if (text.IsEmpty()) return kInvalidWidgetID;
    bool error = false;
    // Only the error flag matters here. The number itself is dropped, and the text is later stored
    // as typed, not reformatted.
    text.GetAsDouble(&error);
    if (!error) return kInvalidWidgetID;
    PMString message("0x53500kTBEnterNumericValueErrorKey");
    message.Translate();
    CAlert::ErrorAlert(message);
    return kValueEdit;
}

void TBUIEditPrefsDefaultDataProviderDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IStringListData> entry(this, IID_ISTRINGLISTDATA);
    InterfacePtr<IIntData> type(this, IID_IINTDATA);
    if (!utils || !entry || !type) return;
    // Set below replaces the whole list, so the name is read first and put back at index 0, which
    // keeps the value at index 1.
    const PMString name = entry->Get().Length() > 0 ? entry->Get()[0] : PMString();
    PMString value;
    switch (type->Get()) {
        case ITBUIDialogs::kNumber:
        case ITBUIDialogs::kText:
            value = utils->GetText(kValueEdit);
            break;
        case ITBUIDialogs::kChoice:
            value = utils->GetSelectedString(kChoices);
            break;
        case ITBUIDialogs::kTrueFalse:
            // The same word that InitializeDialogFields compares with, so a stored value ticks the
            // box again next time.
            value = PMString(utils->IsChecked(kCheckBox) ? "true" : "false");
            break;
        default:
            break;
    }
    entry->Set({name, value});
}
