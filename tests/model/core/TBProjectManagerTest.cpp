// The project manager on the workspace: where a data source's files and folders lie, the
// registered data providers, and change notifications.

#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBDSVData.h"
#include "ITBProjectManager.h"
#include "SubjectRecorder.h"
#include "TBError.h"
#include "../project/TBTestProjects.h"
#include "TBTestDataProvider.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "Lua", "LUA" and "lua" differ only in case, so the list also tests how providers of like names
// are merged. The positions matter too: the provider test expects "Excel" to have the class made
// for index 4, counted from 0.
constexpr const char* kProviderNames[] = {"File", "Lua", "LUA", "lua", "Excel"};

void RegisterTestProviders()
{
    RegisterTestDataProviders(std::vector<std::string>(std::begin(kProviderNames), std::end(kProviderNames)));
}

class TBProjectManagerTest : public FilesHostFixture {
protected:
    // The base SetUp has to come first, since the workspace path is built on fSandbox. The
    // assertion is fatal, so with no manager on the session's workspace a test's body does not run
    // and cannot call through a nil pointer.
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    // The manager's reference is given back before the base fixture takes its environment down;
    // left to the member's destructor, it would last until after TearDown.
    void TearDown() override
    {
        fManager.reset();
        FilesHostFixture::TearDown();
    }

    // The path starts out empty, so a refused name, for which the manager writes nothing, comes
    // back as "". The same call can fill an IDFile, which lets a test compare both forms of one
    // answer.
    std::string FilePath(const char* project, ITBProjectManager::eFileSelector selector, IDFile* file = nullptr)
    {
        PMString path;
        fManager->GetPathToFile(PMString(project), selector, &path, file);
        return path.GetUTF8String();
    }
    std::string FolderPath(const char* project, ITBProjectManager::eFolderSelector selector)
    {
        PMString path;
        fManager->GetPathToFolder(PMString(project), selector, &path, nullptr);
        return path.GetUTF8String();
    }
    // The host form separates folders with colons, so the tests build expected paths by appending
    // pieces such as ":Shop:Data".
    std::string Root() const { return HostPath(fWorkspace).GetUTF8String(); }
    std::string Cache() const { return HostPath(fSandbox / "Caches/Tabrova Workspace").GetUTF8String(); }
    // The local cache of the current multi-user workspace.
    std::string LocalCache()
    {
        // The empty name stands for the workspace itself, whose local data folder ends in ":Data".
        // Cutting those five characters leaves the folder under which the cached data sources lie.
        // An empty answer stays empty: the unsigned subtraction wraps and substr stops at the end
        // of the string.
        const std::string data = FolderPath("", ITBProjectManager::eLocalDataFolder);
        return data.substr(0, data.size() - std::string(":Data").size());
    }

    fs::path fWorkspace;
    InterfacePtr<ITBProjectManager> fManager;
};

// A colon in a name goes one folder down, while a slash leads to a data source nested under
// "Data:Data Sources" of the one before it. So "A:B/C" is folder A, in it B, and C among the data
// sources of B.
TEST_F(TBProjectManagerTest, FilesOfADataSource)
{
    IDFile file;
    EXPECT_EQ(FilePath("Shop", ITBProjectManager::eSnapshotFile, &file), Root() + ":Shop:Data:Snapshot.dat");
    // The IDFile must name the same place as the colon path, here compared with a path built by
    // the file system library.
    EXPECT_EQ(file, IDFile(fWorkspace / "Shop/Data/Snapshot.dat"));
    EXPECT_EQ(FilePath("A:B/C", ITBProjectManager::eFieldsFile), Root() + ":A:B:Data:Data Sources:C:Data:Fields.xml");
    EXPECT_EQ(FilePath("", ITBProjectManager::eSuppressedUIFile), Root() + ":Data:SuppressedUI.xml");
    EXPECT_EQ(FilePath("/x", ITBProjectManager::eViewFile), Root() + ":/x:Data:View.xml") << "not split";
    // A selector outside the enumeration still gets the data folder, with no file name after it.
    EXPECT_EQ(FilePath("Shop", static_cast<ITBProjectManager::eFileSelector>(99)), Root() + ":Shop:Data");
    // Both results are optional; the call has only to return without writing through a null
    // pointer.
    fManager->GetPathToFile(PMString("Shop"), ITBProjectManager::eFieldsFile, nullptr, nullptr);

    // With several users the two snapshot files move to the local cache, while Fields.xml stays in
    // the shared workspace folder.
    SetWorkspace(fWorkspace, /*multiUser=*/true);
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix test. What follows "Workspace " in the folder's name is left open.
    EXPECT_EQ(LocalCache().rfind(Cache() + ":Workspace ", 0), 0u) << "the workspace's own folder in the cache";
    EXPECT_EQ(FilePath("Shop", ITBProjectManager::eSnapshotFile), LocalCache() + ":Shop:Data:Snapshot.dat");
    EXPECT_EQ(FilePath("Shop", ITBProjectManager::eSnapshotFormattingFile),
              LocalCache() + ":Shop:Data:SnapshotFormatting.dat");
    EXPECT_EQ(FilePath("Shop", ITBProjectManager::eFieldsFile), Root() + ":Shop:Data:Fields.xml");
}

