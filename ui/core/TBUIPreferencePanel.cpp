#include "TBUIPreferencePanel.h"

#include "ITBCommands.h"
#include "ITBFileUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/CoreFileUtils.h"
#include "base/FileUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFolderChooser.h"

#include <initializer_list>
#include <string>

REGISTER_IMPLEMENTATION(TBUIPreferencePanelController, kTBUIPreferencePanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIPreferencePanelObserver, kTBUIPreferencePanelObserverImpl)
REGISTER_IMPLEMENTATION(TBUIPreferencePanelCreator, kTBUIPreferencePanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIPreferencePanelProvider, kTBUIPreferencePanelProviderImpl)

namespace {

constexpr WidgetID kFolder{0x146c2e};
constexpr WidgetID kChooseFolder{0x8cc4c};
constexpr WidgetID kShowFolder{0x8cc7e};
constexpr WidgetID kProviderDefaults{0xa4209};
constexpr WidgetID kTagging{0x8cc9c};
constexpr WidgetID kTracking{0x8cc9d};
constexpr WidgetID kErrorChecking{0x8cc9e};
constexpr WidgetID kIgnoreWhiteSpace{0x8ccac};
constexpr WidgetID kMultiUser{0xe5455};
constexpr WidgetID kPaginationUndo{0x8ccd0};
constexpr WidgetID kHTTPAuthentication{0xe5497};
constexpr WidgetID kHTTPUser{0xe5494};
constexpr WidgetID kHTTPPassword{0xe5496};
constexpr WidgetID kUseProxy{0xe549e};
constexpr WidgetID kProxyAddress{0xe5499};
constexpr WidgetID kProxyUser{0xe549b};
constexpr WidgetID kProxyPassword{0xe549d};
constexpr std::initializer_list<WidgetID> kHTTPWidgets{kHTTPUser, kHTTPPassword, WidgetID(0xe5493), WidgetID(0xe5495)};
constexpr std::initializer_list<WidgetID> kProxyWidgets{kProxyAddress, kProxyUser,         kProxyPassword,
                                                         WidgetID(0xe5498), WidgetID(0xe549a), WidgetID(0xe549c)};

void EnableAll(ITBUIUtils* utils, std::initializer_list<WidgetID> ids, bool16 enable)
{
    for (const WidgetID& id : ids) utils->EnableWidget(id, enable);
}

// The workspace folder is kept in the host's path form; the field shows it as the file system
// names it, as every other message does, and takes a path typed in either form.
PMString FolderShown(const PMString& home)
{
    IDFile folder;
    if (!FileUtils::PMStringToIDFile(home, folder)) return TBUIUntranslated(home);
    return TBUIUntranslated(PMString(folder.GetPath().string().c_str()));
}

// Empty when `typed` names no folder.
PMString FolderKept(const PMString& typed)
{
    IDFile folder;
    if (!FileUtils::PMStringToIDFile(typed, folder)) return PMString();
    return FileUtils::SysFileToPMString(folder);
}

IWorkspace* QueryPanelWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

}  // namespace

