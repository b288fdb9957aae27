/*
 * Moves the settings of a custom field from the dialog's data to the tab's widgets and back.
 * Filling the tab also leaves three notes on the panel: the original name, whether the content is
 * encrypted, and whether widgets of other tabs were disabled from here. Validation reads the
 * first, and the layout function reads the other two. That function runs both at the end of
 * filling and when the observer sees another kind chosen, so the notes must be right before it is
 * called.
 */
#include "TBUICustomFieldPanel.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUICustomFieldPanelIDs.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUICustomFieldPanelCreator, kTBUICustomFieldPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUICustomFieldPanelDataExchange, kTBUICustomFieldPanelDataExchangeImpl)

using namespace TBUICustomFieldPanelIDs;

namespace {

// Enabled only while the edited field is a custom field.
constexpr uint32 kCustomFieldOwnWidgets[] = {0xe5486, 0xe5487, 0xe548c,  0xe5488, 0xe548d,  0xe548e,
                                             0xe548f, 0xe5490, 0x146cdc, 0xe54ac, 0x146cc7, 0x146cc3};
// The update type list is in neither group, because kinds 0 and 1 both show it; the layout
// function handles it separately.
constexpr uint32 kCustomFieldStandardGroup[] = {0xe548e, 0xe5487, 0xe548f, 0xe5490, 0xe5488, 0x8cc77, 0x146cdc};
constexpr uint32 kCustomFieldAdvancedGroup[] = {0xa420f, 0xa4210, 0x146cc4, 0x146cc5, 0x146cc6, 0x146cc8};
// The formatting widgets of the General and field type tabs that mean nothing for content
// a script makes.
constexpr uint32 kCustomFieldOtherTabsWidgets[] = {0x8cc9b,  0x8cc8e, 0x8cc8f,  0x8ccda, 0x146c99, 0x146c9b, 0x146c97,
                                                   0x146caf, 0x8cc5e, 0x8cc5d,  0x8cc60, 0x8ccb0,  0x146c71, 0x8cc61,
                                                   0xe5425,  0xe5426, 0xe545c,  0xe545d, 0xe54d4,  0xe54d5,  0xe54d2,
                                                   0x146c7f, 0xe54d1, 0x146c81, 0xa42cb, 0xa42cc};
constexpr const char* kCustomFieldScriptMadeText =
    "Use this option for when content is created by createformattedcontent.lua";

// Validation and applying both read the name through here, so the name that was checked is the
// name that gets stored. "Price " with a space at its end is compared and stored as "Price".
PMString CustomFieldName(const ITBUIUtils* utils)
{
    return TBUIUntranslated(utils->GetTrimmedText(kCustomFieldName, PMString::kTrailingWhiteSpace));
}

// Focus is given through the window that holds the widget, found by climbing its parents. Where no
// window is found, nothing happens.
void CustomFieldFocus(ITBUIUtils* utils, const WidgetID& id)
{
    InterfacePtr<IControlView> widget(utils->QueryWidget(id));
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (window) window->SetKeyFocus(widget);
}

}  // namespace

RsrcID TBUICustomFieldPanelCreator::GetPanelRsrcID() const
{
    return kTBUICustomFieldPanelRsrcID;
}

// Reads back the flag that InitializePanelFields stored on the panel. A panel without such a flag
// counts as not encrypted.
bool16 TBUICustomFieldPanelDataExchange::IsContentEncrypted(IPMUnknown* panel)
{
    InterfacePtr<IBoolData> encrypted(panel, IID_IBOOLDATA);
    return encrypted && encrypted->Get() ? kTrue : kFalse;
}

// Needs the utilities of the whole dialog, not those of the custom field tab, because the listed
// widgets sit on other tabs.
void TBUICustomFieldPanelDataExchange::SetOtherTabsEnabled(ITBUIUtils* dialog, bool16 enable)
{
    for (uint32 id : kCustomFieldOtherTabsWidgets) dialog->EnableWidget(WidgetID(id), enable);
}

