#include "TBUIDialogs.h"

#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVUtilities.h"
#include "ITBFileUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBProjectUtils.h"
#include "ITBRuleData.h"
#include "ITBTableController.h"
#include "ITBTablePopulationData.h"
#include "ITBUIDialog.h"
#include "ITBUtils.h"
#include "ITBUIFormattingRuleSelDlgData.h"
#include "ITBUITableController.h"
#include "TBProjectProductField.h"
#include "ITBDSVGroupOptions.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogTitleData.h"
#include "ITBUIFieldFormatDlgData.h"
#include "TBUIID.h"
#include "TBUICleansingListText.h"
#include "IGenericDlgData.h"
#include "ITBEPanoramaData.h"
#include "ITBGenericDlgData.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "layout/IDocument.h"
#include "links/IBook.h"
#include "drawing/StringUtils.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IDialogCreator.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFolderChooser.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIDialogs, kTBUIDialogsImpl)

namespace {

// Made by other parts of the plug-in and opened here by their resources: the cleansing
// preview and the cleansing options list.
constexpr RsrcID kDialogsCleansingPreviewRsrcID{494};
constexpr RsrcID kDialogsCleansingOptionsRsrcID{498};
// What a save after an edit of field contents keeps: the records and the field definitions.
constexpr int32 kEditedContentSaveFlags = 0x101;

// A dialog of the plug-in's resources, movable modal; the flags are the host's optional
// creation flags.
IDialog* DialogsCreate(const RsrcID& resource, bool16 flag1, bool16 flag2, bool16 flag3)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    return dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, resource),
                                              IDialog::kMovableModal, flag1, flag2, flag3)
                   : nullptr;
}

// A dialog made but not to be shown is closed, so that none stays behind with the manager.
void DialogsDiscard(IDialog* dialog)
{
    if (dialog && !dialog->IsClosed()) dialog->Close();
}

// The dialog's panel when it has a controller to open it with, else nil (and the dialog
// discarded).
IControlView* DialogsOpenablePanel(IDialog* dialog)
{
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    if (controller) return panel;
    DialogsDiscard(dialog);
    return nullptr;
}

void DialogsRunModal(IDialog* dialog)
{
    dialog->Open();
    dialog->WaitForDialog();
}

// A selectable dialog made by the creator its class files under the selectable dialogs:
// its selectable-dialog widget, and its switcher pointed at the panels' service.
struct DialogsSelectable {
    IDialog* fDialog = nullptr;
    IControlView* fWidget = nullptr;
    InterfacePtr<ISelectableDialogSwitcher> fSwitcher;
};

bool DialogsCreateSelectable(const ClassID& boss, const WidgetID& widget, const ServiceID& panels,
                             DialogsSelectable& made)
{
    InterfacePtr<IK2ServiceProvider> provider(
        ServiceRegistry::Get().QueryServiceProviderByClassID(kSelectableDialogService, boss));
    InterfacePtr<IDialogCreator> creator(provider, IID_IDIALOGCREATOR);
    made.fDialog = creator ? creator->CreateDialog() : nullptr;
    IControlView* panel = made.fDialog ? made.fDialog->GetDialogPanel() : nullptr;
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    made.fWidget = panel && panel->GetWidgetID() == widget ? panel : children ? children->FindWidget(widget) : nullptr;
    made.fSwitcher = InterfacePtr<ISelectableDialogSwitcher>(made.fWidget, IID_ISELECTABLEDIALOGSWITCHER);
    if (!made.fSwitcher) {
        DialogsDiscard(made.fDialog);
        made.fDialog = nullptr;
        made.fWidget = nullptr;
        return false;
    }
    made.fSwitcher->SetDialogServiceID(panels, kSelectableDialogGroupPanelWidgetID,
                                       kSelectableDialogSelectionListWidgetID, kSelectableDialogTitleWidgetID);
    return true;
}

// Both texts take the dialog's two when either differs; true when they did.
bool16 DialogsCopyBackPair(const K2Vector<PMString>& edited, PMString& first, PMString& second)
{
    if (edited.size() < 2 || (edited[0] == first && edited[1] == second)) return kFalse;
    first = edited[0];
    second = edited[1];
    return kTrue;
}

// The name dialog (294) over `choices` (none: a name typed) from `text`, under `title`
// unless nil; true, with `text` the dialog's name, when the user accepted.
bool DialogsAskName(const K2Vector<PMString>& choices, const PMString* title, PMString& text)
{
    IDialog* dialog = DialogsCreate(kTBUIGenericNameDialogRsrcID, kTrue, kTrue, kFalse);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IStringData> name(panel, IID_ISTRINGDATA);
    InterfacePtr<IStringListData> offered(panel, IID_ISTRINGLISTDATA);
    InterfacePtr<ITBUIDialogTitleData> shownTitle(panel, IID_ITBUIDIALOGTITLEDATA);
    InterfacePtr<IIntData> answer(panel, IID_IINTDATA);
    if (!name || !offered || !answer || (title && !shownTitle)) {
        DialogsDiscard(dialog);
        return false;
    }
    name->Set(text);
    offered->Set(choices);
    if (title) shownTitle->SetTitle(*title);
    DialogsRunModal(dialog);
    if (answer->Get() == 0) return false;
    text = TBUIUntranslated(name->Get());
    return true;
}

}  // namespace

IDialog* TBUIDialogs::CreateDialog(const RsrcID& resource)
{
    return DialogsCreate(resource, kTrue, kTrue, kFalse);
}

bool16 TBUIDialogs::EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices)
{
    IDialog* dialog = DialogsCreate(kTBUIPreferenceValueEditorRsrcID, kFalse, kFalse, kFalse);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IIntData> valueType(panel, IID_IINTDATA);
    InterfacePtr<IStringData> choiceList(panel, IID_ISTRINGDATA);
    InterfacePtr<IStringListData> entry(panel, IID_ISTRINGLISTDATA);
    if (!valueType || !choiceList || !entry) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    valueType->Set(type);
    choiceList->Set(choices);
    entry->Set({name, value});
    dialog->Open();
    dialog->WaitForDialog();
    // A cancelled dialog leaves the list as it was given.
    const K2Vector<PMString>& edited = entry->Get();
    if (edited.Length() < 2 || edited[1] == value) return kFalse;
    value = edited[1];
    return kTrue;
}