void TBUIPreferencePanelController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> shown(this, IID_IINTDATA);
    if (!utils || !shown) return;
    shown->Set(0);
    InterfacePtr<IWorkspace> workspace(QueryPanelWorkspace());
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    if (!preferences || !settings) return;

    utils->SetText(kFolder, FolderShown(preferences->GetProjectHome()), kTrue);
    fMultiUserAtStart = preferences->GetIsMultiUserWorkspace();
    utils->SetChecked(kTagging, preferences->IsContentTagging(), kTrue);
    utils->SetChecked(kTracking, preferences->IsContentTracking(), kTrue);
    utils->SetChecked(kErrorChecking, preferences->IsAutoCheckForErrors(), kTrue);
    utils->SetChecked(kIgnoreWhiteSpace, preferences->GetIgnoreWhiteSpaceChanges(), kTrue);
    utils->SetChecked(kMultiUser, fMultiUserAtStart, kTrue);

    bool16 locked = kFalse;
    const bool16 lockSet = settings->GetKeyValueAsBool(PMString("LockWorkspacePrefs"), locked, PMString("Tabrova"));
    if (lockSet) {
        utils->EnableWidget(kMultiUser, !locked);
        utils->EnableWidget(kChooseFolder, !locked);
    }
    utils->EnableWidget(kProviderDefaults, !(lockSet && locked));

    InterfacePtr<IControlView> tracking(utils->QueryWidget(kTracking));
    InterfacePtr<IControlView> errorChecking(utils->QueryWidget(kErrorChecking));
    if (!tracking || !errorChecking) return;
    const bool16 tagging = preferences->IsContentTagging();
    utils->EnableWidget(kTracking, tagging);
    utils->EnableWidget(kErrorChecking, tagging);

    utils->SetChecked(kPaginationUndo, preferences->GetPaginationUndoSupport(), kTrue);
    const bool16 authentication = preferences->GetHTTPAuthentication();
    utils->SetChecked(kHTTPAuthentication, authentication, kTrue);
    utils->SetText(kHTTPUser, TBUIUntranslated(preferences->GetHTTPAuthenticationUserName()), kTrue);
    utils->SetText(kHTTPPassword, TBUIUntranslated(preferences->GetHTTPAuthenticationPassword()), kTrue);
    EnableAll(utils, kHTTPWidgets, authentication);
    const bool16 proxy = preferences->GetHTTPUseProxyServer();
    utils->SetChecked(kUseProxy, proxy, kTrue);
    utils->SetText(kProxyUser, TBUIUntranslated(preferences->GetHTTPProxyServerUserName()), kTrue);
    utils->SetText(kProxyPassword, TBUIUntranslated(preferences->GetHTTPProxyServerPassword()), kTrue);
    utils->SetText(kProxyAddress, TBUIUntranslated(preferences->GetHTTPProxyServerAddress()), kTrue);
    EnableAll(utils, kProxyWidgets, proxy);
    if (InterfacePtr<IControlView> folder{utils->QueryWidget(kFolder)}) folder->ForceRedraw(nullptr, kFalse);
}

WidgetID TBUIPreferencePanelController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    const PMString typed = utils->GetText(kFolder);
    if (!typed.IsEmpty() && !FolderKept(typed).IsEmpty()) return kInvalidWidgetID;
    PMString key(typed.IsEmpty() ? "0x53500kTBDefineHomeFolderErrorTextKey" : "0x53500kTBHomeFolderNotAPathKey");
    key.Translate();
    std::string message = key.GetUTF8String();
    if (const size_t at = message.find("~1"); at != std::string::npos) message.replace(at, 2, typed.GetUTF8String());
    CAlert::ErrorAlert(TBUIUntranslated(PMString(message.c_str())));
    return kFolder;
}

void TBUIPreferencePanelController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IWorkspace> workspace(QueryPanelWorkspace());
    InterfacePtr<ITBPreferences> current(workspace, IID_ITBPREFERENCES);
    Utils<ITBCommands> commands;
    if (!utils || !current || !commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBSetPreferencesCmd(1));
    InterfacePtr<ITBPreferences> wanted(command, IID_ITBPREFERENCES);
    if (!wanted) return;
    wanted->Clone(current);
    wanted->SetContentTagging(utils->IsChecked(kTagging));
    wanted->SetContentTracking(utils->IsChecked(kTracking));
    wanted->SetAutoCheckForErrors(utils->IsChecked(kErrorChecking));
    wanted->SetProjectHome(FolderKept(utils->GetText(kFolder)));
    wanted->SetPaginationUndoSupport(utils->IsChecked(kPaginationUndo));
    wanted->SetIgnoreWhiteSpaceChanges(utils->IsChecked(kIgnoreWhiteSpace));
    wanted->SetIsMultiUserWorkspace(utils->IsChecked(kMultiUser));
    wanted->SetHTTPAuthentication(utils->IsChecked(kHTTPAuthentication));
    wanted->SetHTTPAuthenticationUserName(utils->GetText(kHTTPUser));
    wanted->SetHTTPAuthenticationPassword(utils->GetText(kHTTPPassword));
    wanted->SetHTTPUseProxyServer(utils->IsChecked(kUseProxy));
    wanted->SetHTTPProxyServerUserName(utils->GetText(kProxyUser));
    wanted->SetHTTPProxyServerPassword(utils->GetText(kProxyPassword));
    wanted->SetHTTPProxyServerAddress(utils->GetText(kProxyAddress));
    const bool16 multiUser = wanted->GetIsMultiUserWorkspace();
    commands->ProcessCommand(command);
    if ((multiUser != 0) == (fMultiUserAtStart != 0)) return;
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (projects) projects->CloseAllOpenProjects();
}

void TBUIPreferencePanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    AttachToWidget(kChooseFolder, IID_IBOOLEANCONTROLDATA, panel);
    AttachToWidget(kTagging, IID_ITRISTATECONTROLDATA, panel);
    AttachToWidget(kShowFolder, IID_IBOOLEANCONTROLDATA, panel);
    AttachToWidget(kHTTPAuthentication, IID_ITRISTATECONTROLDATA, panel);
    AttachToWidget(kUseProxy, IID_ITRISTATECONTROLDATA, panel);
    AttachToWidget(kProviderDefaults, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIPreferencePanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kChooseFolder, IID_IBOOLEANCONTROLDATA, panel);
    DetachFromWidget(kTagging, IID_ITRISTATECONTROLDATA, panel);
    DetachFromWidget(kShowFolder, IID_IBOOLEANCONTROLDATA, panel);
    DetachFromWidget(kHTTPAuthentication, IID_ITRISTATECONTROLDATA, panel);
    DetachFromWidget(kUseProxy, IID_ITRISTATECONTROLDATA, panel);
    DetachFromWidget(kProviderDefaults, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIPreferencePanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!utils || !view) return;
    const WidgetID id = view->GetWidgetID();
    const bool16 on = message == kTrueStateMessage;
    if (id == kChooseFolder && on) {
        ChooseWorkspaceFolder();
    } else if (id == kShowFolder && on) {
        const PMString typed = utils->GetText(kFolder);
        Utils<ITBFileUtils> files;
        if (!typed.IsEmpty() && files) files->RevealFolder(FolderKept(typed));
    } else if (id == kProviderDefaults && on) {
        if (Utils<ITBUIDialogs> dialogs; dialogs) dialogs->ShowDefaultDataProviderPreferences();
    } else if (id == kTagging) {
        utils->EnableWidget(kTracking, on);
        utils->EnableWidget(kErrorChecking, on);
    } else if (id == kHTTPAuthentication) {
        EnableAll(utils, kHTTPWidgets, on);
    } else if (id == kUseProxy) {
        EnableAll(utils, kProxyWidgets, on);
    }
}

void TBUIPreferencePanelObserver::ChooseWorkspaceFolder()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    SDKFolderChooser chooser;
    PMString prompt("0x53500kTBWhereIsYourFolderName");
    prompt.Translate();
    chooser.SetTitle(prompt);
    const PMString current = utils->GetText(kFolder);
    if (!current.IsEmpty()) chooser.SetStartFolder(FileUtils::PMStringToSysFile(current));
    chooser.ShowDialog();
    if (!chooser.IsChosen() || chooser.GetPath().IsEmpty()) return;
    const IDFile folder = chooser.GetIDFile();
    utils->SetText(kFolder, FolderShown(FileUtils::SysFileToPMString(folder)), kTrue);
    if (CoreFileUtils::OnServerVolume(folder) && !utils->IsChecked(kMultiUser)) {
        PMString suggestion("0x53500kTBSuggestTurningOnMultipleUsersShareThisWorkspaceStringKey");
        suggestion.Translate();
        CAlert::InformationAlert(suggestion);
    }
}

RsrcID TBUIPreferencePanelCreator::GetPanelRsrcID() const
{
    return kTBUIPreferencePanelRsrcID;
}

ServiceID TBUIPreferencePanelProvider::GetServiceID() const
{
    return kPreferencePanelService;
}