TEST_F(TBProjectManagerTest, FoldersOfADataSource)
{
    EXPECT_EQ(FolderPath("Shop", ITBProjectManager::eScriptsFolder), Root() + ":Shop:Scripts");
    EXPECT_EQ(FolderPath("Shop", ITBProjectManager::eLocalDataFolder), Root() + ":Shop:Data");
    // An unknown folder selector falls back to the data source's own folder, one level above the
    // data folder that an unknown file selector gets.
    EXPECT_EQ(FolderPath("Shop", static_cast<ITBProjectManager::eFolderSelector>(7)), Root() + ":Shop");

    // A folder that is a link is followed.
    fs::create_directories(fSandbox / "Elsewhere");
    // The Shop folder must exist before a link can be created inside it.
    fs::create_directories(fWorkspace / "Shop");
    fs::create_directory_symlink(fSandbox / "Elsewhere", fWorkspace / "Shop/Images");
    IDFile folder;
    fManager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eImagesFolder, nullptr, &folder);
    // The expected side is made canonical because the sandbox path may itself run through links,
    // which following the Images link would resolve as well.
    EXPECT_EQ(folder, IDFile(fs::canonical(fSandbox / "Elsewhere")));

    // In the single-user workspace above, the local data folder was the workspace's own Shop:Data.
    // Only with several users do the local and the shared data folder part.
    SetWorkspace(fWorkspace, /*multiUser=*/true);
    EXPECT_EQ(FolderPath("Shop", ITBProjectManager::eLocalDataFolder), LocalCache() + ":Shop:Data");
    EXPECT_EQ(FolderPath("Shop", ITBProjectManager::eDataFolder), Root() + ":Shop:Data");
}

// A data source name comes from documents and page items: no folder level of it may climb
// out of the workspace or name the workspace itself, so such a name gets no path at all.
TEST_F(TBProjectManagerTest, NamesThatLeaveTheWorkspaceGetNoPath)
{
    // Each name has a level that is just "." or "..", and that alone rules it out, wherever the
    // path would end. "Shop/.." would climb from Shop:Data:Data Sources only to Shop:Data, still
    // inside the workspace, and is refused all the same.
    const char* names[] = {"..", "..:..:etc", "Shop:..:..", "Shop/..", "Shop/x:..:..:..", "/../etc", ".", "A:."};
    for (const char* name : names) {
        // The results are filled beforehand, so the checks can tell an untouched result from one
        // that was cleared or overwritten.
        PMString path("unchanged");
        IDFile file(fSandbox / "unchanged");
        fManager->GetPathToFile(PMString(name), ITBProjectManager::eViewFile, &path, &file);
        EXPECT_EQ(path.GetUTF8String(), "unchanged") << name;
        EXPECT_EQ(file, IDFile(fSandbox / "unchanged")) << name;
        PMString folderPath("unchanged");
        IDFile folder(fSandbox / "unchanged");
        fManager->GetPathToFolder(PMString(name), ITBProjectManager::eImagesFolder, &folderPath, &folder);
        EXPECT_EQ(folderPath.GetUTF8String(), "unchanged") << name;
        EXPECT_EQ(folder, IDFile(fSandbox / "unchanged")) << name;
    }
    // Dots inside a name, and a slash that is only part of a folder's name, stay inside.
    EXPECT_EQ(FilePath("..Shop..", ITBProjectManager::eViewFile), Root() + ":..Shop..:Data:View.xml");
    EXPECT_EQ(FolderPath("/x", ITBProjectManager::eImagesFolder), Root() + ":/x:Images");

    // Without a workspace folder the name alone would be the path, absolute when it reads so.
    SetProjectHome(PMString());
    // The first two names read as absolute paths, one in colon form and one in slash form. "Shop"
    // is harmless by itself but gets no path either, as there is no folder to put it under.
    for (const char* name : {"Volume:tmp:x", "/tmp/x", "Shop"}) {
        EXPECT_EQ(FilePath(name, ITBProjectManager::eFieldsFile), "") << name;
        EXPECT_EQ(FolderPath(name, ITBProjectManager::eScriptsFolder), "") << name;
        IDFile file;
        fManager->GetPathToFile(PMString(name), ITBProjectManager::eFieldsFile, nullptr, &file);
        EXPECT_TRUE(file.IsEmpty()) << name;
    }
}