bool16 TBUIDialogs::ShowDefaultDataProviderPreferences()
{
    IDialog* dialog = CreateDialog(kTBUIDefaultDataProviderPrefsRsrcID);
    if (!DialogsOpenablePanel(dialog)) return kFalse;
    DialogsRunModal(dialog);
    return kTrue;
}

int32 TBUIDialogs::AskCreateMissingRecords()
{
    IDialog* dialog = CreateDialog(kTBUIAdoptFieldsDialogRsrcID);
    InterfacePtr<IIntData> answer(DialogsOpenablePanel(dialog), IID_IINTDATA);
    if (!answer) {
        DialogsDiscard(dialog);
        return 2;
    }
    answer->Set(0);
    DialogsRunModal(dialog);
    // The observer stores the closing button; closed any other way, nothing is made.
    const uint32 button = static_cast<uint32>(answer->Get());
    return button == 0xe54ae ? 3 : button == 0xe54af ? 1 : 2;
}

namespace {

// The script dialogs shown now, by their panel: a description names its dialog by pointer,
// and a copy a script still holds may outlive the dialog.
std::vector<IControlView*>& ScriptBridgeShownPanels()
{
    static std::vector<IControlView*> shown;
    return shown;
}

// The shown dialog's own description that `data` (the model's, or a callback's copy of it)
// refers to; nil when that dialog is no longer shown.
ITBGenericDlgData* ScriptBridgeQueryShown(const IGenericDlgData* data)
{
    if (!data || !data->fShown || !data->fDialogObserver) return nullptr;
    auto* panel = static_cast<IControlView*>(data->fDialogObserver);
    const auto& shown = ScriptBridgeShownPanels();
    if (std::find(shown.begin(), shown.end(), panel) == shown.end()) return nullptr;
    InterfacePtr<ITBGenericDlgData> own(panel, IID_ITBGENERICDLGDATA);
    if (!own || own->GetDialog() != data->fDialog) return nullptr;
    return own.forget();
}

}  // namespace

int32 TBUIDialogs::ShowScriptDialog(IGenericDlgData* data)
{
    if (!data) return 0;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog =
        dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIScriptDialogRsrcID),
                                           IDialog::kMovableModal, kTrue, kFalse, kFalse)
                : nullptr;
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<ITBGenericDlgData> own(panel, IID_ITBGENERICDLGDATA);
    if (!own) return 0;
    // Held until the outcome is copied back: a closed dialog is let go at the next idle.
    InterfacePtr<IDialog> held(dialog, IID_IDIALOG);
    data->fDialog = dialog;
    data->fDialogObserver = panel;
    own->CopyFrom(data);
    own->SetResult(0);
    const PMPoint size = own->GetSize();
    if (size.X() != 0 && size.Y() != 0) {
        PMRect frame = panel->GetFrame();
        frame.Right() = frame.Left() + size.X();
        frame.Bottom() = frame.Top() + size.Y();
        panel->SetFrame(frame, kTrue);
    }
    ScriptBridgeShownPanels().push_back(panel);
    dialog->Open();
    dialog->WaitForDialog();
    auto& shown = ScriptBridgeShownPanels();
    shown.erase(std::remove(shown.begin(), shown.end(), panel), shown.end());
    data->CopyFrom(*own->GetDlgData());
    data->fResult = own->GetResult();
    data->fDialog = nullptr;
    data->fDialogObserver = nullptr;
    return 1;
}

int32 TBUIDialogs::UpdateScriptDialog(IGenericDlgData* data)
{
    InterfacePtr<ITBGenericDlgData> own(ScriptBridgeQueryShown(data));
    if (!own) return 0;
    own->AppendUpdates(data);
    // Rows added while the dialog is shown are held by no description once it has closed:
    // the model lets go of their references when it takes the outcome.
    IGenericDlgData* live = own->GetDlgData();
    for (const ITBGenericDlgData::TBUIControl* change : data->fPendingChanges)
        if (change && change->fKind == ITBGenericDlgData::kCustomDrawKind)
            for (int32 reference :
                 {change->fCallback, change->fClickCallback, change->fDoubleClickCallback, change->fRowTable})
                if (reference > 0) live->fDroppedReferences.push_back(reference);
    for (ITBGenericDlgData::TBUIControl* change : data->fPendingChanges) delete change;
    data->fPendingChanges.clear();
    return 1;
}

int32 TBUIDialogs::CloseScriptDialog(IGenericDlgData* data, int32 close)
{
    InterfacePtr<ITBGenericDlgData> own(close > 0 ? ScriptBridgeQueryShown(data) : nullptr);
    IDialog* dialog = own ? own->GetDialog() : nullptr;
    if (!dialog) return 0;
    dialog->CancelDialog(kCancelButtonWidgetID);
    return 1;
}

int32 TBUIDialogs::GetScriptDialogWidget(IGenericDlgData* data, const std::string& id, IGenericDlgData* widget)
{
    InterfacePtr<ITBGenericDlgData> own(ScriptBridgeQueryShown(data));
    if (!own) return 0;
    const ITBGenericDlgData::TBUIControl* shown = own->GetDlgData()->FindControl(id);
    if (ITBGenericDlgData::TBUIControl* copy = shown ? ITBGenericDlgData::CopyWidget(*shown) : nullptr)
        widget->fControls.push_back(copy);
    return 1;
}

int32 TBUIDialogs::GetScriptDialogDrawIds(IGenericDlgData* data, std::vector<std::string>& ids)
{
    InterfacePtr<ITBGenericDlgData> own(ScriptBridgeQueryShown(data));
    InterfacePtr<ITBEPanoramaData> panorama(own, IID_ITBEPANORAMADATA);
    if (!panorama) return 0;
    ids.clear();
    panorama->GetPanoramaIDs(ids);
    return 1;
}

ErrorCode TBUIDialogs::ShowViewDialog(const UIDRef& view, int32 flags)
{
    IDialog* dialog = CreateDialog(kTBUIPresetDialogRsrcID);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    InterfacePtr<IBoolData> toFile(panel, IID_IBOOLDATA);
    if (!item || !toFile) {
        DialogsDiscard(dialog);
        return kFailure;
    }
    item->Set(view);
    toFile->Set(flags != 0 ? kTrue : kFalse);
    DialogsRunModal(dialog);
    return kSuccess;
}