// The tab's own widgets are reached through `panel`, those of the other tabs through the dialog
// controller found by climbing the parents. If the controller or its utilities are missing, it
// returns before any widget is touched, so the layout is never half changed.
void TBUICustomFieldPanelDataExchange::ApplyCustomFieldTypeLayout(ITBUIUtils* panel, int32 type)
{
    if (!panel) return;
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialogController> controller(
        parent ? static_cast<IDialogController*>(parent->QueryParentFor(IID_IDIALOGCONTROLLER)) : nullptr);
    InterfacePtr<ITBUIUtils> dialog(controller, IID_ITBUIUTILS);
    if (!dialog) return;
    // Every value except 1 and 2 counts as standard, so a stray 7 behaves like 0. Type 1 hides the
    // standard group and shows the advanced one with the update type; type 2 hides both groups and
    // the update type and leaves only the note.
    const bool16 standard = type != 1 && type != 2 ? kTrue : kFalse;
    const bool16 advanced = type == 1 ? kTrue : kFalse;
    for (uint32 id : kCustomFieldStandardGroup) panel->ShowWidget(WidgetID(id), standard);
    for (uint32 id : kCustomFieldAdvancedGroup) panel->ShowWidget(WidgetID(id), advanced);
    panel->ShowWidget(kCustomFieldUpdateType, type != 2 ? kTrue : kFalse);
    panel->ShowWidget(kCustomFieldScriptMadeNote, type == 2 ? kTrue : kFalse);
    // Only what this tab disabled is enabled again: the field type tab keeps its own
    // widgets disabled where its settings say so.
    InterfacePtr<IIntData> othersDisabled(panel, IID_IINTDATA);
    // The old flag has to be read before it is overwritten below. Going from type 2 to 0 finds it
    // at 1, enables the other tabs' widgets and sets it to 0; going on from 0 to 1 finds 0 and
    // leaves those widgets alone.
    const bool wereDisabled = othersDisabled && othersDisabled->Get() != 0;
    if (type == 2 || wereDisabled) SetOtherTabsEnabled(dialog, type != 2 ? kTrue : kFalse);
    if (othersDisabled) othersDisabled->Set(type == 2 ? 1 : 0);
    // The standard widgets get their enabled state while the tab is filled. The advanced ones are
    // not in that list, so this is where they become usable.
    if (!advanced) return;
    for (const WidgetID& id :
         {kCustomFieldDependencies, kCustomFieldDependenciesLabel, kCustomFieldTestResult, kCustomFieldLuaReference})
        panel->EnableWidget(id, kTrue);
    // Encrypted content can be neither read nor run here; it is stored back as it came.
    if (!IsContentEncrypted(panel)) {
        panel->EnableWidget(kCustomFieldScript, kTrue);
        panel->EnableWidget(kCustomFieldTest, kTrue);
    }
}

// The order matters: the name and the enabled state come first, then the command list and update
// type, then the encryption flag, then the texts of the stored kind, and last the layout, which
// depends on that flag.
int16 TBUICustomFieldPanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IPanelControlData> children(this, IID_IPANELCONTROLDATA);
    InterfacePtr<IStringData> originalName(this, IID_ISTRINGDATA);
    InterfacePtr<IBoolData> encrypted(this, IID_IBOOLDATA);
    if (!utils || !children || !data) return 1;
    const bool16 custom = data->GetIsCustomField() ? kTrue : kFalse;
    const PMString name = custom ? TBUIUntranslated(data->GetName()) : TBUIUntranslated(PMString());
    // Kept so that validation can tell a renamed field from one whose name was left alone.
    if (originalName) originalName->Set(name);
    utils->SetUntranslatedText(kCustomFieldName, name, kTrue);
    for (uint32 id : kCustomFieldOwnWidgets) utils->EnableWidget(WidgetID(id), custom);

    if (!custom) {
        utils->SelectIndex(kCustomFieldType, 0, kTrue, kTrue);
        utils->SetUntranslatedText(kCustomFieldContent, PMString(), kTrue);
        // Cleared so that the layout call below, which consults this flag for Lua scripts, cannot
        // meet a value from an earlier fill.
        if (encrypted) encrypted->Set(kFalse);
        ApplyCustomFieldTypeLayout(utils, 0);
        return 1;
    }
    // A custom field without a name is a new one, so typing starts in the name box.
    if (name.IsEmpty()) CustomFieldFocus(utils, kCustomFieldName);

    // The first two entries belong to the list itself and stay. Cutting off the rest keeps a
    // second fill from listing the functions twice. With 5 functions the list ends up with 7
    // entries, the first function at index 2.
    utils->TruncateList(kCustomFieldCommands, 2);
    Utils<ITBUtils> model;
    ITBUtils::StringList names, descriptions, parameters, examples;
    if (model) model->GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    for (const PMString& command : names)
        utils->AddString(kCustomFieldCommands, TBUIUntranslated(command), kFalse, kFalse);
    utils->SelectIndex(kCustomFieldCommands, 0, kTrue, kTrue);
    utils->SetUntranslatedText(kCustomFieldDescription, PMString(), kTrue);
    // Entry 0 is not a command, so there is nothing to insert yet; the observer enables the button
    // when a command is chosen.
    utils->EnableWidget(kCustomFieldInsert, kFalse);

    const int16 updateType = data->GetCustomFieldUpdateType();
    // Only 0 to 3 are accepted; a stored 5 is shown as 1, and applying then stores 1 unless the
    // user picks another entry.
    utils->SelectIndex(kCustomFieldUpdateType, updateType >= 0 && updateType <= 3 ? updateType : 1, kTrue, kTrue);

    PMString content = TBUIUntranslated(data->GetCustomFieldContent());
    if (encrypted) encrypted->Set(model && model->IsEncryptedData(content) ? kTrue : kFalse);

    ITBFieldDefinition* definition = data->GetFieldDefinition();
    // A field without a definition is treated as the standard kind.
    const int16 type = definition ? definition->GetCustomFieldType() : 0;
    // Each branch also blanks the boxes of the kinds not in use. The layout only hides them, so
    // old text would show up again when the user switches kind, and applying would store it.
    if (type == 1) {
        utils->SelectIndex(kCustomFieldType, 1, kTrue, kTrue);
        utils->SetUntranslatedText(kCustomFieldContent, PMString(), kTrue);
        utils->SetUntranslatedText(kCustomFieldScript, content, kTrue);
        utils->SetUntranslatedText(kCustomFieldDependencies,
                                   TBUIUntranslated(definition->GetAdvancedCustomFieldDependencies()), kTrue);
    } else if (type == 2) {
        utils->SelectIndex(kCustomFieldType, 2, kTrue, kTrue);
        utils->SetUntranslatedText(kCustomFieldContent, PMString(), kTrue);
        // The layout hides the script box for this kind, so the text is seen only after a switch
        // to the Lua kind.
        utils->SetUntranslatedText(kCustomFieldScript,
                                   PMString(kCustomFieldScriptMadeText, PMString::kDontTranslateDuringCall), kTrue);
        utils->SetUntranslatedText(kCustomFieldDependencies, PMString(), kTrue);
    } else {
        utils->SelectIndex(kCustomFieldType, 0, kTrue, kTrue);
        utils->SetUntranslatedText(kCustomFieldContent, content, kTrue);
        utils->SetUntranslatedText(kCustomFieldScript, PMString(), kTrue);
        utils->SetUntranslatedText(kCustomFieldDependencies, PMString(), kTrue);
    }
    // Called outright instead of being left to the observer, which is there for the user's later
    // changes. Unknown types are passed as 0, matching the branch taken above.
    ApplyCustomFieldTypeLayout(utils, type == 1 || type == 2 ? type : 0);
    utils->SetUntranslatedText(kCustomFieldTestResult, PMString(), kTrue);
    utils->ApplySuppressedUIToPanel();
    return 1;
}