TEST_F(TBProjectManagerTest, DataProvidersFromTheServiceRegistry)
{
    RegisterTestProviders();
    // An entry already in the list shows that GetProviderNames appends and does not clear. The
    // display names start empty, hence the difference of one in the sizes.
    K2Vector<PMString> names{PMString("before")};
    K2Vector<PMString> displayNames;
    fManager->GetProviderNames(names, displayNames);
    ASSERT_EQ(names.size(), displayNames.size() + 1);

    // Providers registered elsewhere may be in the list as well, so only the names of this test
    // are kept, in the order they came.
    std::vector<std::string> ours;
    for (const PMString& name : names) {
        const std::string text = name.GetUTF8String();
        if (text == "before" || std::count(std::begin(kProviderNames), std::end(kProviderNames), text))
            ours.push_back(text);
    }
    // Of the three spellings only "lua", the one registered last, is left.
    EXPECT_EQ(ours, (std::vector<std::string>{"before", "File", "lua", "Excel"}));

    ClassID id{0x1234};
    EXPECT_TRUE(fManager->GetDataProviderClassID(PMString("Excel"), id));
    EXPECT_EQ(id, TestProviderClass(4));
    ClassID unchanged{0x1234};
    // Unlike the merging of names, this lookup minds the case: "excel" finds nothing, and the id
    // passed in keeps its value.
    EXPECT_FALSE(fManager->GetDataProviderClassID(PMString("excel"), unchanged));
    EXPECT_EQ(unchanged, ClassID{0x1234});
}

TEST_F(TBProjectManagerTest, ProjectChangeIsBroadcastOnTheWorkspace)
{
    // The subject is asked of the same session preferences as the manager, because that is where
    // observers of project changes attach.
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    ASSERT_TRUE(subject);
    SubjectRecorder recorder(subject, IID_ITBPROJECTMANAGER);
    // Only the address is needed, to recognise it again in fChangedBy. This works as long as
    // ProjectChange passes the pointer on without reading through it.
    int projectStandIn = 0;
    fManager->ProjectChange(reinterpret_cast<ITBProject*>(&projectStandIn), ClassID{0x5350A});

    const std::vector<SubjectRecorder::Heard> heard = recorder.Immediate();
    // The size is asserted before heard[0] is read; it also proves that one change is announced
    // once. The ClassID passed in comes back as the message, with the same number.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].fMessage, MessageID{0x5350A});
    EXPECT_EQ(heard[0].fProtocol, IID_ITBPROJECTMANAGER);
    EXPECT_EQ(heard[0].fChangedBy, &projectStandIn);
}

// A project leaves the workspace with its close command and takes the views that show it
// along: a view never outlives its project. Undo brings both back in one step.
TEST_F(TBProjectManagerTest, CloseCommandTakesTheProjectsViewsAlong)
{
    IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
    UIDRef project = OpenTestProject("Shop");
    ASSERT_TRUE(project.GetDataBase());
    const UIDRef view = NewTestView("Shop");
    Utils<ITBCommands> commands;

    // The command is given the project alone, so the view's UID can become invalid below only if
    // the command finds the project's views itself.
    InterfacePtr<ICommand> close(commands->QueryTBCloseProjectCmd(project));
    EXPECT_EQ(commands->ProcessCommand(close, kFalse, nullptr), kSuccess);
    EXPECT_FALSE(db->IsValidUID(project.GetUID()));
    EXPECT_FALSE(db->IsValidUID(view.GetUID()));
    EXPECT_EQ(fManager->QueryProjectByName(PMString("Shop"), kFalse), nullptr);

    // A single Undo has to restore both UIDs, so the removal of the view must belong to the same
    // undo step as the closing.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(db->IsValidUID(project.GetUID()));
    EXPECT_TRUE(db->IsValidUID(view.GetUID()));
    // The project must be back in the manager's list too, not merely valid in the database.
    EXPECT_EQ(fManager->CountProjects(), 1);
}

TEST_F(TBProjectManagerTest, NoProjectsYet)
{
    EXPECT_EQ(fManager->QueryProjectByName(PMString("Shop"), kTrue), nullptr);
    // The order of these two calls matters: the first does the work and finds nothing to remove,
    // the second answers 1 though there is still no project.
    EXPECT_EQ(fManager->RemoveUnusedProjects(), 0);
    EXPECT_EQ(fManager->RemoveUnusedProjects(), 1) << "once per run";
    // An empty reference names no document at all, and even that must not let an exception out.
    EXPECT_NO_THROW(fManager->NewSynchroniseWithDocument(UIDRef())) << "the automatic check never fails an update";
}

}  // namespace