// ---- The field options dialog.
namespace {

// Every setting goes through the definitions' own setters, so an untouched dialog marks
// nothing changed; the key flag, logical position and created flag stay the target's own,
// as does its name unless `withName`.
void FieldOptionsCopySettings(const ITBFieldDefinition* from, ITBFieldDefinition* to, bool16 withName)
{
    const bool16 key = to->IsKeyField();
    const int16 position = to->GetLogicalPosition();
    const bool16 created = to->IsCreated();
    const PMString name = to->GetName();
    to->Clone(from);
    to->SetKeyField(key);
    to->SetLogicalPosition(position);
    to->SetIsCreated(created);
    if (!withName) to->SetName(name);
}

}  // namespace

ErrorCode TBUIDialogs::ShowFieldOptionsDialog(ITBProject* project, ITBFieldDefinitionList* definitions,
                                              ITBFieldDefinition* definition,
                                              const K2Vector<ITBFieldDefinition*>& others, int32, int32)
{
    if (!definition) return kFailure;
    InterfacePtr<ITBProject> listProject(definitions, IID_ITBPROJECT);
    if (listProject && (listProject->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eFieldsFile) ||
                        listProject->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eDatasourceFile))) {
        CAlert::ErrorAlert(PMString("0x53500kTBConfigurationChangedStringKey"));
        return kFailure;
    }
    // Without it the project could not follow the changes: nothing is copied into the
    // definition the project would then disagree with.
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (project && !highLevel) return kFailure;
    for (;;) {
        DialogsSelectable made;
        if (!DialogsCreateSelectable(kTBUIFieldFormatDlgBoss, kTBUIFieldOptionsDialogWidgetID,
                                     kTBUIFieldOptionsTabService, made))
            return kFailure;
        IDialog* dialog = made.fDialog;
        IControlView* panel = made.fWidget;
        InterfacePtr<ITBUIFieldFormatDlgData> data(panel, IID_ITBUIFIELDFORMATDLGDATA);
        InterfacePtr<IIntData> result(panel, IID_IINTDATA);
        ITBFieldDefinition* scratch = data ? data->GetFieldDefinition() : nullptr;
        if (!scratch || !result) {
            DialogsDiscard(dialog);
            return kFailure;
        }

        ITBRecord* record = nullptr;
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        if (listProject && records && records->Length() > 0) record = records->GetAt(0);
        data->SetRecord(record);
        data->SetField(record ? record->GetFieldByName(definition->GetName()) : nullptr);
        data->SetFieldDefinitionList(definitions);
        data->SetProject(project);
        FieldOptionsCopySettings(definition, scratch, kTrue);
        data->SetCheckForOvermatter(definition->GetCheckForOvermatter());
        PMString oldName = definition->GetName();
        result->Set(0);
        dialog->Open();
        dialog->WaitForDialog();
        const int32 outcome = result->Get();
        if (outcome == 0) return kFailure;

        const bool16 custom = definition->IsCustomField();
        PMString newName = data->GetName();
        if (project && custom && newName != oldName) project->RenameCustomField(oldName, newName);
        FieldOptionsCopySettings(scratch, definition, custom);
        definition->SetCheckForOvermatter(data->GetCheckForOvermatter());
        if (outcome != 2) break;
    }
    if (!project) return kSuccess;
    // The other fields' question comes first, so that every changed field is followed and
    // saved once.
    K2Vector<ITBFieldDefinition*> changed{definition};
    if (!others.empty() && AskApplyFieldOptionsToOthers(definition, others)) {
        for (ITBFieldDefinition* other : others) {
            if (!other || other == definition) continue;
            const bool16 custom = other->IsCustomField();
            FieldOptionsCopySettings(definition, other, kFalse);
            other->SetIsCustomField(custom);
            changed.push_back(other);
        }
    }
    highLevel->PostUpdateFieldDefinitions(changed, kTrue);
    return kSuccess;
}

bool16 TBUIDialogs::AskApplyFieldOptionsToOthers(ITBFieldDefinition* definition,
                                                 const K2Vector<ITBFieldDefinition*>& others)
{
    PMString question("0x53500kTBApplyToOtherFields");
    question.Translate();
    PMString count;
    count.AppendNumber(static_cast<int32>(others.size()));
    StringUtils::ReplaceStringParameters(&question, TBUIUntranslated(definition->GetName()), TBUIUntranslated(count));
    question.SetTranslatable(kFalse);
    return CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, 4) == 1 ? kTrue : kFalse;
}

// The panel information dialog: the view object stays alive in the dialog's pointer data
// while the dialog is open.
int32 TBUIDialogs::ShowViewInformationDialog(const UIDRef& view)
{
    InterfacePtr<ITBDSV> target(view, IID_ITBDSV);
    return ShowInformationDialogOnView(target.get());
}

int32 TBUIDialogs::ShowInformationDialogOnView(ITBDSV* view)
{
    IDialog* dialog = view ? CreateDialog(kTBUIInformationDialogResourceID) : nullptr;
    InterfacePtr<IPointerData> shown(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPOINTERDATA);
    if (!shown) {
        DialogsDiscard(dialog);
        return 0;
    }
    shown->Set(view);
    dialog->Open();
    dialog->WaitForDialog();
    return 1;
}

// ---- Texts and lists.

int32 TBUIDialogs::EditCleansingOptions(PMString& cleansing, PMString& sample)
{
    IDialog* dialog = CreateDialog(kDialogsCleansingOptionsRsrcID);
    InterfacePtr<IStringListData> texts(DialogsOpenablePanel(dialog), IID_ISTRINGLISTDATA);
    if (!texts) {
        DialogsDiscard(dialog);
        return 0;
    }
    texts->Set({cleansing, sample});
    DialogsRunModal(dialog);
    const K2Vector<PMString> edited = texts->Get();
    // The list writes its options back in its own form ("a=b" comes back "a=b;"): the same
    // options in another spelling are no change, and the text stays as it was.
    if (edited.size() >= 2 && edited[1] == sample &&
        TBUICleansingListText::Read(edited[0]) == TBUICleansingListText::Read(cleansing))
        return 0;
    return DialogsCopyBackPair(edited, cleansing, sample) ? 1 : 0;
}

