#include "TBUIDialogs.h"

#include "TBUIID.h"
#include "TBUIScriptDialog.h"
#include "ITBDSV.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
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

ErrorCode TBUIDialogs::ShowFieldOptionsDialog(ITBProject*, ITBFieldDefinitionList*, ITBFieldDefinition*,
                                              const K2Vector<ITBFieldDefinition*>&, int32, int32)
{
    CAlert::ErrorAlert(PMString("ITBUIDialogs::ShowFieldOptionsDialog is not available yet",
                                PMString::kDontTranslateDuringCall));
    return kFailure;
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
