// Start-up and shut-down of the plug-in in a running host: what start-up wires into the
// session, what the first idle call finishes, and what shut-down takes out again.

#include "ModelHostTest.h"

#include "ITBDSVData.h"
#include "ITBIdleProcessList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "../project/TBTestProjects.h"
#include "TBPasteWarningIdler.h"
#include "TBPlaceCountInvalHandler.h"
#include "TBPlugIn.h"
#include "TBPostStartupIdler.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandInterceptor.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "scripting/ScriptCallbacks.h"
#include "session/IIdleTask.h"
#include "session/IIdleTaskMgr.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/IStartupShutdownService.h"
#include "session/ISubject.h"
#include "session/IdlePump.h"
#include "session/StartupShutdown.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A running host with this plug-in linked in, in a fresh sandbox.
class StartupTest : public ModelHostTest {
protected:
    StartupTest() : ModelHostTest("startup") {}

    static IDataBase* WorkspaceDataBase() { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    static bool IsScheduled(IIdleTask* task)
    {
        InterfacePtr<IIdleTaskMgr> tasks(GetExecutionContextSession(), IID_IIDLETASKMGR);
        return tasks && task && tasks->IsTaskScheduled(task);
    }
    // Whether the session's document-list observer listens to the list of documents.
    static bool IsDocumentListWatched()
    {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IObserver> observer(session, IID_ITBDOCUMENTLISTOBSERVER);
        InterfacePtr<ISubject> documents(session, IID_ISUBJECT);
        return observer && documents &&
               documents->IsAttached(observer, IID_IDOCUMENTLIST_PROTOCOL, IID_ITBDOCUMENTLISTOBSERVER);
    }
    static bool IsInterceptorInstalled()
    {
        InterfacePtr<ICommandInterceptor> interceptor(GetExecutionContextSession(), IID_ITBCOMMANDINTERCEPTOR);
        const auto installed = CommandProcessor::Get().GetInterceptors();
        return interceptor && std::find(installed.begin(), installed.end(), interceptor.get()) != installed.end();
    }
    // Registered with the workspace's project manager (a lookup would load it).
    static bool OpenProject(const char* name)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        for (int32 i = 0; manager && i < manager->CountProjects(); ++i) {
            InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
            if (project && project->GetProjectName().IsEqual(PMString(name), false)) return true;
        }
        return false;
    }
    static InterfacePtr<ITBIdleProcessList> Queue()
    {
        return InterfacePtr<ITBIdleProcessList>(TBIdleTaskManager::fTBGenericIdler, IID_ITBIDLEPROCESSLIST);
    }
};

TEST_F(StartupTest, StartupQueuesThePostStartupIdlerWhichClosesUnusedProjectsOnce)
{
    auto* handler = dynamic_cast<TBPlaceCountInvalHandler*>(DBUtils::GetInvalHandler(WorkspaceDataBase(), 0x53500));
    ASSERT_TRUE(handler) << "the workspace's placed-count handler";
    EXPECT_EQ(handler->GetID(), 0x53500u);
    ASSERT_TRUE(TBIdleTaskManager::fTBGenericIdler && TBIdleTaskManager::fTBPanelUpdateIdler);
    EXPECT_TRUE(IsScheduled(TBIdleTaskManager::fTBGenericIdler));
    EXPECT_FALSE(IsScheduled(TBIdleTaskManager::fTBPanelUpdateIdler));
    EXPECT_TRUE(IsDocumentListWatched());
    EXPECT_TRUE(IsInterceptorInstalled());

    InterfacePtr<ITBIdleProcessList> queue = Queue();
    ASSERT_TRUE(queue);
    ASSERT_EQ(queue->Length(), 1);
    ITBIdleProcess* first = queue->Pop();
    EXPECT_TRUE(dynamic_cast<TBPostStartupIdler*>(first));
    queue->Push(first);

    IdlePump::RunOneSlice();
    EXPECT_EQ(queue->Length(), 0) << "done at the first idle call";
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->RemoveUnusedProjects(), 1) << "already acted once in this run";
}

