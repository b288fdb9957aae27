#include "TBUIExternalDataEditDialog.h"

#include "ITBProjectManager.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataEditDialog, kTBUIExternalDataEditDialogImpl)

namespace {

using EditDialogSources = TBUIExternalDataDialogData::ExternalDataSourceList;

PMString EditDialogWithoutFirstDot(PMString text)
{
    const int32 dot = text.IndexOfString(PMString("."));
    if (dot >= 0) text.Remove(dot, 1);
    return text;
}

void EditDialogAlert(const char* key, const PMString& value = PMString())
{
    PMString text(key);
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, value);
    CAlert::ErrorAlert(text);
}

}  // namespace

PMString TBUIExternalDataEditDialog::DefaultPrefix(const PMString& name)
{
    const int32 dot = name.LastIndexOfString(PMString("."));
    PMString prefix = dot >= 0 ? name.Substring(0, dot) : name;
    prefix.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return TBUIUntranslated(prefix);
}

void TBUIExternalDataEditDialog::UpdateDefaultPrefix(ITBUIUtils* utils, const WidgetID& box)
{
    const PMString selected = utils->GetSelectedString(kTBUIExternalDataSourceWidgetID);
    const PMString text = utils->GetText(box);
    if (text.IsEmpty() || (fPreviousDataSourceName != selected && text == DefaultPrefix(fPreviousDataSourceName)))
        utils->SetText(box, DefaultPrefix(selected), kFalse);
}

void TBUIExternalDataEditDialog::DataSourceChanged(ITBUIUtils* utils)
{
    UpdateDefaultPrefix(utils, kTBUIExternalDataKeyPrefixWidgetID);
    UpdateDefaultPrefix(utils, kTBUIExternalDataFieldPrefixWidgetID);
    fPreviousDataSourceName = utils->GetSelectedString(kTBUIExternalDataSourceWidgetID);
}

void TBUIExternalDataEditDialog::RemoveDots(ITBUIUtils* utils, const WidgetID& box)
{
    PMString text = utils->GetText(box);
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    for (int32 dot = text.IndexOfString(PMString(".")); dot >= 0; dot = text.IndexOfString(PMString(".")))
        text.Remove(dot, 1);
    // Set without notification: the box's own report must not come back here.
    if (text != utils->GetText(box)) utils->SetText(box, TBUIUntranslated(text), kFalse);
}

void TBUIExternalDataEditDialog::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    fPreviousDataSourceName = PMString();
    if (!utils) return;
    utils->ClearList(kTBUIExternalDataSourceWidgetID);

    if (GetDialogMode() == kEditMode) {
        // A member's data source cannot change: only its own name is offered.
        const PMString name = TBUIUntranslated(GetStringValue("dataSourceName"));
        utils->AddString(kTBUIExternalDataSourceWidgetID, name, kTrue, kTrue);
        utils->SelectIndex(kTBUIExternalDataSourceWidgetID, 0, kTrue, kTrue);
        utils->EnableWidget(kTBUIExternalDataSourceWidgetID, kFalse);
        fPreviousDataSourceName = name;
        utils->SetText(kTBUIExternalDataKeyPrefixWidgetID, DefaultPrefix(GetStringValue("keyPrefix")), kFalse);
        utils->SetText(kTBUIExternalDataFieldPrefixWidgetID, DefaultPrefix(GetStringValue("fieldPrefix")), kFalse);
        utils->SetChecked(kTBUIExternalDataAutoSyncWidgetID, GetBoolValue("autoSync"), kTrue);
        return;
    }

    // Every data source of the workspace but the combined one itself and those it holds.
    K2Vector<PMString> names;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (projects) projects->ListAllProjects(names, kFalse, kTrue);
    const PMString combined = GetStringValue("dsName");
    const auto members = GetSharedValue<EditDialogSources>("allDS");
    K2Vector<PMString> offered;
    for (const PMString& name : names) {
        if (name.IsEmpty() || name == combined) continue;
        bool member = false;
        if (members)
            for (const auto& each : *members) member = member || each.fName == name;
        if (!member) offered.push_back(TBUIUntranslated(name));
    }
    utils->AddStrings(kTBUIExternalDataSourceWidgetID, offered, kTrue);
    utils->SelectIndex(kTBUIExternalDataSourceWidgetID, 0, kTrue, kTrue);
    fPreviousDataSourceName = utils->GetSelectedString(kTBUIExternalDataSourceWidgetID);
    utils->SetText(kTBUIExternalDataKeyPrefixWidgetID, PMString(), kFalse);
    utils->SetText(kTBUIExternalDataFieldPrefixWidgetID, PMString(), kFalse);
    utils->EnableWidget(kTBUIExternalDataSourceWidgetID, kTrue);
    utils->SetChecked(kTBUIExternalDataAutoSyncWidgetID, kTrue, kTrue);
    DataSourceChanged(utils);
}

