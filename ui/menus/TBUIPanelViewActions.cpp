#include "TBUIPanelViewActions.h"

#include "TBUIActionComponent.h"
#include "TBUIFilterDialog.h"

#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBDataProvider.h"
#include "ITBProject.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogUtils.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"

namespace {

// The panel's quick search box, and the alert the first lock shows until the user stops it.
constexpr WidgetID kPanelViewActionsQuickSearchID{0xe54b2};
constexpr int32 kPanelViewActionsLockAlertID = 0x8cc02;

// The registered panel that holds the request's widget, or is it: the nearest of the widget
// and its parents that the panel manager knows by its widget ID (borrowed), or nil.
IControlView* PanelViewActionsFindPanel(const TBUIActionComponent& component)
{
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    if (!manager) return nullptr;
    InterfacePtr<IControlView> widget(component.GetInvokingWidget(), IID_ICONTROLVIEW);
    IControlView* at = widget.get();
    while (at) {
        if (manager->DoesPanelExist(at->GetWidgetID()) && manager->GetPanelFromWidgetID(at->GetWidgetID()) == at)
            return at;
        InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> above(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW))
                                                : nullptr);
        at = above.get();
    }
    return nullptr;
}

}  // namespace

bool TBUIPanelViewActions::Perform(TBUIActionComponent& component, ActionID action)
{
    const uint32 id = action.Get();
    Utils<ITBUIDialogs> dialogs;
    switch (id) {
        case 0x8cc51:
            if (InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils()); utils)
                utils->RemoveSelection(1);
            return true;
        case 0x8cc46:
            ToggleLock(component);
            return true;
        case 0x8cc34:
            if (InterfacePtr<ITBDSV> view(component.GetCurrentPanelDSVUIDRef(), IID_ITBDSV); view) view->Empty();
            return true;
        case 0x8cc55:
            if (InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils()); utils) utils->Ungroup();
            return true;
        case 0x8cc09:
            ShowAll(component);
            return true;
        case 0x8cc05:
            ClosePanel(component);
            return true;
        case 0x146cfd: {
            // Only looks its targets up: the entry has no effect of its own.
            InterfacePtr<ITBDataProvider> provider(component.QueryCurrentPanelDataProvider());
            return true;
        }
        case 0x8cc08: {
            InterfacePtr<ITBUIPanelMenuUtils> menus(&component, IID_ITBUIPANELMENUUTILS);
            InterfacePtr<IControlView> panel(menus && component.GetInvokingWidget()
                                                 ? menus->QueryPanelWidget(component.GetInvokingWidget())
                                                 : nullptr);
            if (panel) TBUIFilterDialog::Open(panel.get(), nullptr, 0);
            return true;
        }
        case 0x8cc31: {
            InterfacePtr<ITBDSVAdvancedFilterOptions> options(component.GetCurrentPanelDSVUIDRef(),
                                                              IID_ITBDSVADVANCEDFILTEROPTIONS);
            if (options && dialogs) dialogs->ShowAdvancedFilterOptionsDialog(options.get());
            return true;
        }
        case 0x8cc53: {
            InterfacePtr<ITBDSVGroupOptions> options(component.GetCurrentPanelDSVUIDRef(), IID_ITBDSVGROUPOPTIONS);
            if (options && dialogs) dialogs->ShowGroupingDialog(options.get());
            return true;
        }
        case 0x8ccc2: {
            InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
            InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
            if (provider && dialogs) dialogs->ShowTextTagsDialog(project.get());
            return true;
        }
        case 0x8cc02:
        case 0x8cc03:
        case 0x8ccc4:
        // The Window menu's panel options item opens the panels' preferences as well.
        case 0x146c1c:
            if (dialogs) dialogs->RunDialog328();
            return true;
        case 0x8cc04:
            OpenPluginDialog(kTBUINewDataSourcePanelDialogRsrcID.Get(), -1, UIDRef(), UIDRef());
            return true;
        case 0x8cc35:
            OpenPluginDialog(kTBUINewPanelDialogResourceID.Get(), -1, component.GetCurrentPanelDSVUIDRef(), UIDRef());
            return true;
        case 0x8cc54:
        case 0x146c09: {
            const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
            if (!front.GetDataBase()) return true;
            if (id == 0x8cc54)
                OpenPluginDialog(kTBUIPageNumberDialogRsrcID.Get(), -1, component.GetCurrentPanelDSVUIDRef(), front);
            else
                OpenPluginDialog(kTBUIPagePositionDialogRsrcID.Get(), 0, component.GetCurrentPanelDSVUIDRef(), front);
            return true;
        }
        case 0x8ccb7: {
            const UIDRef view = component.GetCurrentPanelDSVUIDRef();
            if (view.GetDataBase()) OpenPluginDialog(kTBUISearchReplaceDialogRsrcID.Get(), 0, view, UIDRef());
            return true;
        }
        case 0x8cc59:
            OpenPluginDialog(kTBUIHierarchyBrowserDialogRsrcID.Get(), -1, UIDRef(), UIDRef());
            return true;
        case 0x8cc47:
            OpenPreferences();
            return true;
        default:
            return false;
    }
}