// Projects are kept in the workspace, so they come back with the next run; the first idle
// call closes those no data source view shows, and only those.
TEST_F(StartupTest, TheFirstIdleCallClosesTheProjectsNoViewShows)
{
    for (const char* name : {"Products", "Catalogue"}) ASSERT_TRUE(OpenTestProject(name).GetDataBase());
    ASSERT_TRUE(NewTestView("catalogue").GetDataBase());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(OpenProject("Products")) << "kept with the workspace";
    // No folder holds these projects: the shown one is marked loaded, as it would be once
    // read from its folder. One that cannot load goes with its views.
    InterfacePtr<ITBProject> shown(OpenTestProject("Catalogue"), IID_ITBPROJECT);
    ASSERT_TRUE(dynamic_cast<TBProject*>(shown.get()));
    dynamic_cast<TBProject*>(shown.get())->SetLoadState(3);
    shown.reset();

    fHost->RunIdle();
    EXPECT_FALSE(OpenProject("Products"));
    EXPECT_TRUE(OpenProject("Catalogue")) << "a view shows it (names ignore case)";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    // Once per run: a project opened later stays open.
    ASSERT_TRUE(OpenTestProject("Products").GetDataBase());
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    EXPECT_EQ(projects->RemoveUnusedProjects(), 1);
    EXPECT_TRUE(OpenProject("Products"));
}

TEST_F(StartupTest, ShutdownLeavesNoHandlerNoIdleTasksAndNoInterceptor)
{
    StartupShutdown::RunShutdown();
    EXPECT_FALSE(IsInterceptorInstalled());
    EXPECT_TRUE(IsDocumentListWatched()) << "until the host quits";
    EXPECT_FALSE(DBUtils::GetInvalHandler(WorkspaceDataBase(), 0x53500));
    EXPECT_FALSE(TBIdleTaskManager::fTBGenericIdler);
    EXPECT_FALSE(TBIdleTaskManager::fTBPanelUpdateIdler);
    TBPostStartupIdler late;
    EXPECT_FALSE(TBIdleTaskManager::AddIdler(&late));
    InterfacePtr<IIdleTaskMgr> tasks(GetExecutionContextSession(), IID_IIDLETASKMGR);
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->CountTasks(), 0);
}

TEST_F(StartupTest, StartupArmsThePasteWarningFromTheWorkspaceFolder)
{
    const std::filesystem::path folder = fSandbox / "Workspace Folder";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "TagWarning.txt") << "Tagged content was pasted.";
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(folder)));
    TBPasteWarningIdler::fIsOperative = kFalse;

    // The next start of the host finds the text; shut-down leaves the warning armed.
    StartupShutdown::RunShutdown();
    StartupShutdown::RunStartup();
    EXPECT_TRUE(TBPasteWarningIdler::fIsOperative);
    StartupShutdown::RunShutdown();
    EXPECT_TRUE(TBPasteWarningIdler::fIsOperative);
    TBPasteWarningIdler::fIsOperative = kFalse;
}

TEST_F(StartupTest, WithoutAWorkspaceStartupDoesNothingAndShutdownOnlyReleasesTheIdleTasks)
{
    StartupShutdown::RunShutdown();
    GetExecutionContextSession()->CloseWorkspace();
    InterfacePtr<IStartupShutdownService> service(
        static_cast<IStartupShutdownService*>(CreateObject(kTBStartupShutdownBoss, IID_ISTARTUPSHUTDOWN)));
    ASSERT_TRUE(service);

    service->Startup();
    EXPECT_FALSE(TBIdleTaskManager::fTBGenericIdler);

    TBIdleTaskManager::InstallIdleTask();
    ASSERT_TRUE(TBIdleTaskManager::fTBGenericIdler);
    service->Shutdown();
    EXPECT_FALSE(TBIdleTaskManager::fTBGenericIdler);
}

TEST_F(StartupTest, ThePostStartupIdlerWaitsForTheProjectManager)
{
    TBPostStartupIdler idler;
    GetExecutionContextSession()->CloseWorkspace();
    EXPECT_FALSE(idler.Process()) << "no workspace: run again later";
}