int32 TBUIDialogs::ShowCleansingPreview(const PMString& options, const PMString& sample)
{
    IDialog* dialog = CreateDialog(kDialogsCleansingPreviewRsrcID);
    InterfacePtr<IStringListData> texts(DialogsOpenablePanel(dialog), IID_ISTRINGLISTDATA);
    if (!texts) {
        DialogsDiscard(dialog);
        return 1;
    }
    texts->Set({options, sample});
    DialogsRunModal(dialog);
    return 1;
}

bool16 TBUIDialogs::EditCleansingOption(PMString& find, PMString& change)
{
    DialogsSelectable made;
    if (!DialogsCreateSelectable(kTBUIEditCleansingOptionDialogBoss, kTBUIEditCleansingOptionWidgetID,
                                 kTBUIEditCleansingOptionServiceID, made))
        return kFalse;
    made.fSwitcher->SwitchDialogPanelByID(kTBUIPlainTextPanelWidgetID);
    // The pair travels on the selectable dialog's own widget, not the dialog's panel.
    InterfacePtr<IStringListData> pair(made.fWidget, IID_ISTRINGLISTDATA);
    InterfacePtr<IDialogController> controller(made.fDialog->GetDialogPanel(), IID_IDIALOGCONTROLLER);
    if (!pair || !controller) {
        DialogsDiscard(made.fDialog);
        return kFalse;
    }
    pair->Set({find, change});
    DialogsRunModal(made.fDialog);
    return DialogsCopyBackPair(pair->Get(), find, change);
}

bool16 TBUIDialogs::ChooseVersions(K2Vector<PMString>& names, const UIDList& items, int32& version)
{
    IDialog* dialog = CreateDialog(kTBUIVersionsChoiceDialogRsrcID);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IStringListData> list(panel, IID_ISTRINGLISTDATA);
    InterfacePtr<IIntData> chosen(panel, IID_IINTDATA);
    InterfacePtr<IStringData> text(panel, IID_ISTRINGDATA);
    InterfacePtr<IUIDListData> uids(panel, IID_IUIDLISTDATA);
    if (!list || !chosen || !text || !uids) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    list->Set(names);
    chosen->Set(version);
    text->Set(PMString("", PMString::kDontTranslateDuringCall));
    uids->Set(new UIDList(items));
    DialogsRunModal(dialog);
    // The caller tells a cancel by the integer, which is read in every case.
    version = chosen->Get();
    const K2Vector<PMString>& answered = list->Get();
    if (answered.size() == names.size())
        for (size_t i = 0; i < names.size(); ++i)
            if (answered[i] != names[i]) names[i] = answered[i];
    return kTrue;
}

bool16 TBUIDialogs::ShowVersionsMoveDialog(const K2Vector<PMString>& texts, const K2Vector<PMString>& names)
{
    IDialog* dialog = CreateDialog(kTBUIVersionsMoveDialogRsrcID);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IStringListData> list(panel, IID_ISTRINGLISTDATA);
    InterfacePtr<IStringData> joined(panel, IID_ISTRINGDATA);
    if (!list || !joined) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    PMString between("<65@40>", PMString::kDontTranslateDuringCall);
    PMString all("", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) all.Append(between);
        all.Append(names[i]);
    }
    all.SetTranslatable(kFalse);
    list->Set(texts);
    joined->Set(all);
    DialogsRunModal(dialog);
    return kTrue;
}

// ---- Not built yet.

int32 TBUIDialogs::ShowAdvancedFilterOptionsDialog(ITBDSVAdvancedFilterOptions* options)
{
    IDialog* dialog = options ? CreateDialog(kTBUIAdvancedFilterOptionsDialogRsrcID) : nullptr;
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<ITBDSVAdvancedFilterOptions> copy(panel, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    InterfacePtr<IIntData> answer(panel, IID_IINTDATA);
    if (!copy || !item || !answer) {
        DialogsDiscard(dialog);
        return 1;
    }
    copy->Clone(options);
    item->Set(::GetUIDRef(options));
    answer->Set(0);
    DialogsRunModal(dialog);
    return 1;
}

int32 TBUIDialogs::ShowDeletePresetDialog(const UIDRef& view)
{
    IDialog* dialog = CreateDialog(kTBUIDeletePresetDialogRsrcID);
    InterfacePtr<IUIDData> item(DialogsOpenablePanel(dialog), IID_IUIDDATA);
    if (!item) {
        DialogsDiscard(dialog);
        return 1;
    }
    item->Set(view);
    DialogsRunModal(dialog);
    return 1;
}

void TBUIDialogs::ShowBookPageNumberDialog(IBook* book, const K2Vector<int32>& entries, const UIDRef& view)
{
    IDialog* dialog = book ? CreateDialog(kTBUIPageNumberDialogRsrcID) : nullptr;
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    InterfacePtr<IUIDData> target(panel, IID_ITBUITARGETUIDDATA);
    InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA);
    if (!item || !target || !contents) {
        DialogsDiscard(dialog);
        return;
    }
    item->Set(view);
    target->Set(::GetUIDRef(book));
    contents->Set(entries);
    DialogsRunModal(dialog);
}

bool16 TBUIDialogs::AskForName(const PMString& initial, PMString& name, const PMString& title, bool16& cancelled)
{
    cancelled = kTrue;
    PMString answered = initial;
    if (!DialogsAskName(K2Vector<PMString>(), &title, answered)) return kFalse;
    cancelled = kFalse;
    name = answered;
    return name != initial ? kTrue : kFalse;
}

int32 TBUIDialogs::ShowBookPagePositionDialog(IBook* book, const K2Vector<int32>& entries, const UIDRef& view)
{
    IDialog* dialog = CreateDialog(kTBUIPagePositionDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    if (!panel) {
        DialogsDiscard(dialog);
        return 0;
    }
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<IBoolData> bookMode(panel, IID_IBOOLDATA);
    InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA);
    InterfacePtr<IUIDData> target(panel, IID_ITBUITARGETUIDDATA);
    if (!controller || !bookMode || !pointer || !item || !contents || !target) {
        DialogsDiscard(dialog);
        return 2;
    }
    bookMode->Set(kTrue);
    pointer->Set(book);
    item->Set(view);
    contents->Set(entries);
    DialogsRunModal(dialog);
    // The book is the caller's: the closed dialog keeps no pointer to it.
    pointer->Set(nullptr);
    return 0;
}

