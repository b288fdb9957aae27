#include "TBUIDialogs.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBDSVGroupOptions.h"
#include "TBUIID.h"
#include "TBUIScriptDialog.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "ui/IDialogCreator.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/UIIDs.h"
#include "ITBDSV.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIDialogs, kTBUIDialogsImpl)

bool16 TBUIDialogs::EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType,
                                                                  kTBUIPreferenceValueEditorRsrcID),
                                                         IDialog::kMovableModal)
                              : nullptr;
    if (!dialog) return kFalse;
    IControlView* panel = dialog->GetDialogPanel();
    InterfacePtr<IIntData> valueType(panel, IID_IINTDATA);
    InterfacePtr<IStringData> choiceList(panel, IID_ISTRINGDATA);
    InterfacePtr<IStringListData> entry(panel, IID_ISTRINGLISTDATA);
    if (!valueType || !choiceList || !entry) return kFalse;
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
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType,
                                                                  kTBUIDefaultDataProviderPrefsRsrcID),
                                                         IDialog::kMovableModal)
                              : nullptr;
    if (!dialog) return kFalse;
    dialog->Open();
    dialog->WaitForDialog();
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
    CAlert::ErrorAlert(
        PMString("ITBUIDialogs::ShowViewDialog is not available yet", PMString::kDontTranslateDuringCall));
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
    for (;;) {
        InterfacePtr<IK2ServiceProvider> provider(
            ServiceRegistry::Get().QueryServiceProviderByClassID(kSelectableDialogService, kTBUIFieldFormatDlgBoss));
        InterfacePtr<IDialogCreator> creator(provider, IID_IDIALOGCREATOR);
        IDialog* dialog = creator ? creator->CreateDialog() : nullptr;
        IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
        if (panel && panel->GetWidgetID() != kTBUIFieldOptionsDialogWidgetID) panel = nullptr;
        InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
        InterfacePtr<ITBUIFieldFormatDlgData> data(panel, IID_ITBUIFIELDFORMATDLGDATA);
        InterfacePtr<IIntData> result(panel, IID_IINTDATA);
        ITBFieldDefinition* scratch = data ? data->GetFieldDefinition() : nullptr;
        if (!switcher || !scratch || !result) {
            if (dialog) dialog->Close();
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
        switcher->SetDialogServiceID(kTBUIFieldOptionsTabService, kSelectableDialogGroupPanelWidgetID,
                                     kSelectableDialogSelectionListWidgetID, kSelectableDialogTitleWidgetID);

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
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return kFailure;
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
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = target && dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType,
                                                                            kTBUIInformationDialogResourceID),
                                                                   IDialog::kMovableModal)
                                        : nullptr;
    if (!dialog) return 0;
    InterfacePtr<IPointerData> shown(dialog->GetDialogPanel(), IID_IPOINTERDATA);
    if (!shown) return 0;
    shown->Set(target.get());
    dialog->Open();
    dialog->WaitForDialog();
    return 1;
}

int32 TBUIDialogs::PackageProject(ITBProject*)
{
    CAlert::ErrorAlert(
        PMString("ITBUIDialogs::PackageProject is not available yet", PMString::kDontTranslateDuringCall));
    return 1;
}

int32 TBUIDialogs::EditCleansingOptions(PMString&, PMString&)
{
    CAlert::ErrorAlert(PMString("ITBUIDialogs::EditCleansingOptions is not available yet",
                                PMString::kDontTranslateDuringCall));
    return 0;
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

namespace {

// A modal dialog of this plug-in's resource, or nil.
IDialog* NewFieldTypeDialog(RsrcID resource)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    return dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, resource),
                                              IDialog::kMovableModal)
                   : nullptr;
}

}  // namespace

bool16 TBUIDialogs::AskForAdvancedFormat(PMString& format)
{
    IDialog* dialog = NewFieldTypeDialog(kTBUINewAdvancedFormatDialogRsrcID);
    if (!dialog) return kFalse;
    InterfacePtr<IStringData> result(dialog->GetDialogPanel(), IID_ISTRINGDATA);
    if (!result) {
        dialog->Close();
        return kFalse;
    }
    result->Set(PMString());
    dialog->Open();
    dialog->WaitForDialog();
    if (result->Get().IsEmpty()) return kFalse;
    format = result->Get();
    format.SetTranslatable(kFalse);
    return kTrue;
}

int32 TBUIDialogs::ShowTabularDataDialog(IPMUnknown* item, ITBFieldDefinition* definition)
{
    IDialog* dialog = definition ? NewFieldTypeDialog(kTBUITabularDataDialogRsrcID) : nullptr;
    if (!dialog) return 0;
    IControlView* panel = dialog->GetDialogPanel();
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<IPointerData> holder(panel, IID_IPOINTERDATA);
    InterfacePtr<IUIDData> project(panel, IID_IUIDDATA);
    if (!controller || !holder || !project) {
        dialog->Close();
        return 0;
    }
    holder->Set(definition);
    project->Set(item ? ::GetUIDRef(item) : UIDRef());
    dialog->Open();
    dialog->WaitForDialog();
    // The definition is the caller's: the closed dialog keeps no pointer to it.
    holder->Set(nullptr);
    return 0;
}