void TBUIPanelViewActions::ToggleLock(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
    if (!utils) return;
    // Unlocking never warns; the warning is the host's to stop once the user asked it to.
    if (!utils->IsLocked())
        CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBInformWhatLockDoesKey"),
                                              kPanelViewActionsLockAlertID);
    utils->SetLock(utils->IsLocked() ? 0 : 1);
}

void TBUIPanelViewActions::ShowAll(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSV> view(component.GetCurrentPanelDSVUIDRef(), IID_ITBDSV);
    if (!view) return;
    view->ShowAll();
    InterfacePtr<ITBUIUtils> utils(PanelViewActionsFindPanel(component), IID_ITBUIUTILS);
    if (!utils) return;
    utils->SetText(kPanelViewActionsQuickSearchID, PMString(), kFalse);
    InterfacePtr<IControlView> box(utils->QueryWidget(kPanelViewActionsQuickSearchID));
    InterfacePtr<ISubject> subject(box, IID_ISUBJECT);
    if (subject) subject->Change(MessageID(0), IID_ITBUIEDITBOXCHANGE, const_cast<TBUIActionComponent*>(&component));
}

void TBUIPanelViewActions::ClosePanel(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
    // The model answers whether the view is gone: false when the user kept it, and then the
    // panel stays with it.
    const bool kept = utils && !utils->Close(1, 1);
    if (!kept) {
        // Closing the view may have taken its panel with it already.
        Utils<ITBUIPanelUtilities> panels;
        if (IControlView* panel = PanelViewActionsFindPanel(component); panel && panels)
            panels->ClosePanelByWidgetID(panel->GetWidgetID());
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool TBUIPanelViewActions::OpenPluginDialog(int32 resource, int32 mode, const UIDRef& view, const UIDRef& document)
{
    IDialog* dialog = TBUIActionComponent::CreatePluginDialog(resource);
    if (!dialog) return false;
    IControlView* panel = dialog->GetDialogPanel();
    // The search and replace dialog reads its mode (0 document, 1 book, 2 view) from its
    // boolean data, as the dialog service hands it; the others from their integer data.
    const bool modeIsFlag = resource == kTBUISearchReplaceDialogRsrcID.Get();
    InterfacePtr<IIntData> modeData(modeIsFlag ? nullptr : panel, IID_IINTDATA);
    InterfacePtr<IBoolData> modeFlag(modeIsFlag ? panel : nullptr, IID_IBOOLDATA);
    InterfacePtr<IUIDData> viewData(panel, IID_IUIDDATA);
    InterfacePtr<IUIDData> documentData(panel, IID_ITBUITARGETUIDDATA);
    if ((mode >= 0 && !modeData && !modeFlag) || (view.GetDataBase() && !viewData) ||
        (document.GetDataBase() && !documentData)) {
        dialog->Close();
        return false;
    }
    if (mode >= 0 && modeFlag) modeFlag->Set(static_cast<int16>(mode));
    else if (mode >= 0) modeData->Set(mode);
    if (view.GetDataBase()) viewData->Set(view);
    if (document.GetDataBase()) documentData->Set(document);
    // Modal: opening it is running it until it closes.
    dialog->Open();
    dialog->WaitForDialog();
    return true;
}

void TBUIPanelViewActions::OpenPreferences()
{
    if (Utils<IDialogUtils> dialogs; dialogs) dialogs->ShowPreferencesDialog(kTBUIPreferencePanelWidgetID);
}