bool16 TBUIDialogs::AskForNameFromList(const K2Vector<PMString>& names, PMString& name, const PMString& title,
                                        bool16& cancelled)
{
    cancelled = kTrue;
    // Without a title the dialog's title data is left as it is.
    if (!DialogsAskName(names, title.IsEmpty() ? nullptr : &title, name)) return kFalse;
    cancelled = kFalse;
    return kTrue;
}

// ---- The grouping dialog.

int32 TBUIDialogs::ShowGroupingDialog(ITBDSVGroupOptions* options)
{
    const UIDRef view = ::GetUIDRef(options);
    InterfacePtr<ITBDSVGroupOptions> viewOptions(view.GetDataBase() ? InterfacePtr<ITBDSVGroupOptions>(
                                                                          view, IID_ITBDSVGROUPOPTIONS)
                                                                    : InterfacePtr<ITBDSVGroupOptions>());
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!viewOptions || !dialogs) return 1;
    IDialog* dialog = dialogs->CreateNewDialog(
        RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIGroupingDialogResourceID), IDialog::kModeless);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IUIDData> target(panel, IID_IUIDDATA);
    InterfacePtr<ITBDSVGroupOptions> copy(panel, IID_ITBDSVGROUPOPTIONS);
    if (!target || !copy) {
        if (dialog) dialog->Close();
        return 1;
    }
    target->Set(view);
    copy->Clone(viewOptions);
    dialog->Open();
    return 1;
}

// ---- The field type tab's dialogs.

bool16 TBUIDialogs::AskForAdvancedFormat(PMString& format)
{
    IDialog* dialog = CreateDialog(kTBUINewAdvancedFormatDialogRsrcID);
    if (!dialog) return kFalse;
    InterfacePtr<IStringData> result(dialog->GetDialogPanel(), IID_ISTRINGDATA);
    if (!result) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    result->Set(PMString());
    DialogsRunModal(dialog);
    if (result->Get().IsEmpty()) return kFalse;
    format = result->Get();
    format.SetTranslatable(kFalse);
    return kTrue;
}

int32 TBUIDialogs::ShowTabularDataDialog(IPMUnknown* item, ITBFieldDefinition* definition)
{
    IDialog* dialog = definition ? CreateDialog(kTBUITabularDataDialogRsrcID) : nullptr;
    IControlView* panel = DialogsOpenablePanel(dialog);
    if (!panel) return 0;
    InterfacePtr<IPointerData> holder(panel, IID_IPOINTERDATA);
    InterfacePtr<IUIDData> project(panel, IID_IUIDDATA);
    if (!holder || !project) {
        DialogsDiscard(dialog);
        return 0;
    }
    holder->Set(definition);
    project->Set(item ? ::GetUIDRef(item) : UIDRef());
    DialogsRunModal(dialog);
    // The definition is the caller's: the closed dialog keeps no pointer to it.
    holder->Set(nullptr);
    return 0;
}

bool16 TBUIDialogs::EditDelimiters(PMString& first, PMString& second)
{
    IDialog* dialog = CreateDialog(kTBUIDelimitersDialogRsrcID);
    InterfacePtr<IStringListData> texts(DialogsOpenablePanel(dialog), IID_ISTRINGLISTDATA);
    if (!texts) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    texts->Set({first, second});
    DialogsRunModal(dialog);
    return DialogsCopyBackPair(texts->Get(), first, second);
}

// ---- Dialogs opened by resource and on a view, project or book: the service hands each its
// row's data and, for the modal ones, reads the answer back.
namespace {

// What an operation answers for a dialog made but not to be shown.
int32 DialogsNotMade(IDialog* dialog, int32 result)
{
    DialogsDiscard(dialog);
    return result;
}

// The dialog of `resource` with its controller, or nil when it cannot be made.
IDialog* DialogsOpenable(TBUIDialogs* service, const RsrcID& resource, IControlView*& panel)
{
    IDialog* dialog = service->CreateDialog(resource);
    panel = DialogsOpenablePanel(dialog);
    return panel ? dialog : nullptr;
}

// The dialog of `resource` opened with `target` in its UID data; when `wait`, after it closed.
// False when it is not built.
bool DialogsOpenOn(TBUIDialogs* service, const RsrcID& resource, const UIDRef& target, bool wait)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(service, resource, panel);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    if (!item) {
        DialogsDiscard(dialog);
        return false;
    }
    item->Set(target);
    if (wait)
        DialogsRunModal(dialog);
    else
        dialog->Open();
    return true;
}

// The search and replace dialog in `mode` (1 the book, 2 the view); the pointer data names
// the book only while the dialog is open.
void DialogsRunSearchReplace(TBUIDialogs* service, int16 mode, const UIDRef& view, IBook* book,
                             const K2Vector<int32>* entries)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(service, kTBUISearchReplaceDialogRsrcID, panel);
    InterfacePtr<IBoolData> modeData(panel, IID_IBOOLDATA);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA);
    InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA);
    if (!modeData || !item || !pointer || (entries && !contents)) {
        DialogsDiscard(dialog);
        return;
    }
    modeData->Set(mode);
    item->Set(view);
    if (book) pointer->Set(book);
    if (entries) contents->Set(*entries);
    DialogsRunModal(dialog);
    pointer->Set(nullptr);
}

}  // namespace

void TBUIDialogs::ShowSearchReplaceDialog()
{
    Utils<ITBDSVUtilities> views;
    UIDRef project, view;
    if (!views || !views->GetSelectedProjectAndDSV(project, view) || !view.GetDataBase()) {
        CAlert::InformationAlert(PMString("0x53500kTBMakeASelectionTextKey"));
        return;
    }
    DialogsRunSearchReplace(this, 2, view, nullptr, nullptr);
}

void TBUIDialogs::ShowBookSearchReplaceDialog(IBook* book, const UIDRef& view, const K2Vector<int32>& entries)
{
    DialogsRunSearchReplace(this, 1, view, book, &entries);
}

int32 TBUIDialogs::ShowRecordPanelProjectDialog(const UIDRef& project)
{
    DialogsOpenOn(this, kTBUIRecordPanelProjectDialogRsrcID, project, true);
    return 1;
}

void TBUIDialogs::ShowSelectedProjectDialog(const UIDRef& project)
{
    DialogsOpenOn(this, kTBUISelectedProjectDialogRsrcID, project, true);
}

int32 TBUIDialogs::ShowPanelViewDialog(const UIDRef& view)
{
    DialogsOpenOn(this, kTBUIPanelViewDialogRsrcID, view, true);
    return 1;
}

