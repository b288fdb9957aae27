#include "TBUIDynamicFilterActionComponent.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterCreator.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIFilterDialog.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/IActionStateList.h"
#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <string>
#include <unordered_set>

REGISTER_IMPLEMENTATION(TBUIDynamicFilterActionComponent, kTBUIDynamicFilterActionComponentImpl)

namespace {

template <class T>
InterfacePtr<T> SubsetActionQuery(const UIDRef& ref, const PMIID& iid)
{
    return ref.GetDataBase() ? InterfacePtr<T>(ref, iid) : InterfacePtr<T>();
}

// The data source panel itself, for the widget the menu was shown for (one reference).
IControlView* SubsetActionQueryPanel(IPMUnknown* widget)
{
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    Utils<ITBUIPanelUtilities> panels;
    return view && panels ? panels->QueryPanelOfWidget(view.get()) : nullptr;
}

bool SubsetActionIsSubsetItem(ActionID action)
{
    return action.Get() >= kTBUIFirstSubsetAction.Get() && action.Get() <= kTBUILastSubsetAction.Get();
}

}  // namespace

void TBUIDynamicFilterActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    const UIDRef view = panelMenu ? panelMenu->GetPanelDSVRef(widget) : UIDRef();
    InterfacePtr<ITBDSVFilterList> subsets = SubsetActionQuery<ITBDSVFilterList>(view, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBDSVUtils> utils = SubsetActionQuery<ITBDSVUtils>(view, IID_ITBDSVUTILS);
    // Without a panel's view there is nothing any of them could act on.
    const bool available = subsets && utils && !utils->IsLocked();
    for (int32 i = 0; i < states->Length(); ++i) {
        const ActionID action = states->GetNthAction(i);
        bool enabled = available;
        if (action == kTBUIDeleteAllSubsetsAction) enabled = available && subsets->Length() > 0;
        states->SetNthActionState(i, enabled ? kEnabledAction : kDisabledAction);
    }
}

void TBUIDynamicFilterActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    if (action == kTBUIDeleteAllSubsetsAction) {
        PMString question("0x53500kTBConfirmDeleteSubsetKey");
        question.Translate();
        if (CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1)
            DeleteAllSubsets(widget);
    } else if (action == kTBUICreateSubsetsAction) {
        CreateSubsets(widget);
    } else if (SubsetActionIsSubsetItem(action)) {
        ApplySubset(static_cast<int32>(action.Get() - kTBUIFirstSubsetAction.Get()), widget);
    }
}

void TBUIDynamicFilterActionComponent::ApplySubset(int32 index, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    const UIDRef view = panelMenu ? panelMenu->GetPanelDSVRef(widget) : UIDRef();
    InterfacePtr<ITBDSVFilterList> subsets = SubsetActionQuery<ITBDSVFilterList>(view, IID_ITBDSVFILTERLIST);
    InterfacePtr<ITBDSVFilter> subset =
        SubsetActionQuery<ITBDSVFilter>(subsets ? subsets->GetRef(index) : UIDRef(), IID_ITBDSVFILTER);
    if (!subset) return;
    if (IsShiftKeyPressed()) {
        // The dialog stores the edited subset and applies it when the user confirms.
        InterfacePtr<IControlView> panel(SubsetActionQueryPanel(widget));
        if (panel) TBUIFilterDialog::Open(panel.get(), subset.get(), 0);
        return;
    }
    InterfacePtr<ITBDSVFilter> current = SubsetActionQuery<ITBDSVFilter>(view, IID_ITBDSVFILTER);
    Utils<ITBCommands> commands;
    if (!current || !commands) return;
    InterfacePtr<ICommand> apply(commands->QueryTBDSVApplyFilterCmd(current.get(), subset.get(), 1));
    // A subset the model cannot apply says why: the panel would otherwise go on showing the
    // records of the filter before as if it were the subset's.
    if (apply) commands->ProcessCommand(apply.get(), kTrue, nullptr);
}

