/*
 * Runs the user interface's work at host start-up and undoes part of it at quit. Startup attaches
 * the session's observers first, then checks the project home folder, and only afterwards deals
 * with the debug log, the settings and the selection observer. An empty project home leads to
 * SetUpDefaultWorkspace, which changes the preferences through a command; a set one is only tested
 * for existence. The selection observer is the one object the service owns, and
 * ReleaseSelectionObserver is the single place that gives it up.
 */
#include "TBUIStartupShutdownService.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBFileUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUISettings.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUIStartupShutdownService, kTBUIStartupShutdownServiceImpl)

namespace {

// The same section name that TBUISettings::Read passes for its keys.
const PMString kScope("Tabrova");

// The caller receives a reference it has to release, which Startup does by putting the result
// straight into an InterfacePtr. Null without a session.
IWorkspace* QueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

// False both when the path cannot be turned into a file and when the folder cannot be made.
bool CreateFolder(const PMString& path)
{
    IDFile folder;
    if (!FileUtils::PMStringToIDFile(path, folder)) return false;
    return FileUtils::CreateFolderIfNeeded(folder, kFalse) == kSuccess;
}

// A path shown to the user is data, never a string key, and named as the user's file system
// names it, which the user can look for.
PMString WithPath(const char* key, const PMString& path)
{
    IDFile file;
    const PMString shown = FileUtils::PMStringToIDFile(path, file)
                               ? PMString(file.GetPath().string().c_str(), PMString::kDontTranslateDuringCall)
                               : path;
    // The key is translated while it still stands alone, since the lookup needs the bare key; the
    // path goes in afterwards. In a translated "Folder ~1 is gone" the mark is found at 7, its two
    // characters are removed and the path is inserted at 7. A text without the mark is returned
    // without the path.
    PMString message(key);
    message.Translate();
    const int32 at = message.IndexOfString(PMString("~1"));
    if (at >= 0) {
        message.Remove(at, 2);
        message.Insert(shown, at);
    }
    message.SetTranslatable(kFalse);
    return message;
}

// Finds a folder, makes it if needed, stores it as project home and tells the user. The configured
// DefaultWorkspaceFolder comes first and the location from the file utilities second. A return
// before the command runs leaves the preferences as they were and shows no message.
void SetUpDefaultWorkspace(IWorkspace* workspace)
{
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    Utils<ITBFileUtils> files;
    if (!settings || !files) return;

    PMString path;
    if (!settings->GetKeyValue(PMString("DefaultWorkspaceFolder"), path, kScope) || path.IsEmpty()) {
        // Whatever a failed read may have left in the path is dropped before the default location
        // is asked for.
        path.Clear();
        if (!files->GetDefaultWorkspaceFolderLocation(path)) return;
    }
    if (!files->DoesFolderExist(path)) {
        if (path.IsEmpty() || !CreateFolder(path)) return;
    }

    InterfacePtr<ITBPreferences> current(workspace, IID_ITBPREFERENCES);
    Utils<ITBCommands> commands;
    if (!current || !commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBSetPreferencesCmd(1));
    if (!command) return;
    InterfacePtr<ITBPreferences> wanted(command, IID_ITBPREFERENCES);
    if (!wanted) return;
    // The command carries a full set of preferences, so it starts as a copy of the current ones;
    // without the copy, the values not set below would not come from the present preferences.
    wanted->Clone(current);
    bool16 multiUser = kFalse;
    // Only a key that is present overrides the multi-user flag; otherwise the cloned value stays.
    if (settings->GetKeyValueAsBool(PMString("MultiUserWorkspace"), multiUser, kScope))
        wanted->SetIsMultiUserWorkspace(multiUser);
    wanted->SetProjectHome(path);
    CmdUtils::ExecuteCommand(command);

    // The template folder is asked for only after the command has run with the new project home. A
    // failure to create it does not hold back the message below.
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (projects) {
        const PMString templates = projects->GetTemplateFolderPath();
        if (!templates.IsEmpty() && !files->DoesFolderExist(templates)) CreateFolder(templates);
    }
    CAlert::InformationAlert(WithPath("0x53500kTBDefaultWorkspaceFolderInfoKey", path));
}

// Asks only while the log is active, and turns it off only on answer 1; with another answer
// logging goes on. The layout utilities must be present too, or nothing is asked.
void OfferToStopLogging()
{
    Utils<ILayoutUIUtils> layout;
    Utils<ITBDebugUtils> log;
    if (!layout || !log || !log->IsLogging()) return;
    PMString warning("0x53500kTBLoggingTurnedOnWarningStringKey");
    warning.Translate();
    if (CAlert::StartupModalAlert(warning, 1, 1, CAlert::kQuestionIcon) == 1) log->DisableLogging();
}

}  // namespace