void TBUIDialogs::ShowTextTagsDialog(ITBProject* project)
{
    if (!project) return;
    // Another user's change of the tags file would be overwritten by what this one edits.
    if (project->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eTagsFile)) {
        CAlert::ErrorAlert(PMString("0x53500kTBConfigurationChangedStringKey"));
        return;
    }
    DialogsOpenOn(this, kTBUITextTagsDialogRsrcID, ::GetUIDRef(project), true);
}

void TBUIDialogs::ShowCreateMergedDocumentDialog(const UIDRef& project)
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return;
    Utils<ITBMergedDocumentFacade> merged;
    if (!merged || !merged->DocumentContainsTabrovaTags(::GetUIDRef(front.get()))) {
        CAlert::ErrorAlert(PMString("0x53500kTBCurDocHasNoTabrovaTagsStringKey"));
        return;
    }
    IDialog* dialog = DialogsCreate(kTBUICreateMergedDocumentDialogRsrcID, kFalse, kFalse, kFalse);
    IControlView* panel = DialogsOpenablePanel(dialog);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    if (!item) {
        DialogsDiscard(dialog);
        return;
    }
    item->Set(project);
    DialogsRunModal(dialog);
}

void TBUIDialogs::ShowDialogForSelectedProject(ITBProject* project)
{
    if (project) DialogsOpenOn(this, kTBUISelectedProjectInfoDialogRsrcID, ::GetUIDRef(project), false);
}

int32 TBUIDialogs::ShowDialogForPanelProject(ITBProject* project)
{
    IDialog* dialog = CreateDialog(kTBUIPanelProjectDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    if (!panel) return DialogsNotMade(dialog, 0);
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    if (!controller || !item) return DialogsNotMade(dialog, 2);
    item->Set(project ? ::GetUIDRef(project) : UIDRef());
    dialog->Open();
    return 0;
}

int32 TBUIDialogs::ShowPanelMenuDialog()
{
    IDialog* dialog = CreateDialog(kTBUIPanelMenuDialogRsrcID);
    if (dialog && dialog->GetDialogPanel()) DialogsRunModal(dialog);
    return 1;
}

bool16 TBUIDialogs::EditIntegerOption(uint32& value)
{
    IDialog* dialog = CreateDialog(kTBUIIntegerOptionDialogRsrcID);
    InterfacePtr<IIntData> answer(dialog ? dialog->GetDialogPanel() : nullptr, IID_IINTDATA);
    if (!answer) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    answer->Set(static_cast<int32>(value));
    DialogsRunModal(dialog);
    // The dialog's controller keeps the value as it was unless the user confirmed another.
    value = static_cast<uint32>(answer->Get());
    return kTrue;
}

int32 TBUIDialogs::ShowRuleSetDialog(const PMString& name, int32 mode)
{
    IDialog* dialog = CreateDialog(kTBUIRuleSetDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    if (!panel) return DialogsNotMade(dialog, 0);
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<IBoolData> modeData(panel, IID_IBOOLDATA);
    InterfacePtr<IStringData> text(panel, IID_ISTRINGDATA);
    if (!controller || !modeData || !text) return DialogsNotMade(dialog, 2);
    modeData->Set(static_cast<bool16>(mode));
    text->Set(name);
    DialogsRunModal(dialog);
    return 0;
}

int32 TBUIDialogs::ShowFormattingRulesDialog()
{
    IDialog* dialog = CreateDialog(kTBUIFormattingRulesDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    if (!panel) return DialogsNotMade(dialog, 0);
    if (!InterfacePtr<IDialogController>(panel, IID_IDIALOGCONTROLLER)) return DialogsNotMade(dialog, 2);
    DialogsRunModal(dialog);
    return 0;
}

bool16 TBUIDialogs::ShowLuaTableDialog(void* options)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUILuaTableDialogRsrcID, panel);
    InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA);
    if (!pointer) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    pointer->Set(options);
    DialogsRunModal(dialog);
    // The options are the caller's: the closed dialog keeps no pointer to them.
    pointer->Set(nullptr);
    return kTrue;
}

bool16 TBUIDialogs::ShowVersionsDialog()
{
    IDialog* dialog = CreateDialog(kTBUIVersionsDialogRsrcID);
    if (!dialog) return kFalse;
    DialogsRunModal(dialog);
    return kTrue;
}

bool16 TBUIDialogs::ShowVersionsListDialog(const K2Vector<PMString>& texts)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUIVersionsListDialogRsrcID, panel);
    InterfacePtr<IStringListData> list(panel, IID_ISTRINGLISTDATA);
    if (!list) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    list->Set(texts);
    DialogsRunModal(dialog);
    return kTrue;
}

bool16 TBUIDialogs::EditVersionsText(PMString& text)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUIVersionsTextDialogRsrcID, panel);
    InterfacePtr<IStringData> edited(panel, IID_ISTRINGDATA);
    if (!edited) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    edited->Set(text);
    DialogsRunModal(dialog);
    // Letter case alone is a change.
    if (edited->Get() == text) return kFalse;
    text = edited->Get();
    return kTrue;
}

bool16 TBUIDialogs::EditStringList(K2Vector<PMString>& texts)
{
    IDialog* dialog = CreateDialog(kTBUIStringListDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IIntData> answer(panel, IID_IINTDATA);
    InterfacePtr<IStringListData> list(panel, IID_ISTRINGLISTDATA);
    if (!answer || !list) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    answer->Set(0);
    list->Set(texts);
    DialogsRunModal(dialog);
    if (answer->Get() == 0) return kFalse;
    texts = list->Get();
    return kTrue;
}

int32 TBUIDialogs::EditTableXSL(IControlView* ownerPanel)
{
    IDialog* dialog = CreateDialog(kTBUIXSLTableDialogRsrcID);
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    if (!panel) return DialogsNotMade(dialog, 0);
    InterfacePtr<ITBTablePopulationData> owner(ownerPanel, IID_ITBTABLEPOPULATIONDATA);
    InterfacePtr<IUIDData> ownerItem(ownerPanel, IID_IUIDDATA);
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<ITBTablePopulationData> table(panel, IID_ITBTABLEPOPULATIONDATA);
    InterfacePtr<IBoolData> mode(panel, IID_IBOOLDATA);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    if (!owner || !ownerItem || !controller || !table || !mode || !item) return DialogsNotMade(dialog, 2);
    table->Copy(owner);
    mode->Set(kTrue);
    item->Set(ownerItem->Get());
    DialogsRunModal(dialog);
    // The dialog's controller decides whether its definition changed: it is taken as it is.
    owner->GetHTMLTableSettings() = table->GetHTMLTableSettings();
    return 0;
}

bool16 TBUIDialogs::EditXSLText(const PMString& initial, PMString& text)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUIXSLTableDialogRsrcID, panel);
    InterfacePtr<IBoolData> mode(panel, IID_IBOOLDATA);
    InterfacePtr<ITBTablePopulationData> table(panel, IID_ITBTABLEPOPULATIONDATA);
    InterfacePtr<IStringData> edited(panel, IID_ISTRINGDATA);
    InterfacePtr<IUIDData> item(panel, IID_IUIDDATA);
    if (!mode || !table || !edited || !item) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    mode->Set(kFalse);
    table->GetHTMLTableSettings().fXSL = text;
    edited->Set(initial);
    DialogsRunModal(dialog);
    if (edited->Get() == initial) return kFalse;
    text = edited->Get();
    return kTrue;
}

