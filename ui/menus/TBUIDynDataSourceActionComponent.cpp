/*
 * Answers the menu items that create, open and import data sources. DoAction gets the action's
 * name from the action manager and compares it with the translated fixed texts, then with the
 * provider kinds; after that it looks the action up among the template entries, and what is left
 * is opened as a data source. The ways to a new panel end in NewDSV on the project's utilities,
 * and a data source just made or loaded is then synchronised with the front document. State
 * updates and actions both ask IsWorkspaceUsable anew.
 */
#include "TBUIDynDataSourceActionComponent.h"

#include "TBUIActionComponent.h"
#include "TBUIDynDataSourceEntries.h"
#include "TBUIDynDataSourceMenu.h"
#include "TBUIPanelViewActions.h"

#include "ITBCommands.h"
#include "ITBEnterpriseDataProviders.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBUIDialogTitleData.h"
#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"

REGISTER_IMPLEMENTATION(TBUIDynDataSourceActionComponent, kTBUIDynDataSourceActionComponentImpl)

namespace {

InterfacePtr<IWorkspace> DynDataSourceQueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

PMString DynDataSourceActionName(ActionID action)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    return actions ? actions->GetActionName(action) : PMString();
}

// The fixed items are named by the text of their key.
bool DynDataSourceIs(const PMString& name, const char* key)
{
    PMString text(key);
    // The name is compared with the key's translated text, not with the key. The units must match
    // exactly, so a change of case or a trailing space makes a different name.
    text.Translate();
    return name.Units() == text.Units();
}

void DynDataSourceSynchroniseWithFront(ITBProjectUtils* projectUtils)
{
    // A front document counts only with both a database and a valid UID; otherwise the data source
    // stays unsynchronised and no error is raised.
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    if (projectUtils && front.GetDataBase() && front.GetUID() != kInvalidUID)
        projectUtils->NewSynchroniseWithDocument(front);
}

PMString DynDataSourceLeafName(ITBProjectManager* manager, const PMString& name)
{
    K2Vector<PMString> folders;
    PMString leaf = name;
    manager->GetPathedProjectNameParts(name, folders, leaf);
    return leaf;
}

}  // namespace

bool TBUIDynDataSourceActionComponent::IsWorkspaceUsable()
{
    InterfacePtr<IWorkspace> workspace = DynDataSourceQueryWorkspace();
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences || preferences->GetProjectHome().empty()) return false;
    Utils<ITBFileUtils> files;
    return files && files->DoesFolderExist(preferences->GetProjectHome());
}

void TBUIDynDataSourceActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown*)
{
    if (!states) return;
    // Asked once for the whole list, since the answer is the same for each item and needs a look
    // at the disk.
    const bool usable = IsWorkspaceUsable();
    for (int32 n = 0; n < states->Length(); ++n) {
        const bool import = DynDataSourceIs(DynDataSourceActionName(states->GetNthAction(n)),
                                            "0x53500kTBImportWorkspaceFromPackageMenuStringKey");
        // The condition groups as (not import, or usable): with an unusable workspace only the
        // import item is disabled. The others stay enabled, and DoAction answers them by opening
        // the preferences.
        states->SetNthActionState(n, !import || usable ? kEnabledAction : kDisabledAction);
    }
}

void TBUIDynDataSourceActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*)
{
    InterfacePtr<IWorkspace> workspace = DynDataSourceQueryWorkspace();
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!manager || !preferences) return;
    // This comes before any name is compared, so without a workspace folder every item leads to
    // the preferences.
    if (!IsWorkspaceUsable()) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseConfigureWorkspaceFolder"));
        TBUIPanelViewActions::OpenPreferences();
        return;
    }
    const PMString name = DynDataSourceActionName(action);
    if (DynDataSourceIs(name, "0x53500kTBPleaseSetYourTBPreferences")) {
        TBUIPanelViewActions::OpenPreferences();
        return;
    }
    if (DynDataSourceIs(name, "0x53500kTBImportWorkspaceFromPackageMenuStringKey")) {
        ImportPackage(manager.get());
        return;
    }
    if (DynDataSourceIs(name, "0x53500kTBUIManageEnterpriseDataProvidersTextKey")) {
        if (Utils<ITBEnterpriseDataProviderManager> enterprise; enterprise) enterprise->ShowManager();
        return;
    }
    Utils<ITBUIPanelUtilities> panels;
    // The panel limit is tested only here because the items above need no new data source panel,
    // while each way below tries to open one.
    if (!panels || !panels->CanCreatePanel()) {
        CAlert::InformationAlert(PMString("0x53500kTBTooManyPanelsKey"));
        return;
    }
    // A template named as a provider kind is taken for the kind: kinds are compared first.
    K2Vector<PMString> kinds;
    K2Vector<PMString> displayNames;
    manager->GetProviderNames(kinds, displayNames);
    // The index stays within both lists: with three display names and two kinds, only 0 and 1 are
    // compared. The match is on the menu text made from the display name, but the kind at the same
    // index is what is passed on.
    for (size_t i = 0; i < displayNames.size() && i < kinds.size(); ++i)
        if (TBUIDynDataSourceMenu::NewItemText(displayNames[i]).Units() == name.Units()) {
            CreateOfKind(manager.get(), kinds[i], PMString());
            return;
        }
    PMString templateName;
    if (TBUIDynDataSourceEntries::FindNewItemEntry(action, templateName)) {
        CreateFromTemplate(manager.get(), templateName);
        return;
    }
    // dataSource starts as the item's name, which is used unless the lookup puts another in its
    // place.
    PMString dataSource = name;
    TBUIDynDataSourceEntries::FindDataSourceEntry(action, dataSource);
    OpenAnotherPanel(manager.get(), dataSource);
}