void TBUIExternalDataEditDialog::AutoAttach()
{
    AttachToWidget(kTBUIExternalDataSourceWidgetID, IID_ISTRINGLISTCONTROLDATA);
    AttachToWidget(kTBUIExternalDataKeyPrefixWidgetID, IID_ITEXTCONTROLDATA);
    AttachToWidget(kTBUIExternalDataFieldPrefixWidgetID, IID_ITEXTCONTROLDATA);
}

void TBUIExternalDataEditDialog::AutoDetach()
{
    DetachFromWidget(kTBUIExternalDataSourceWidgetID, IID_ISTRINGLISTCONTROLDATA);
    DetachFromWidget(kTBUIExternalDataKeyPrefixWidgetID, IID_ITEXTCONTROLDATA);
    DetachFromWidget(kTBUIExternalDataFieldPrefixWidgetID, IID_ITEXTCONTROLDATA);
}

void TBUIExternalDataEditDialog::Update(MessageID, ISubject* subject, PMIID protocol, void*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!utils || !widget) return;
    const WidgetID id = widget->GetWidgetID();
    if (id == kTBUIExternalDataSourceWidgetID)
        DataSourceChanged(utils);
    else if ((id == kTBUIExternalDataKeyPrefixWidgetID || id == kTBUIExternalDataFieldPrefixWidgetID) &&
             protocol == IID_ITEXTCONTROLDATA)
        RemoveDots(utils, id);
}

WidgetID TBUIExternalDataEditDialog::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    const PMString selected = utils->GetSelectedString(kTBUIExternalDataSourceWidgetID);
    PMString keyPrefix = utils->GetText(kTBUIExternalDataKeyPrefixWidgetID);
    PMString fieldPrefix = utils->GetText(kTBUIExternalDataFieldPrefixWidgetID);
    // A member needs a data source: with none offered or chosen there is nothing to add.
    if (selected.IsEmpty()) {
        EditDialogAlert("0x53500kTBCombinedNoDataSourceChosenStringKey");
        return kTBUIExternalDataSourceWidgetID;
    }
    if (keyPrefix.IsEmpty()) {
        EditDialogAlert("0x53500kTBCombinedKeyPrefixCannotBeEmptyStringKey");
        UpdateDefaultPrefix(utils, kTBUIExternalDataKeyPrefixWidgetID);
        return kTBUIExternalDataKeyPrefixWidgetID;
    }
    if (fieldPrefix.IsEmpty()) {
        EditDialogAlert("0x53500kTBCombinedFieldPrefixCannotBeEmptyStringKey");
        UpdateDefaultPrefix(utils, kTBUIExternalDataFieldPrefixWidgetID);
        return kTBUIExternalDataFieldPrefixWidgetID;
    }
    const PMString typedKey = TBUIUntranslated(keyPrefix);
    const PMString typedField = TBUIUntranslated(fieldPrefix);
    keyPrefix.Append(".");
    fieldPrefix.Append(".");
    if (const auto members = GetSharedValue<EditDialogSources>("allDS")) {
        for (const auto& each : *members) {
            if (GetDialogMode() == kEditMode && each.fName.IsEqual(selected, false)) continue;
            if (each.fFieldPrefix.IsEqual(fieldPrefix, false)) {
                EditDialogAlert("0x53500kTBPrefixAlreadyExistsErrorStringKey", typedField);
                return kTBUIExternalDataFieldPrefixWidgetID;
            }
            if (each.fKeyPrefix.IsEqual(keyPrefix, false)) {
                EditDialogAlert("0x53500kTBPrefixAlreadyExistsErrorStringKey", typedKey);
                return kTBUIExternalDataKeyPrefixWidgetID;
            }
        }
    }
    return kInvalidWidgetID;
}

void TBUIExternalDataEditDialog::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    SetStringValue("dataSourceName", utils->GetSelectedString(kTBUIExternalDataSourceWidgetID));
    SetStringValue("fieldPrefix", EditDialogWithoutFirstDot(utils->GetText(kTBUIExternalDataFieldPrefixWidgetID)));
    SetStringValue("keyPrefix", EditDialogWithoutFirstDot(utils->GetText(kTBUIExternalDataKeyPrefixWidgetID)));
    SetBoolValue("autoSync", utils->IsChecked(kTBUIExternalDataAutoSyncWidgetID));
}