int32 TBUIDialogs::ShowExternalDataDialog(const UIDRef& project, bool16 edit)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUIExternalDataDialogRsrcID, panel);
    InterfacePtr<ITBUIDialog> values(panel, IID_ITBUIDIALOG);
    if (!values) {
        DialogsDiscard(dialog);
        return 0;
    }
    InterfacePtr<ITBProject> source(project.GetDataBase() ? InterfacePtr<ITBProject>(project, IID_ITBPROJECT)
                                                          : InterfacePtr<ITBProject>());
    values->SetInterfaceValue("project", source);
    values->SetDialogMode(edit ? ITBUIDialog::kEditMode : ITBUIDialog::kNewMode);
    DialogsRunModal(dialog);
    return values->GetDialogResult();
}

// ---- Formatting rules and field contents edited in place.

int32 TBUIDialogs::EditFormattingRule(const UIDRef& document, const PMString& ruleName)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document.GetDataBase() ? InterfacePtr<ITBFormattingRulesMgr>(
                                                                           document, IID_ITBFORMATTINGRULESMGR)
                                                                     : InterfacePtr<ITBFormattingRulesMgr>());
    if (!rules) return 2;
    PMString error;
    InterfacePtr<ITBRuleData> rule(ruleName.IsEmpty() ? nullptr : rules->QueryRuleByName(ruleName, &error, nullptr));
    // A name the manager does not know, without a reason, is edited as a new rule.
    if (!rule && !ruleName.IsEmpty() && !error.IsEmpty()) {
        CAlert::ErrorAlert(TBUIUntranslated(error));
        return 2;
    }
    DialogsSelectable made;
    if (!DialogsCreateSelectable(kTBUIFormattingRuleSelDlgBoss, kTBUIFormattingRuleSelDlgWidgetID,
                                 kTBUIFormattingRulePanelsServiceID, made))
        return 2;
    InterfacePtr<ITBUIFormattingRuleSelDlgData> data(made.fWidget, IID_ITBUIFORMATTINGRULESELDLGDATA);
    InterfacePtr<ITBRuleData> edited(made.fWidget, IID_ITBRULEDATA);
    if (!data || !edited) {
        DialogsDiscard(made.fDialog);
        return 2;
    }
    data->SetCancelled(kFalse);
    data->SetDocument(document);
    if (rule)
        rules->CopyRuleData(rule, edited);
    else
        rules->ResetRuleData(edited);
    made.fSwitcher->SetInitialPanel(kTBUIFormattingRuleGeneralPanelWidgetID);
    DialogsRunModal(made.fDialog);
    if (data->GetCancelled()) return 2;

    error = PMString();
    if (rule) {
        rules->UpdateRuleData(rule, edited, error);
        if (!error.IsEmpty()) CAlert::ErrorAlert(TBUIUntranslated(error));
        return 0;
    }
    InterfacePtr<ITBRuleData> created(rules->QueryNewRule(edited->GetName(), error));
    if (!created) {
        if (!error.IsEmpty()) CAlert::ErrorAlert(TBUIUntranslated(error));
        return 1;
    }
    error = PMString();
    rules->UpdateRuleData(created, edited, error);
    if (!error.IsEmpty()) CAlert::ErrorAlert(TBUIUntranslated(error));
    return 0;
}

