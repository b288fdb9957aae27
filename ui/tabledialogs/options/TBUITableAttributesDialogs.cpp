/*
 * Carries what the table options dialogs have in common. Open creates a dialog, stores the asking
 * panel's view reference on the dialog's panel and blocks until the dialog is dismissed; the
 * controllers read that reference back to reach the project. The radio and field name helpers move
 * values between widgets and the controllers. Step holds one command sequence open for its
 * lifetime, and its failure flag decides whether the sequence is kept or aborted.
 */
#include "TBUITableAttributesDialogs.h"

#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBTableAttrSuite.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "user/CAlert.h"

void TBUITableAttributesDialogs::Open(int32 resource, IPMUnknown* menuUtils, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!dialogs) return;
    IDialog* dialog = dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(resource)),
                                               IDialog::kMovableModal);
    if (!dialog) return;
    InterfacePtr<IUIDData> data(dialog->GetDialogPanel(), IID_IUIDDATA);
    InterfacePtr<ITBUIPanelMenuUtils> panels(menuUtils, IID_ITBUIPANELMENUUTILS);
    // Without both interfaces the dialog could not be told its panel's view, so it is closed
    // before it is shown.
    if (!data || !panels) {
        dialog->Close();
        return;
    }
    // Must come before Open, since the controllers read this reference while filling their fields.
    data->Set(panels->GetPanelDSVRef(widget));
    dialog->Open();
    dialog->WaitForDialog();
}

ITBTableAttrSuite* TBUITableAttributesDialogs::QuerySuite()
{
    // The caller owns the returned reference and holds it in an InterfacePtr.
    Utils<ISelectionUtils> selection;
    return selection ? selection->QueryActiveSuite<ITBTableAttrSuite>() : nullptr;
}

void TBUITableAttributesDialogs::ShowRadioValue(ITBUIUtils* utils, std::initializer_list<uint32> group, int32 value)
{
    int32 position = 0;
    for (const uint32 button : group) {
        // States are 0 unselected, 1 mixed and 2 selected. For three buttons, value 1 gives 0, 2,
        // 0, value -1 gives 1, 1, 1 and value 3 gives 0, 0, 0.
        const int32 state = value < 0 ? 1 : (position == value ? 2 : 0);
        utils->SetCheckState(WidgetID(button), state, kFalse);
        ++position;
    }
}

int32 TBUITableAttributesDialogs::SelectedRadio(const ITBUIUtils* utils, std::initializer_list<uint32> group)
{
    int32 position = 0;
    for (const uint32 button : group) {
        if (utils->GetCheckState(WidgetID(button)) == 2) return position;
        ++position;
    }
    return -1;
}

bool16 TBUITableAttributesDialogs::AddFieldNames(ITBUIUtils* utils, uint32 list, ITBProject* project)
{
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return kFalse;
    K2Vector<PMString> names;
    PMString error;
    // An error does not end the call: whatever names were gathered are still added and kTrue is
    // returned.
    if (highLevel->GetDistinctFieldNameList(names, kTrue, error) != 0 && !error.IsEmpty()) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
    }
    // Field names are data and must not be looked up as string keys.
    for (PMString& name : names) name.SetTranslatable(kFalse);
    utils->AddStrings(WidgetID(list), names, kFalse);
    return kTrue;
}

TBUITableAttributesDialogs::Step::Step(const char* nameKey) : fSequence(CmdUtils::BeginAbortableCmdSeq())
{
    if (fSequence) fSequence->SetName(PMString(nameKey));
}

TBUITableAttributesDialogs::Step::~Step()
{
    // Runs on every way out of the scope that holds the step, early returns included.
    if (fFailed)
        CmdUtils::AbortCommandSequence(fSequence);
    else
        CmdUtils::EndCommandSequence(fSequence);
}

bool16 TBUITableAttributesDialogs::Step::Check(ErrorCode result)
{
    // The flag is never reset: after one failure, a later kSuccess still returns kFalse.
    if (result != kSuccess) fFailed = true;
    return Ok();
}
