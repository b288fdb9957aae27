/*
 * Runs the filter dialog modally and exchanges data with it through interfaces on the dialog's own
 * panel. FilterDialogPrepare puts the working copy, the mode, the panel widget and a cleared
 * confirmation flag there before the dialog opens; the controller and the observer work on that
 * data while it is up. Once WaitForDialog returns, the flag is read first and the copy is fetched
 * from the same panel only if it is set.
 */
#include "TBUIFilterDialog.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBPanelUtils.h"
#include "ITBVersionData.h"
#include "TBUIFilterDialogRows.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"

namespace {

// A new modal filter dialog (borrowed: the dialog manager keeps it), or nil.
IDialog* FilterDialogCreate()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!dialogs) return nullptr;
    return dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIFilterDialogResourceID),
                                    IDialog::kMovableModal);
}

// Fills the dialog's data; false when the dialog lacks one of them.
bool FilterDialogPrepare(IDialog* dialog, IPMUnknown* panelWidget, const ITBDSVFilter* source, bool16 ownFilter,
                         int32 mode)
{
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IPointerData> widget(panel, IID_IPOINTERDATA);
    InterfacePtr<ITBDSVFilter> copy(panel, IID_ITBDSVFILTER);
    InterfacePtr<IBoolData> own(panel, IID_IBOOLDATA);
    InterfacePtr<IIntData> confirmed(panel, IID_IINTDATA);
    InterfacePtr<IStringData> modeData(panel, IID_ISTRINGDATA);
    // All are checked before the first write, so a dialog that lacks one is closed by the caller
    // without having been half filled.
    if (!widget || !copy || !own || !confirmed || !modeData || !source) return false;
    // Kept as an untyped pointer that GetFilterDialogPanel casts back to IPMUnknown, so exactly
    // that pointer type has to go in.
    widget->Set(panelWidget);
    copy->Clone(source);
    own->Set(ownFilter);
    confirmed->Set(0);
    modeData->Set(TBUIFilterDialogRows::ModeString(mode));
    return true;
}

bool FilterDialogConfirmed(IDialog* dialog)
{
    InterfacePtr<IIntData> confirmed(dialog->GetDialogPanel(), IID_IINTDATA);
    return confirmed && confirmed->Get() != 0;
}

}  // namespace

int32 TBUIFilterDialog::Open(IPMUnknown* panelWidget, ITBDSVFilter* filter, int32 mode)
{
    InterfacePtr<ITBPanelUtils> utils(panelWidget, IID_ITBPANELUTILS);
    const UIDRef view = utils ? utils->GetDSVUIDRef() : UIDRef();
    InterfacePtr<ITBDSVFilter> current(view.GetDataBase() ? InterfacePtr<ITBDSVFilter>(view, IID_ITBDSVFILTER)
                                                          : InterfacePtr<ITBDSVFilter>());
    // Needed even when `filter` is given: the command at the end applies the copy to the view's
    // current filter.
    if (!current) return 1;
    IDialog* dialog = FilterDialogCreate();
    // A nil `filter` means the view's own filter; a given one is treated as a saved subset, with
    // its name in the title, a delete button, and storage in the subset list on OK.
    if (!dialog || !FilterDialogPrepare(dialog, panelWidget, filter ? filter : current.get(), filter == nullptr, mode)) {
        if (dialog) dialog->Close();
        return 1;
    }
    dialog->Open();
    dialog->WaitForDialog();
    // Deleting the subset from inside the dialog also ends here, since that closes the dialog with
    // the flag still 0.
    if (!FilterDialogConfirmed(dialog)) return 0;
    InterfacePtr<ITBDSVFilter> copy(dialog->GetDialogPanel(), IID_ITBDSVFILTER);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> apply(commands ? commands->QueryTBDSVApplyFilterCmd(current, copy, 1) : nullptr);
    if (!apply) return 1;
    return commands->ProcessCommand(apply, kTrue, nullptr) == kSuccess ? 0 : 1;
}

ITBDSVFilter* TBUIFilterDialog::EditFilterInDialog(IPMUnknown* panelWidget, ITBDSVFilter* filter, int32 mode)
{
    if (!filter) return nullptr;
    IDialog* dialog = FilterDialogCreate();
    // kTrue starts the dialog without the subset features: no name in the title, no delete button,
    // nothing stored in the subset list on OK.
    if (!dialog || !FilterDialogPrepare(dialog, panelWidget, filter, kTrue, mode)) {
        if (dialog) dialog->Close();
        return nullptr;
    }
    dialog->Open();
    dialog->WaitForDialog();
    if (!FilterDialogConfirmed(dialog)) return nullptr;
    // forget() passes the reference on to the caller; without it the smart pointer would release
    // it on return.
    return InterfacePtr<ITBDSVFilter>(dialog->GetDialogPanel(), IID_ITBDSVFILTER).forget();
}

void TBUIFilterDialog::EditVersionFilterInDialog(IPMUnknown* panelWidget, ITBVersionData* versionData, int32 mode)
{
    if (!versionData) return;
    InterfacePtr<ITBDSVFilter> edited(EditFilterInDialog(panelWidget, versionData->GetDSVFilter(), mode));
    if (edited) versionData->Process_UpdateDSVFilter(edited);
}