TBUIStartupShutdownService::TBUIStartupShutdownService(IPMUnknown* boss)
    : CPMUnknown<IStartupShutdownService>(boss)
{
}

// Covers the case where the service goes without a Shutdown. After a Shutdown the pointer is
// already null and the call does nothing.
TBUIStartupShutdownService::~TBUIStartupShutdownService()
{
    ReleaseSelectionObserver();
}

// The order carries meaning: a missing project manager, drag-and-drop observer, document list
// observer or preferences object ends the start-up at that point, so the later steps, including
// the settings and the selection observer, do not run. A missing panel list observer or panel
// utility is merely passed over.
void TBUIStartupShutdownService::Startup()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(QueryWorkspace());
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!session || !projects) return;

    InterfacePtr<IObserver> drops(session, IID_ITBUIDRAGDROPOBSERVER);
    if (!drops) return;
    drops->AutoAttach();
    InterfacePtr<IObserver> documents(session, IID_ITBUIDOCUMENTLISTOBSERVER);
    if (!documents) return;
    documents->AutoAttach();
    InterfacePtr<IObserver> viewList(session, IID_ITBUIPANELLISTOBSERVER);
    if (viewList) viewList->AutoAttach();
    // The panels submenu with its fixed entries, before the panels of the views are listed.
    if (Utils<ITBUIPanelUtilities> panels; panels) panels->InstallPanelsMenu();

    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return;
    // Taken before a default is prepared, so that a folder made just now is never reported
    // as missing in the same start-up.
    const PMString folder = preferences->GetProjectHome();
    if (folder.IsEmpty()) {
        // The default is prepared without a question unless Shift is held down; then the user
        // decides, and anything but answer 1 leaves the project home empty.
        bool prepare = true;
        if (IsShiftKeyPressed()) {
            PMString question("0x53500kTBSetDefaultWorkspaceQuestionKey");
            question.Translate();
            prepare = CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 1,
                                         CAlert::kQuestionIcon) == 1;
        }
        if (prepare) SetUpDefaultWorkspace(workspace);
    } else {
        // A folder that is set but missing is reported and nothing else: it is not created here,
        // and the stored path stays.
        Utils<ITBFileUtils> files;
        if (files && !files->DoesFolderExist(folder))
            CAlert::ErrorAlert(WithPath("0x53500kTBWorkspaceFolderMissingKey", folder));
    }

    OfferToStopLogging();
    TBUISettings::Read();

    // A second Startup without a Shutdown between would otherwise overwrite the pointer and leave
    // the earlier observer attached and unreleased.
    ReleaseSelectionObserver();
    // The reference from CreateObject is kept in a plain pointer, so it has to be released by hand
    // through ReleaseSelectionObserver.
    fSelectionObserver = static_cast<IObserver*>(CreateObject(kTBUISelectionObserverBoss, IID_IOBSERVER));
    if (fSelectionObserver) fSelectionObserver->AutoAttach();
}

void TBUIStartupShutdownService::Shutdown()
{
    // Comes before the session test, so the observer is let go even when there is no session any
    // more.
    ReleaseSelectionObserver();
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IObserver> drops(session, IID_ITBUIDRAGDROPOBSERVER);
    if (drops) drops->AutoDetach();
    InterfacePtr<IObserver> viewList(session, IID_ITBUIPANELLISTOBSERVER);
    if (viewList) viewList->AutoDetach();
}

void TBUIStartupShutdownService::ReleaseSelectionObserver()
{
    // Makes repeated calls harmless: the pointer is set to null at the end, and Startup, Shutdown
    // and the destructor may each call this.
    if (!fSelectionObserver) return;
    // Detached first: the active context must not tell an observer that has gone.
    fSelectionObserver->AutoDetach();
    fSelectionObserver->Release();
    fSelectionObserver = nullptr;
}