TEST_F(StartupTest, TheProviderAnnouncesTheStartupService)
{
    InterfacePtr<IK2ServiceProvider> provider(
        ServiceRegistry::Get().QueryServiceProviderByClassID(kStartupShutdownService, kTBStartupShutdownBoss));
    ASSERT_TRUE(provider);
    PMString name;
    provider->GetName(&name);
    EXPECT_EQ(name.GetUTF8String(), "StartupShutdownService");
    EXPECT_EQ(provider->GetServiceID(), ServiceID{0x107});
    EXPECT_FALSE(provider->IsDefaultServiceProvider());
    EXPECT_EQ(provider->GetInstantiationPolicy(), 2);
    EXPECT_FALSE(provider->HasMultipleIDs());
    K2Vector<ServiceID> ids;
    provider->GetServiceIDs(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(provider->GetThreadingPolicy(), 0);
}

// The placed-count handler collects only inside a step the host lets it collect in, and
// hands the step a cookie only when a change was recorded.
TEST_F(StartupTest, ThePlaceCountHandlerCollectsOnlyWhatTheHostAccepts)
{
    IDataBase* db = WorkspaceDataBase();
    auto* handler = dynamic_cast<TBPlaceCountInvalHandler*>(DBUtils::GetInvalHandler(db, 0x53500));
    ASSERT_TRUE(handler);
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    // No step open: refused, and nothing lingers for the next step.
    handler->AddPlaceCountInvalInfo(db, nullptr, nullptr, nullptr, PMString(), 1);
    ICommandSequence* empty = CmdUtils::BeginCommandSequence();
    CmdUtils::EndCommandSequence(empty);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);

    // Undo support off: refused.
    const bool wasOn = db->SetUndoSupport(false);
    ICommandSequence* unsupported = CmdUtils::BeginCommandSequence();
    handler->AddPlaceCountInvalInfo(db, nullptr, nullptr, nullptr, PMString(), 1);
    CmdUtils::EndCommandSequence(unsupported);
    db->SetUndoSupport(wasOn);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);

    // Accepted: the cookie alone makes the step.
    ICommandSequence* counted = CmdUtils::BeginCommandSequence();
    handler->AddPlaceCountInvalInfo(db, nullptr, nullptr, nullptr, PMString("key"), 1);
    handler->AddPlaceCountInvalInfo(db, nullptr, nullptr, nullptr, PMString(), 0);
    CmdUtils::EndCommandSequence(counted);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    EXPECT_FALSE(handler->EndCollectingInvals()) << "the step took the cookie";
}

// The lazy start-up: the scripts of "Scripts/Startup Scripts" in the workspace folder run
// at the first idle call. Each script file is mapped to a callback that notes its run, so
// the test sees what the host was asked to run and in which order.
class LazyStartupTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        fWorkspaceFolder = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspaceFolder);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspaceFolder)));
    }

    void AddScript(const std::filesystem::path& file)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "// start-up script\n";
        ScriptCallbacks::Map(IDFile(file), [this, name = file.filename().string()](const IDFile&, RunScriptParams&) {
            fRuns.push_back(name);
            return kSuccess;
        });
    }

    std::filesystem::path StartupScripts() const { return fWorkspaceFolder / "Scripts" / "Startup Scripts"; }

    std::filesystem::path fWorkspaceFolder;
    std::vector<std::string> fRuns;
};

TEST_F(LazyStartupTest, RunsTheJsxScriptsInSortedOrderAtTheFirstIdleCall)
{
    AddScript(StartupScripts() / "c.lua");
    AddScript(StartupScripts() / "b.jsx");
    AddScript(StartupScripts() / "A.JSX");
    EXPECT_TRUE(fRuns.empty()) << "nothing runs before the host is idle";

    fHost->RunIdle();
    EXPECT_EQ(fRuns, (std::vector<std::string>{"A.JSX", "b.jsx"}));
    fHost->RunIdle();
    EXPECT_EQ(fRuns.size(), 2u) << "once per run of the host";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(LazyStartupTest, AStartupScriptsFolderThatIsALinkRunsItsScripts)
{
    const std::filesystem::path shared = fSandbox / "Shared Scripts";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(StartupScripts().parent_path());
    std::filesystem::create_directory_symlink(shared, StartupScripts());
    AddScript(StartupScripts() / "a.jsx");

    fHost->RunIdle();
    EXPECT_EQ(fRuns, (std::vector<std::string>{"a.jsx"}));
}

TEST_F(LazyStartupTest, WithoutTheStartupScriptsFolderNothingRunsAndNothingIsSaid)
{
    // A script beside the folder that would hold it, and a file where the folder should be.
    AddScript(fWorkspaceFolder / "Scripts" / "a.jsx");
    std::ofstream(fWorkspaceFolder / "Scripts" / "Startup Scripts") << "not a folder";

    fHost->RunIdle();
    EXPECT_TRUE(fRuns.empty());
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

}  // namespace
