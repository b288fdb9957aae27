#include "TBUIDialogs.h"

#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIFieldFormatDlgData.h"
#include "TBUIID.h"
#include "TBUIScriptDialog.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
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
    if (!CAlert::GetShowAlerts()) return 2;
    const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBAskCreateMissingRecordsKey"), PMString("Yes"),
                                            PMString("No"), PMString("Cancel"), 1, 3);
    return answer == 1 ? 1 : answer == 2 ? 3 : 2;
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

ErrorCode TBUIDialogs::ShowViewDialog(const UIDRef&, int32)
{
    DialogsNotAvailable("ShowViewDialog");
    return kFailure;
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

int32 TBUIDialogs::ShowAdvancedFilterOptionsDialog(ITBDSVAdvancedFilterOptions*)
{
    DialogsNotAvailable("ShowAdvancedFilterOptionsDialog");
    return 1;
}

int32 TBUIDialogs::ShowRecordPanelProjectDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowRecordPanelProjectDialog");
    return 1;
}

int32 TBUIDialogs::ShowDeletePresetDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowDeletePresetDialog");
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

bool16 TBUIDialogs::AskForName(const PMString&, PMString&, const PMString&, bool16&)
{
    DialogsNotAvailable("AskForName");
    return kFalse;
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

int32 TBUIDialogs::ShowBookPagePositionDialog(IBook*, const K2Vector<int32>&, const UIDRef&)
{
    DialogsNotAvailable("ShowBookPagePositionDialog");
    return 0;
}

bool16 TBUIDialogs::AskForNameFromList(const K2Vector<PMString>&, PMString&, const PMString&, bool16&)
{
    DialogsNotAvailable("AskForNameFromList");
    return kFalse;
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

bool16 TBUIDialogs::EditDelimiters(PMString&, PMString&)
{
    DialogsNotAvailable("EditDelimiters");
    return kFalse;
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

int32 TBUIDialogs::ShowTaggedDocumentDialog(const UIDRef&)
{
    DialogsNotAvailable("ShowTaggedDocumentDialog");
    return 1;
}
