#include "TBUINamePanelDlgController.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVCache.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUINamePanelDlgController, kTBUINamePanelDlgControllerImpl)

namespace {

constexpr WidgetID kNamePanelName{0x8cc47};
constexpr WidgetID kNamePanelPopulate{0x8cc85};
constexpr WidgetID kNamePanelSelected{0x8cc86};
constexpr WidgetID kNamePanelAll{0x8cc87};
constexpr WidgetID kNamePanelNone{0x8cc88};
constexpr WidgetID kNamePanelOptions[] = {kNamePanelPopulate, kNamePanelSelected, kNamePanelAll, kNamePanelNone};

// The option of the "show at first" cluster that is chosen; populate when none is.
WidgetID NamePanelChosenOption(const ITBUIUtils* utils)
{
    for (const WidgetID& option : kNamePanelOptions)
        if (utils->IsChecked(option)) return option;
    return kNamePanelPopulate;
}

// A view made for a panel that could not be finished goes again, and its panel with it.
void NamePanelRemoveView(ITBCommands* commands, UIDRef view)
{
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
    if (remove) commands->ProcessCommand(remove);
}

}  // namespace

void TBUINamePanelDlgController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    if (!confirmed) return;
    confirmed->Set(0);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    Utils<ITBDSVUtilities> views;
    if (!utils || !views) return;
    PMString proposal("0x53500kTBDefaultNewPanelName");
    proposal.Translate();
    utils->SetUntranslatedText(kNamePanelName, TBUIUntranslated(views->GetUniqueDSVName(proposal)), kTrue);
    for (const WidgetID& option : kNamePanelOptions) utils->SetChecked(option, option == kNamePanelPopulate, kTrue);
}

WidgetID TBUINamePanelDlgController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    const PMString name = utils->GetText(kNamePanelName);
    Utils<ITBDSVUtilities> views;
    if (views && views->DoesNamedDSVExist(name)) {
        CAlert::WarningAlert(PMString("0x53500kTBPanelAlreadyExiststTextKey"));
        return kNamePanelName;
    }
    if (name.IsEmpty() || name.Contains(PMString(":"))) return kNamePanelName;
    return kInvalidWidgetID;
}

void TBUINamePanelDlgController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    if (!utils || !confirmed) return;
    const PMString name = TBUIUntranslated(utils->GetText(kNamePanelName));
    confirmed->Set(1);

    InterfacePtr<IUIDData> sourceData(this, IID_IUIDDATA);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    Utils<ITBCommands> commands;
    if (!sourceData || !workspace || !commands) return;
    const UIDRef source = sourceData->Get();
    if (!source.GetDataBase() || source.GetUID() == kInvalidUID) return;
    InterfacePtr<ITBDSVUtils> sourceUtils(source, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(sourceUtils ? sourceUtils->QueryProject() : nullptr);
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBDSVCache> sourceCache(source, IID_ITBDSVCACHE);
    InterfacePtr<ITBTableController> table(sourceUtils ? sourceUtils->QueryTableController() : nullptr);
    InterfacePtr<ITBRecordList> selected(table ? sourceUtils->QuerySelectedRecords() : nullptr);
    if (!projectUtils || !sourceCache || !selected) return;

    // The empty view the dialog fills itself: not populated as it is made.
    UIDRef view = projectUtils->NewDSV(name, kFalse, 1);
    if (!view.GetDataBase() || view.GetUID() == kInvalidUID) return;

    InterfacePtr<ICommand> copy(commands->QueryTBDSVCopyBossCmd(source, view));
    if (!copy || commands->ProcessCommand(copy) != kSuccess) {
        NamePanelRemoveView(commands.get(), view);
        return;
    }

    const WidgetID option = NamePanelChosenOption(utils);
    if (option == kNamePanelPopulate) {
        InterfacePtr<ICommand> populate(commands->QueryTBDSVPopulateCmd(view));
        if (populate) commands->ProcessCommand(populate);
    } else if (option == kNamePanelSelected) {
        InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
        InterfacePtr<ITBDSVUtils> viewUtils(view, IID_ITBDSVUTILS);
        if (cache && viewUtils) {
            viewUtils->PopulateWith(selected, 0, 0, 1, 0);
            viewUtils->Draw();
            viewUtils->Cache();
        }
    } else {
        InterfacePtr<ITBDSV> shown(view, IID_ITBDSV);
        if (shown && option == kNamePanelAll) shown->ShowAll();
        if (shown && option == kNamePanelNone) shown->Empty();
    }
}