void TBUIDynDataSourceActionComponent::ImportPackage(ITBProjectManager* manager)
{
    SDKFileOpenChooser chooser;
    PMString title("0x53500kTBWhereIsYourFolderName");
    title.Translate();
    chooser.SetTitle(title);
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    PMString message;
    const int32 code = manager->ImportFromPackage(chooser.GetIDFile(), message);
    // Results 0, 2, 0x5350b and 0x53502 end without an alert; any other shows the returned
    // message, marked as final text so that it is not taken for a key.
    if (code == 0 || code == 2 || code == 0x5350b || code == 0x53502) return;
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

void TBUIDynDataSourceActionComponent::CreateOfKind(ITBProjectManager* manager, const PMString& kind,
                                                    const PMString& templateName)
{
    const UIDRef made = manager->CreateProject(kind, PMString(), templateName);
    // A reference without a database ends the call; the same holds for the panel below, so only a
    // project that got its panel is synchronised.
    if (!made.GetDataBase()) return;
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> projectUtils(made, IID_ITBPROJECTUTILS);
    if (!project || !projectUtils) return;
    const UIDRef panel = projectUtils->NewDSV(project->GetProjectName(), kTrue, 1);
    if (!panel.GetDataBase()) return;
    DynDataSourceSynchroniseWithFront(projectUtils.get());
}

void TBUIDynDataSourceActionComponent::CreateFromTemplate(ITBProjectManager* manager, const PMString& templateName)
{
    K2Vector<PMString> templates;
    K2Vector<PMString> luaTemplates;
    manager->GetTemplates(templates, &luaTemplates);
    // A template in the Lua list is made through CreateOfKind with the kind Lua; the others go
    // through the command below. The search ends at the first equal name.
    for (const PMString& lua : luaTemplates)
        if (lua.Units() == templateName.Units()) {
            CreateOfKind(manager, PMString("Lua", PMString::kDontTranslateDuringCall), templateName);
            return;
        }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(
        commands ? commands->QueryTBNewProjectFromTemplateCmd(templateName, 0, PMString(), PMString()) : nullptr);
    if (!command) return;
    if (commands->ProcessCommand(command.get(), 1, nullptr) != kSuccess) {
        // The error is cleared so that it does not stay in the global state after this action and
        // affect later commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    const UIDList& items = command->GetItemListReference();
    if (items.Length() < 1) return;
    InterfacePtr<ITBProject> project(items.GetRef(0), IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (!project || !projectUtils) return;
    // A project name can have folders in it; the panel is named without them.
    projectUtils->NewDSV(DynDataSourceLeafName(manager, project->GetProjectName()), kTrue, 1);
    DynDataSourceSynchroniseWithFront(projectUtils.get());
}

void TBUIDynDataSourceActionComponent::OpenAnotherPanel(ITBProjectManager* manager, const PMString& dataSource)
{
    PMString panelName;
    // The name is asked for before anything is opened or loaded, so cancelling changes nothing.
    // The dialog proposes the name without folders, while the lookup and the load below use the
    // full one.
    if (!AskForPanelName(DynDataSourceLeafName(manager, dataSource), panelName)) return;
    // An open data source gets another panel as it is: nothing is loaded or synchronised.
    if (InterfacePtr<ITBProject> open(manager->QueryProjectByName(dataSource, 0)); open) {
        if (InterfacePtr<ITBProjectUtils> projectUtils(open, IID_ITBPROJECTUTILS); projectUtils)
            projectUtils->NewDSV(panelName, kTrue, 1);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBLoadProjectCmd(dataSource, 0) : nullptr);
    if (!command || commands->ProcessCommand(command.get(), 1, nullptr) != kSuccess) return;
    const UIDList& items = command->GetItemListReference();
    // An empty item list gives an empty reference, so projectUtils is nil and the test below ends
    // the call before a panel is made.
    InterfacePtr<ITBProjectUtils> projectUtils(items.Length() > 0 ? items.GetRef(0) : UIDRef(), IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    projectUtils->NewDSV(panelName, kTrue, 1);
    DynDataSourceSynchroniseWithFront(projectUtils.get());
}

bool TBUIDynDataSourceActionComponent::AskForPanelName(const PMString& proposed, PMString& chosen)
{
    IDialog* dialog = TBUIActionComponent::CreatePluginDialog(kTBUIGenericNameDialogRsrcID.Get());
    if (!dialog) return false;
    IControlView* panel = dialog->GetDialogPanel();
    InterfacePtr<IStringData> text(panel, IID_ISTRINGDATA);
    InterfacePtr<ITBUIDialogTitleData> title(panel, IID_ITBUIDIALOGTITLEDATA);
    if (!text || !title) {
        dialog->Close();
        return false;
    }
    text->Set(proposed);
    title->SetTitle(PMString("0x53500kTBNamePanelDialogTitleTextKey"));
    dialog->Open();
    dialog->WaitForDialog();
    // Only the OK button counts as an answer; on any other way out chosen is left untouched and
    // the caller opens nothing.
    if (dialog->GetClosedBy() != kOKButtonWidgetID) return false;
    chosen = text->Get();
    return true;
}
