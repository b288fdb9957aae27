#include "TBUIDialogs.h"

#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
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
#include "TBUIScriptDialog.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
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
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IDialogCreator.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIDialogs, kTBUIDialogsImpl)

namespace {

// Made by other parts of the plug-in and opened here by their resources: the cleansing
// preview and the cleansing options list.
constexpr RsrcID kDialogsCleansingPreviewRsrcID{494};
constexpr RsrcID kDialogsCleansingOptionsRsrcID{498};

// What an operation the service does not offer yet shows.
void DialogsNotAvailable(const char* operation)
{
    CAlert::ErrorAlert(PMString(std::string("ITBUIDialogs::") + operation + " is not available yet",
                                PMString::kDontTranslateDuringCall));
}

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

int32 TBUIDialogs::ShowScriptDialog(IGenericDlgData* data)
{
    return TBUIScriptDialog::Show(data) ? 1 : 0;
}

int32 TBUIDialogs::UpdateScriptDialog(IGenericDlgData* data)
{
    TBUIScriptDialog* shown = TBUIScriptDialog::Of(data);
    if (!shown) return 0;
    shown->ApplyChanges(*data);
    return 1;
}

int32 TBUIDialogs::CloseScriptDialog(IGenericDlgData* data, int32 close)
{
    TBUIScriptDialog* shown = close > 0 ? TBUIScriptDialog::Of(data) : nullptr;
    if (!shown) return 0;
    shown->CloseCancelled();
    return 1;
}

int32 TBUIDialogs::GetScriptDialogValues(IGenericDlgData* data)
{
    TBUIScriptDialog* shown = TBUIScriptDialog::Of(data);
    if (!shown) return 0;
    shown->ReadValues();
    data->CopyFrom(shown->Live());
    return 1;
}

int32 TBUIDialogs::GetScriptDialogDrawIds(IGenericDlgData* data, std::vector<std::string>& ids)
{
    TBUIScriptDialog* shown = TBUIScriptDialog::Of(data);
    if (!shown) return 0;
    ids = shown->RowIDs();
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
    IDialog* dialog = target ? CreateDialog(kTBUIInformationDialogResourceID) : nullptr;
    InterfacePtr<IPointerData> shown(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPOINTERDATA);
    if (!shown) {
        DialogsDiscard(dialog);
        return 0;
    }
    shown->Set(target.get());
    dialog->Open();
    dialog->WaitForDialog();
    return 1;
}

int32 TBUIDialogs::PackageProject(ITBProject*)
{
    DialogsNotAvailable("PackageProject");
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
    return DialogsCopyBackPair(texts->Get(), cleansing, sample) ? 1 : 0;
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

int32 TBUIDialogs::ShowRecordPanelProjectDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowRecordPanelProjectDialog");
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

void TBUIDialogs::ShowSelectedProjectDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowSelectedProjectDialog");
}

void TBUIDialogs::ShowTextTagsDialog(ITBProject*)
{
    DialogsNotAvailable("ShowTextTagsDialog");
}

void TBUIDialogs::ShowCreateMergedDocumentDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowCreateMergedDocumentDialog");
}

void TBUIDialogs::ShowBookSearchReplaceDialog(IBook*, const UIDRef&, const K2Vector<int32>&)
{
    DialogsNotAvailable("ShowBookSearchReplaceDialog");
}

void TBUIDialogs::ShowBookPageNumberDialog(IBook*, const K2Vector<int32>&, const UIDRef&)
{
    DialogsNotAvailable("ShowBookPageNumberDialog");
}

int32 TBUIDialogs::ShowPanelViewDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowPanelViewDialog");
    return 1;
}

void TBUIDialogs::ShowSearchReplaceDialog()
{
    DialogsNotAvailable("ShowSearchReplaceDialog");
}

void TBUIDialogs::ShowDialogForSelectedProject(ITBProject*)
{
    DialogsNotAvailable("ShowDialogForSelectedProject");
}

int32 TBUIDialogs::ShowPanelMenuDialog()
{
    DialogsNotAvailable("ShowPanelMenuDialog");
    return 1;
}

int32 TBUIDialogs::ShowDialogForPanelProject(ITBProject*)
{
    DialogsNotAvailable("ShowDialogForPanelProject");
    return 0;
}

int32 TBUIDialogs::ShowRuleSetDialog(const PMString&, int32)
{
    DialogsNotAvailable("ShowRuleSetDialog");
    return 0;
}

int32 TBUIDialogs::ShowFormattingRulesDialog()
{
    DialogsNotAvailable("ShowFormattingRulesDialog");
    return 0;
}

int32 TBUIDialogs::EditTableXSL(IControlView*)
{
    DialogsNotAvailable("EditTableXSL");
    return 0;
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

bool16 TBUIDialogs::ShowVersionsDialog()
{
    DialogsNotAvailable("ShowVersionsDialog");
    return kFalse;
}

bool16 TBUIDialogs::ShowVersionsListDialog(const K2Vector<PMString>&)
{
    DialogsNotAvailable("ShowVersionsListDialog");
    return kFalse;
}

bool16 TBUIDialogs::EditVersionsText(PMString&)
{
    DialogsNotAvailable("EditVersionsText");
    return kFalse;
}

bool16 TBUIDialogs::EditStringList(K2Vector<PMString>&)
{
    DialogsNotAvailable("EditStringList");
    return kFalse;
}

int32 TBUIDialogs::ShowExternalDataDialog(const UIDRef&, bool16)
{
    DialogsNotAvailable("ShowExternalDataDialog");
    return 0;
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
    InterfacePtr<IIntListData> contents(panel, IID_IINTLISTDATA);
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

int32 TBUIDialogs::AskForDataSourceName(PMString&)
{
    DialogsNotAvailable("AskForDataSourceName");
    return 0;
}

int32 TBUIDialogs::EditFormattingRule(const UIDRef&, const PMString&)
{
    DialogsNotAvailable("EditFormattingRule");
    return 0;
}

bool16 TBUIDialogs::EditFieldContents(const K2Vector<TBProjectProductField*>&)
{
    DialogsNotAvailable("EditFieldContents");
    return kFalse;
}

bool16 TBUIDialogs::EditFieldContent(ITBProject*, ITBRecord*, ITBField*)
{
    DialogsNotAvailable("EditFieldContent");
    return kFalse;
}

ITBUITableController* TBUIDialogs::QueryPanelTableController()
{
    DialogsNotAvailable("QueryPanelTableController");
    return nullptr;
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

bool16 TBUIDialogs::EditXSLText(const PMString&, PMString&)
{
    DialogsNotAvailable("EditXSLText");
    return kFalse;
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

bool16 TBUIDialogs::ShowLuaTableDialog(void*)
{
    DialogsNotAvailable("ShowLuaTableDialog");
    return kFalse;
}

bool16 TBUIDialogs::EditIntegerOption(uint32&)
{
    DialogsNotAvailable("EditIntegerOption");
    return kFalse;
}
