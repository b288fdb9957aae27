/*
 * Loads the grouping dialog from its working copy of the options and turns the confirmed copy into
 * one command on the view. The list filling is left to TBUIGroupDialogLists, which finds
 * everything through the dialog itself. The view's own options are only read here; the change
 * reaches them through the command.
 */
#include "TBUIGroupDialogController.h"

#include "ITBCommands.h"
#include "ITBDSVGroupOptions.h"
#include "ITBUIUtils.h"
#include "TBUIGroupDialogLists.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIGroupDialogController, kTBUIGroupDialogControllerImpl)

using GroupLists = TBUIGroupDialogLists;

void TBUIGroupDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    if (!utils || !options) return;
    // Must come before FillAvailableFields, which reads this box as its filter: an empty box lists
    // every column.
    utils->SetText(GroupLists::kFilterBox, PMString(), kTrue);
    GroupLists::RebuildLevelsList(this, kTrue);
    GroupLists::FillAvailableFields(this);
    std::vector<PMString> names = GroupLists::GetColumnNames(this);
    std::stable_sort(names.begin(), names.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    utils->ClearList(GroupLists::kDisplayList);
    for (const PMString& name : names) utils->AddString(GroupLists::kDisplayList, name, kFalse, kFalse);
    utils->SetChecked(GroupLists::kHideSingleEmpty, options->GetHideSingleEmptyGroups(), kTrue);
}

WidgetID TBUIGroupDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUIGroupDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVGroupOptions> copy(this, IID_ITBDSVGROUPOPTIONS);
    if (!utils || !copy) return;
    // Of the dialog's widgets only this box is read here; the levels come from the working copy as
    // it stands.
    copy->SetHideSingleEmptyGroups(utils->IsChecked(GroupLists::kHideSingleEmpty));
    const UIDRef view = GroupLists::GetView(this);
    if (!view.GetDataBase()) return;
    InterfacePtr<ITBDSVGroupOptions> current(view, IID_ITBDSVGROUPOPTIONS);
    if (!current) return;
    Utils<ITBCommands> commands;
    // Without the command utilities the command is nil, so `wanted` is nil too and the alert below
    // covers both cases.
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetGroupOptionsCmd(current, kTrue) : nullptr);
    InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
    // Grouping the user confirmed must not vanish without a word.
    if (!wanted) {
        CAlert::ErrorAlert(PMString("0x53500kTBGroupingNotAppliedKey"));
        return;
    }
    // The command has to hold the complete options before it is processed.
    wanted->Clone(copy);
    // A refused command shows the model's message.
    commands->ProcessCommand(command, kTrue, nullptr);
}
