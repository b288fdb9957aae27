/*
 * Opens the settings and selection dialogs the menu asks for, on a project or view found at the
 * moment of the request. Dialogs made here from a resource pass through DialogActionsOpenable, get
 * their target, where they take one, through the panel's UID data and only then open; the others
 * are left to ITBUIDialogs. Perform answers true for an ID it knows even when no dialog came up,
 * so the result says whose action it was, not whether it worked.
 */
#include "TBUIDialogActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "user/CAlert.h"

namespace {

constexpr int32 kDialogActionsViewDialog = kTBUIPanelViewSettingsDialogRsrcID.Get();
constexpr int32 kDialogActionsSelectionDialog = kTBUISelectionViewDialogRsrcID.Get();
constexpr int32 kDialogActionsPluginDialog = kTBUIWorkspaceOverviewDialogRsrcID.Get();
constexpr int32 kDialogActionsProjectDialog = kTBUIPanelProjectSettingsDialogRsrcID.Get();

// The dialog of `resource` when its panel has a controller (and the UID data, when `needsData`);
// otherwise nil, with a dialog that was made let go unopened.
IDialog* DialogActionsOpenable(int32 resource, bool needsData, IControlView*& panel)
{
    IDialog* dialog = TBUIActionComponent::CreatePluginDialog(resource);
    panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IDialogController> controller(panel, IID_IDIALOGCONTROLLER);
    InterfacePtr<IUIDData> data(panel, IID_IUIDDATA);
    // The controller is needed in all cases, the UID data only on request: with needsData false, a
    // panel without UID data still passes. On failure panel is reset too, so the caller holds no
    // pointer into a closed dialog.
    if (controller && (!needsData || data)) return dialog;
    if (dialog) dialog->Close();
    panel = nullptr;
    return nullptr;
}

// Opens `resource` handed `target`; unless `modal`, the handler goes on while the dialog stays open.
void DialogActionsOpenOn(int32 resource, const UIDRef& target, bool modal = false)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogActionsOpenable(resource, true, panel);
    if (!dialog) return;
    // The interface is used unchecked because DialogActionsOpenable was called with needsData true
    // and gives no dialog without it. The target goes in before Open, so the dialog has it from
    // the start.
    InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Set(target);
    dialog->Open();
    if (modal) dialog->WaitForDialog();
}

void DialogActionsSelectedProjectDialog(TBUIActionComponent& component)
{
    Utils<ITBDSVUtilities> views;
    Utils<ITBUIDialogs> dialogs;
    UIDRef project, view;
    // The panel selection comes first; the record panel's project is asked for only when no
    // project and view are selected. The alert is for the case that neither gives a project.
    if (views && views->GetSelectedProjectAndDSV(project, view)) {
        if (dialogs) dialogs->ShowSelectedProjectDialog(project);
        return;
    }
    if (InterfacePtr<ITBProject> shown(component.QueryRecordPanelProject()); shown) {
        if (dialogs) dialogs->ShowSelectedProjectDialog(::GetUIDRef(shown.get()));
        return;
    }
    CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
}

void DialogActionsSelectionViewDialog()
{
    const PMString makeASelection("0x53500kTBMakeASelectionTextKey");
    Utils<ITBDSVUtilities> views;
    UIDRef project, view;
    if (!views || !views->GetSelectedProjectAndDSV(project, view)) {
        CAlert::InformationAlert(makeASelection);
        return;
    }
    // A selected view without this interface gets the same message as no selection at all; utils
    // lives only for the test.
    if (InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS); !utils) {
        CAlert::InformationAlert(makeASelection);
        return;
    }
    DialogActionsOpenOn(kDialogActionsSelectionDialog, view);
}

void DialogActionsProjectDialog(const TBUIActionComponent& component)
{
    IControlView* panel = nullptr;
    IDialog* dialog = DialogActionsOpenable(kDialogActionsProjectDialog, true, panel);
    if (!dialog) return;
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProject> project(utils, IID_ITBPROJECT);
    // The dialog already exists when the project is looked up, so it must be closed on this way
    // out or it would stay behind unopened.
    if (!project) {
        dialog->Close();
        return;
    }
    InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Set(::GetUIDRef(project.get()));
    dialog->Open();
    dialog->WaitForDialog();
}

}  // namespace

bool TBUIDialogActions::Perform(TBUIActionComponent& component, ActionID action)
{
    switch (action.Get()) {
        case 0x8ccf6:
            DialogActionsSelectedProjectDialog(component);
            return true;
        case 0x8cce6:
            DialogActionsSelectionViewDialog();
            return true;
        case 0x8ccf7:
            DialogActionsOpenOn(kDialogActionsViewDialog, component.GetCurrentPanelDSVUIDRef(), true);
            return true;
        case 0x8ccfe: {
            IControlView* panel = nullptr;
            // needsData is false because this dialog is given no target.
            if (IDialog* dialog = DialogActionsOpenable(kDialogActionsPluginDialog, false, panel); dialog)
                dialog->Open();
            return true;
        }
        case 0x146ca1:
            if (InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils()); utils) {
                if (Utils<ITBUIDialogs> dialogs; dialogs) dialogs->ShowPanelViewDialog(::GetUIDRef(utils.get()));
            }
            return true;
        case 0x146ca4:
            DialogActionsProjectDialog(component);
            return true;
        case 0x146c8e: {
            InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
            InterfacePtr<ITBProject> project(projectUtils, IID_ITBPROJECT);
            if (Utils<ITBUIDialogs> dialogs; dialogs && project) dialogs->ShowDialogForPanelProject(project.get());
            return true;
        }
        default:
            return false;
    }
}