bool16 TBUIDialogs::EditFieldContents(const K2Vector<TBProjectProductField*>& fields)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogsOpenable(this, kTBUIEditFieldContentDialogResourceID, panel);
    InterfacePtr<IStringData> text(panel, IID_ISTRINGDATA);
    InterfacePtr<IIntData> answer(panel, IID_IINTDATA);
    InterfacePtr<IBoolData> keysOnly(panel, IID_IBOOLDATA);
    if (!text || !answer || !keysOnly) {
        DialogsDiscard(dialog);
        return kFalse;
    }
    size_t keys = 0;
    for (const TBProjectProductField* reference : fields) {
        ITBField* field = reference ? reference->GetField() : nullptr;
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (definition && definition->IsKeyField()) ++keys;
    }
    // Fields of differing contents open the editor empty.
    PMString common;
    bool seen = false;
    for (const TBProjectProductField* reference : fields) {
        ITBField* field = reference ? reference->GetField() : nullptr;
        if (!field) continue;
        if (!seen) {
            common = field->GetContent();
            seen = true;
        } else if (field->GetContent() != common) {
            common = PMString();
            break;
        }
    }
    keysOnly->Set(keys == fields.size() ? kTrue : kFalse);
    common.SetTranslatable(kFalse);
    text->Set(common);
    DialogsRunModal(dialog);
    if (answer->Get() != 1 || text->Get() == common) return kFalse;

    const PMString edited = TBUIUntranslated(text->Get());
    // A numeric field stores a number: text it cannot read stops the edit before anything
    // is written, as a paste does.
    std::vector<PMString> contents;
    Utils<ITBUtils> utils;
    for (const TBProjectProductField* reference : fields) {
        ITBField* field = reference ? reference->GetField() : nullptr;
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        PMString content(edited);
        if (definition && definition->GetType() == ITBFieldDefinition::kNumeric && !definition->IsKeyField() &&
            utils && !utils->PrepareDocContentForWriteBack(reference->GetProduct(), field, content)) {
            PMString warning("0x53500kTBFieldContentNotANumberKey");
            warning.Translate();
            StringUtils::ReplaceStringParameters(&warning, edited, TBUIUntranslated(definition->GetName()));
            warning.SetTranslatable(kFalse);
            CAlert::WarningAlert(warning);
            return kFalse;
        }
        contents.push_back(TBUIUntranslated(content));
    }
    std::vector<ITBProject*> touched;
    PMString notWritten;
    for (size_t at = 0; at < fields.size(); ++at) {
        const TBProjectProductField* reference = fields[at];
        ITBProject* project = reference ? reference->GetProject() : nullptr;
        ITBField* field = reference ? reference->GetField() : nullptr;
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (!project || !definition) continue;
        if (!project->UpdateFieldContent(reference->GetProduct(), field, contents[at])) {
            // A key field or a computed one keeps its content; the others are still written.
            if (!notWritten.IsEmpty()) notWritten.Append(PMString(", ", PMString::kDontTranslateDuringCall));
            if (ITBRecord* record = reference->GetProduct()) {
                notWritten.Append(record->GetUniqueIdentifier());
                notWritten.Append(PMString(" ", PMString::kDontTranslateDuringCall));
            }
            notWritten.Append(definition->GetName());
            continue;
        }
        if (std::find(touched.begin(), touched.end(), project) == touched.end()) {
            touched.push_back(project);
            project->ClearUpdatedFieldsQueue();
        }
        project->AddFieldToUpdatedQueue(definition->GetName());
    }
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    bool16 flushed = kFalse;
    for (ITBProject* project : touched) {
        if (!manager || !InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS)) break;
        project->FlushUpdatedFieldContentQueue(kFalse, kTrue, 0x101);
        manager->ProjectChange(project, ClassID{0x535A7});
        flushed = kTrue;
        // The edit is the user's data: it is kept at once, as a paste or a markup is, and a
        // save that fails is told.
        InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
        PMString message;
        if (!highLevel || highLevel->DoSave(kEditedContentSaveFlags, message) != kSuccess || !message.IsEmpty()) {
            PMString failure("0x53500kTBFieldContentsNotSavedKey");
            failure.Translate();
            StringUtils::ReplaceStringParameters(&failure, TBUIUntranslated(project->GetProjectName()),
                                                 TBUIUntranslated(message));
            failure.SetTranslatable(kFalse);
            CAlert::ErrorAlert(failure);
        }
    }
    if (!notWritten.IsEmpty()) {
        PMString warning("0x53500kTBFieldContentsNotWrittenKey");
        warning.Translate();
        StringUtils::ReplaceStringParameters(&warning, TBUIUntranslated(notWritten));
        warning.SetTranslatable(kFalse);
        CAlert::WarningAlert(warning);
    }
    return flushed;
}

bool16 TBUIDialogs::EditFieldContent(ITBProject* project, ITBRecord* record, ITBField* field)
{
    TBProjectProductField reference(project, record, field);
    K2Vector<TBProjectProductField*> fields;
    fields.push_back(&reference);
    return EditFieldContents(fields);
}

// ---- The project package folder.

int32 TBUIDialogs::PackageProject(ITBProject* project)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBFileUtils> files;
    if (!project || !manager || !files) return 1;
    const PMString name = project->GetProjectName();
    PMString folderName("0x53500kTBDefaultFolderNameStringKey");
    folderName.Translate();
    // A "~1" inside the name stays as it is: the search resumes after each name put in.
    std::u16string& units = folderName.Units();
    const std::u16string inserted = name.Units();
    for (size_t at = units.find(u"~1"); at != std::u16string::npos; at = units.find(u"~1", at + inserted.size()))
        units.replace(at, 2, inserted);
    folderName.SetTranslatable(kFalse);

    IDFile documents = FileUtils::PMStringToSysFile(files->GetUserDocumentsFolder());
    PMString chosen;
    for (;;) {
        SDKFolderChooser chooser;
        chooser.SetTitle(PMString("0x53500kTBCreatePackageFolderStringKey"));
        chooser.SetStartFolder(documents);
        chooser.SetDefaultName(folderName);
        chooser.ShowDialog();
        if (!chooser.IsChosen()) return 1;
        chosen = chooser.GetPath();
        std::error_code error;
        if (!std::filesystem::exists(chooser.GetIDFile().GetPath(), error)) break;
        CAlert::ErrorAlert(PMString("0x53500kTBPackageFolderAlreadyExistsStringKey"));
    }
    bool16 images = kTrue;
    if (manager->Package_AnythingInImagesFolder(name) &&
        CAlert::ModalAlert(PMString("0x53500kTBIncludeImagesInPackageStringKey"), PMString("Yes"), PMString("No"),
                           PMString(), 1, 1) == 2)
        images = kFalse;
    return manager->Package(name, chosen, images);
}

// ---- The panel table the model's selection commands use.

ITBTableController* TBUIDialogs::QueryPanelTableController()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUILinkInfoPanelWidgetID) : nullptr;
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    IControlView* table = children ? children->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
    return table ? static_cast<ITBTableController*>(table->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
}

void TBUIDialogs::RunDialog328()
{
    IDialog* dialog = CreateDialog(kTBUIPanelPreferencesDialogResourceID);
    if (dialog && dialog->GetDialogPanel())
        DialogsRunModal(dialog);
    else
        DialogsDiscard(dialog);
}

void TBUIDialogs::ShowReplaceFieldsDialog()
{
    // The replace-fields dialog on the document selection: the search and replace dialog in its
    // selection mode, for the panel selection's view.
    ShowSearchReplaceDialog();
}

// ---- The data source to import field options from.

int32 TBUIDialogs::AskForDataSourceName(PMString& name)
{
    IDialog* dialog = CreateDialog(kTBUIImportFieldOptionsDialogRsrcID);
    InterfacePtr<IStringData> text(dialog ? dialog->GetDialogPanel() : nullptr, IID_ISTRINGDATA);
    if (!text) {
        DialogsDiscard(dialog);
        return 1;
    }
    text->Set(name);
    DialogsRunModal(dialog);
    // Cancel, or an empty list, leaves the text empty: nothing was chosen.
    if (text->Get().IsEmpty()) return 2;
    name = text->Get();
    name.SetTranslatable(kFalse);
    return 0;
}