// WidgetID(0) means the tab has no objection. Any other answer names the widget to correct, and
// the dialog brings this tab to the front for it.
WidgetID TBUICustomFieldPanelDataExchange::ValidatePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data || !data->GetIsCustomField()) return WidgetID(0);
    const PMString name = CustomFieldName(utils);
    if (name.IsEmpty()) {
        CAlert::ErrorAlert(PMString("0x53500kTBPleaseEnterAFieldNameTextKey"));
        return kCustomFieldName;
    }
    InterfacePtr<IStringData> originalName(this, IID_ISTRINGDATA);
    // An unchanged name must skip the lookup, since the list could find the edited field itself
    // and report "Price" as a duplicate of "Price". Without a stored original, every name is
    // looked up.
    const bool renamed = !originalName || name != originalName->Get();
    ITBFieldDefinitionList* definitions = data->GetFieldDefinitionList();
    if (renamed && definitions && definitions->GetByName(name)) {
        CAlert::ErrorAlert(PMString("0x53500kTBFieldAlreadyExistsKey"));
        return kCustomFieldName;
    }
    return WidgetID(0);
}

int16 TBUICustomFieldPanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 1;
    data->SetName(CustomFieldName(utils));
    const int32 updateType = utils->GetSelectedIndex(kCustomFieldUpdateType);
    // No selection, or an index outside 0 to 3, leaves the stored update type as it is.
    if (updateType >= 0 && updateType <= 3) data->SetCustomFieldUpdateType(static_cast<int16>(updateType));
    ITBFieldDefinition* definition = data->GetFieldDefinition();
    // The name and update type are stored even without a definition; the kind and content are not.
    if (!definition) return 1;
    switch (utils->GetSelectedIndex(kCustomFieldType)) {
        case 1:
            definition->SetCustomFieldType(1);
            data->SetCustomFieldContent(TBUIUntranslated(utils->GetText(kCustomFieldScript)));
            definition->SetAdvancedCustomFieldDependencies(TBUIUntranslated(utils->GetText(kCustomFieldDependencies)));
            break;
        // The content is not written for this kind, because the boxes hold an explanation or
        // nothing at all, and storing that would replace the real content.
        case 2:
            definition->SetCustomFieldType(2);
            break;
        // Also taken when no kind is selected, so the field falls back to the standard kind.
        default:
            definition->SetCustomFieldType(0);
            data->SetCustomFieldContent(TBUIUntranslated(utils->GetText(kCustomFieldContent)));
            break;
    }
    return 1;
}