void TBUIDynamicFilterActionComponent::DeleteAllSubsets(IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    const UIDRef view = panelMenu ? panelMenu->GetPanelDSVRef(widget) : UIDRef();
    InterfacePtr<ITBDSVFilterList> subsets = SubsetActionQuery<ITBDSVFilterList>(view, IID_ITBDSVFILTERLIST);
    Utils<ITBCommands> commands;
    if (!subsets || !commands) return;
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return;
    while (subsets->Length() > 0) {
        const int32 before = subsets->Length();
        InterfacePtr<ITBDSVFilter> subset(subsets->QueryNth(0));
        if (!subset) break;
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(subsets.get(), subset->GetName()));
        // The model's refusal is shown; what was deleted before it stays deleted, one step.
        if (commands->ProcessCommand(remove.get(), kTrue, nullptr) != kSuccess) break;
        // A deletion that took nothing out would come round to the same subset for ever.
        if (subsets->Length() >= before) break;
    }
    CmdUtils::EndCommandSequence(sequence);
}

bool TBUIDynamicFilterActionComponent::MayReplaceSubsets(const ITBDSVFilterCreator* creator, ITBDSVFilterList* subsets,
                                                         ITBFieldDefinitionList* definitions)
{
    std::unordered_set<std::u16string> values;
    for (const PMString& value : creator->GetValues(definitions)) values.insert(UnicodeUtils::FoldCase(value.Units()));
    PMString names;
    for (int32 i = 0; i < subsets->Length(); ++i) {
        InterfacePtr<ITBDSVFilter> subset(subsets->QueryNth(i));
        if (!subset || !values.contains(UnicodeUtils::FoldCase(subset->GetName().Units()))) continue;
        if (!names.empty()) names.Append(", ");
        names.Append("\"");
        names.Append(subset->GetName());
        names.Append("\"");
    }
    if (names.empty()) return true;
    PMString question("0x53500kTBReplaceSubsetsQuestionKey");
    question.Translate();
    StringUtils::ReplaceStringParameters(&question, TBUIUntranslated(names));
    return CAlert::ModalAlert(TBUIUntranslated(question), PMString("Yes"), PMString("No"), PMString(), 1,
                              CAlert::kQuestionIcon) == 1;
}

void TBUIDynamicFilterActionComponent::CreateSubsets(IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    if (!dialogs || !panelMenu) return;
    InterfacePtr<ITBDSVUtils> utils(panelMenu->QueryPanelDSVUtils(widget));
    InterfacePtr<ITBDSVFilterList> subsets(utils, IID_ITBDSVFILTERLIST);
    // The settings are the view's, kept with it.
    InterfacePtr<ITBDSVFilterCreator> settings(utils, IID_ITBDSVFILTERCREATOR);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!subsets || !settings || !definitions) return;
    IDialog* dialog = dialogs->CreateNewDialog(
        RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUICreateSubsetsDialogResourceID), IDialog::kMovableModal);
    if (!dialog) return;
    IControlView* panel = dialog->GetDialogPanel();
    InterfacePtr<ITBDSVFilterCreator> chosen(panel, IID_ITBDSVFILTERCREATOR);
    InterfacePtr<IUIDData> projectData(panel, IID_IUIDDATA);
    InterfacePtr<IIntData> confirmed(panel, IID_IINTDATA);
    if (!chosen || !projectData || !confirmed) {
        dialog->Close();
        return;
    }
    chosen->Clone(settings.get());
    projectData->Set(::GetUIDRef(project.get()));
    confirmed->Set(0);
    dialog->Open();
    dialog->WaitForDialog();
    if (confirmed->Get() == 0) return;
    // Asked before anything is stored: No leaves the settings and the subsets as they were.
    if (!MayReplaceSubsets(chosen.get(), subsets.get(), definitions.get())) return;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> store(commands ? commands->QueryTBSetDataFilterCreatorCmd(settings.get(), chosen.get())
                                          : nullptr);
    if (!store || commands->ProcessCommand(store.get()) != kSuccess) return;
    settings->Create(subsets.get(), definitions.get());
}
