/*
 * Carries out the menu commands that act on whole data sources. Perform maps an action ID to one
 * handler, and the handlers look up their manager, suite or project afresh through the session,
 * the selection or the component, so nothing is kept between calls. A missing interface ends a
 * handler quietly, while a failed save is shown in an alert. Updates and settings are stored
 * through the project's Save; a new data source is made by a command whose item list gives the
 * project.
 */
#include "TBUIDataSourceMaintenanceActions.h"

#include "TBUIActionComponent.h"
#include "filters/TBUIFilterDialog.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableAttrSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUpdateSuite.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "base/K2Vector.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "user/CAlert.h"
#include "objectmodel/IBoolData.h"

namespace {

constexpr uint32 kMaintenanceFirstTemplate = 0x8ccee;
constexpr uint32 kMaintenanceLastTemplate = 0x8ccf2;
// Project::Save's part masks.
constexpr int32 kMaintenanceSaveEverything = 0xffff;
constexpr int32 kMaintenanceSaveUserSettings = 0x20;

// One changed record is enough, and the scan stops there; nil entries are skipped, and an empty
// list gives false.
bool MaintenanceAnyRecordChangedByUser(const ITBRecordList& records)
{
    for (ITBRecord* record : records)
        if (record && record->AnyFieldsUpdatedByUser()) return true;
    return false;
}

}  // namespace

void TBUIDataSourceMaintenanceActions::Perform(const TBUIActionComponent& component, ActionID action)
{
    const uint32 id = action.Get();
    // The five IDs in this range become 0-based indexes: 0x8ccf0 - 0x8ccee = 2, the third
    // template.
    if (id >= kMaintenanceFirstTemplate && id <= kMaintenanceLastTemplate) {
        NewFromTemplate(static_cast<int32>(id - kMaintenanceFirstTemplate));
        return;
    }
    switch (id) {
        case 0x8cce7:
            UpdateAllDataSources();
            return;
        case 0x8cc5c:
            ToggleFormattingRulesOnUpdate(component);
            return;
        case 0x146c62:
            ToggleSessionPanelOption();
            return;
        case 0x146cec:
            EditTableFilter(component);
            return;
        default:
            return;
    }
}

void TBUIDataSourceMaintenanceActions::UpdateAllDataSources()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    for (int32 index = 0; index < manager->CountProjects(); ++index) {
        InterfacePtr<ITBProjectUtils> utils(manager->GetProjectByIndex(index), IID_ITBPROJECTUTILS);
        InterfacePtr<ITBProject> project(utils, IID_ITBPROJECT);
        // A project lacking either interface is passed over, but a missing update suite below ends
        // the whole loop, since no data source could be updated without it.
        if (!utils || !project) continue;
        Utils<ITBTextUtils> text;
        InterfacePtr<ITBUpdateSuite> suite(text ? text->QueryOvtarUpdateSuite() : nullptr);
        if (!suite) return;
        K2Vector<PMString> names;
        names.push_back(project->GetProjectName());
        suite->UpdatePanel(names);
        PMString message;
        const int32 saved = project->Save(kMaintenanceSaveEverything, message, 0);
        // Results 0 and 2 pass silently; any other shows the message, and the steps below still
        // run for this data source.
        if (saved != 0 && saved != 2) CAlert::ErrorAlert(message);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        if (!records) continue;
        if (MaintenanceAnyRecordChangedByUser(*records)) {
            PMString error;
            // The write back runs only when a user changed a record; a failure with an empty text
            // is not shown, as the alert would have nothing to say.
            if (utils->UpdateDataSource(kTrue, error) != 0 && !error.IsEmpty()) CAlert::ErrorAlert(error);
        }
        if (Utils<ITBUtils> checks; checks) checks->AutoCheckForErrorsIfNeeded(TBUIActionComponent::GetFrontDocumentUIDRef());
    }
}

void TBUIDataSourceMaintenanceActions::NewFromTemplate(int32 index)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    K2Vector<PMString> names;
    manager->GetTemplates(names, nullptr);
    // The menu can ask for 0 to 4 whatever the workspace holds: with three templates, 0x8ccf1
    // gives index 3, which is not below 3, and nothing is made.
    if (index < 0 || index >= static_cast<int32>(names.size())) return;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBNewProjectFromTemplateCmd(names[index], 0, PMString(),
                                                                                         PMString())
                                            : nullptr);
    if (!command) return;
    if (commands->ProcessCommand(command.get(), 1, nullptr) != kSuccess) {
        // The command's processing has shown what went wrong.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    const UIDList* made = command->GetItemList();
    if (!made || made->Length() == 0) return;
    // The command's first item is taken as the new project, and its panel is opened under the
    // project's own name.
    InterfacePtr<ITBProject> project(made->GetRef(0), IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!project || !utils) return;
    utils->NewDSV(project->GetProjectName(), kTrue, 1);
    // Synchronising needs a document, so with none in front the new data source just gets its
    // panel.
    if (const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef(); front.GetDataBase())
        utils->NewSynchroniseWithDocument(front);
}

void TBUIDataSourceMaintenanceActions::ToggleFormattingRulesOnUpdate(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!settings) return;
    const bool16 before = settings->GetFormattingRulesOnUpdateDocument();
    settings->SetFormattingRulesOnUpdateDocument(before ? kFalse : kTrue);
    PMString message;
    // Save is handed no value, so the setting has to be changed on the project first; the old one
    // is kept in before in case the save fails. Here 0 alone counts as stored, while
    // UpdateAllDataSources lets 2 pass as well.
    if (project->Save(kMaintenanceSaveUserSettings, message, 0) == 0) return;
    // Not stored, not switched: the menu shows what the data source keeps.
    settings->SetFormattingRulesOnUpdateDocument(before);
    CAlert::ErrorAlert(message.IsEmpty() ? PMString("0x53500kTBSettingNotSavedKey") : message);
}

void TBUIDataSourceMaintenanceActions::ToggleSessionPanelOption()
{
    InterfacePtr<IBoolData> option(GetExecutionContextSession(), IID_ITBUISESSIONPANELFLAG);
    if (option) option->Set(option->Get() ? kFalse : kTrue);
}

void TBUIDataSourceMaintenanceActions::EditTableFilter(const TBUIActionComponent& component)
{
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBTableAttrSuite> suite(selection ? selection->QueryActiveSuite<ITBTableAttrSuite>() : nullptr);
    // A selection whose suite cannot give filter data ends here, before a dialog is shown.
    if (!suite || !suite->CanQueryTableFilterData()) return;
    InterfacePtr<ITBDSVFilter> filter;
    suite->QueryTableFilterData(filter);
    // A table without a filter starts the dialog on a new filter object; the table itself is
    // changed only by SetTableFilterData at the end.
    if (!filter) filter = InterfacePtr<ITBDSVFilter>(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IControlView> widget(component.GetInvokingWidget(), IID_ICONTROLVIEW);
    InterfacePtr<IControlView> panel(panels && widget ? panels->QueryPanelOfWidget(widget.get()) : nullptr);
    InterfacePtr<ITBDSVFilter> edited(TBUIFilterDialog::EditFilterInDialog(panel.get(), filter.get(), 2));
    // Cancel gives no filter back: the table keeps the one it has.
    if (!edited) return;
    suite->SetTableFilterData(edited.get());
}
