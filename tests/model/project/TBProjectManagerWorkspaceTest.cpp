// The project manager across the workspace: project names taken apart, stored folders
// copied, renamed and backed up, every stored project listed, and the registered projects
// found, renamed and closed together.

#include "FilesHostFixture.h"
#include "ITBDSVData.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTestProjects.h"
#include "TBTestDataProvider.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "user/HeadlessUser.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the project manager against a real folder tree in a sandbox and checks three things: the
// code a call returns, the error text it fills in, and what is left on disk. SetUp chooses the
// workspace folder and registers the "Test" provider before it queries the manager that the tests
// share. Data sources come in two kinds: StoreProject only writes files to disk, while
// OpenTestProject gives a registered project. Several tests combine both kinds to show which of
// them a call looks at.
class TBProjectManagerWorkspaceTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion inside the base SetUp returns only from that function. The wrapper
        // ends this one too, so that nothing below runs on a half-made sandbox.
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        RegisterTestDataProviders({"Test"});
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    void TearDown() override
    {
        // The manager is released while the base fixture is still up. Left to the member's
        // destructor, the release would come only after the base had torn down.
        fManager.reset();
        FilesHostFixture::TearDown();
    }

    // A stored data source of the scripted provider: its Datasource.xml, and a Fields.xml
    // beside it.
    void StoreProject(const fs::path& folder)
    {
        // The provider attribute carries the name that SetUp registers. Without this file a folder
        // counts as a plain folder in the tests below, whatever else it holds.
        WriteBytes(folder / "Data/Datasource.xml",
                   "<?xml version=\"1.0\"?><tabrova major=\"17\"><datasource provider=\"Test\"/></tabrova>");
        WriteBytes(folder / "Data/Fields.xml", "<?xml version=\"1.0\"?><tabrova/>");
    }
    // Turns the list into plain strings, so that one comparison checks length, order and text, and
    // a failure prints readable names.
    std::vector<std::string> Names(const K2Vector<PMString>& names) const
    {
        std::vector<std::string> texts;
        for (const PMString& name : names) texts.push_back(name.GetUTF8String());
        return texts;
    }
    // A reference whose project is gone gives "<closed>", so a failed comparison shows that text
    // and no null pointer is followed.
    std::string NameOf(const UIDRef& ref) const
    {
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        return project ? project->GetProjectName().GetUTF8String() : "<closed>";
    }

    fs::path fWorkspace;
    InterfacePtr<ITBProjectManager> fManager;
};

TEST_F(TBProjectManagerWorkspaceTest, NamesAreTakenApartAtTheirSeparators)
{
    // The columns parent and project hold the cut at the slash, folders and leaf the cut at the
    // last colon.
    struct Row {
        const char* name;
        const char* parent;
        const char* project;
        const char* folders;
        const char* leaf;
    };
    // In "X:Y:Shop/Europe" the slash cut gives "X:Y:Shop" and "Europe", while the colon cut gives
    // "X:Y" and "Shop/Europe". A slash with nothing before or after it does not separate: "/A" and
    // "A/" come back whole as both parts. A leading colon does separate, so ":Shop" gives no
    // folders and the leaf "Shop".
    const Row rows[] = {
        {"A", "A", "A", "", "A"},
        {"A/B", "A", "B", "", "A/B"},
        {"/A", "/A", "/A", "", "/A"},
        {"A/", "A/", "A/", "", "A/"},
        {"X:Y:Shop/Europe", "X:Y:Shop", "Europe", "X:Y", "Shop/Europe"},
        {":Shop", ":Shop", ":Shop", "", "Shop"},
    };
    for (const Row& row : rows) {
        const PMString name(row.name);
        EXPECT_EQ(fManager->GetParentNamePart(name).GetUTF8String(), row.parent) << row.name;
        EXPECT_EQ(fManager->GetProjectNamePart(name).GetUTF8String(), row.project) << row.name;
        PMString folders, leaf;
        fManager->GetPathedProjectNameParts(name, folders, leaf);
        EXPECT_EQ(folders.GetUTF8String(), row.folders) << row.name;
        EXPECT_EQ(leaf.GetUTF8String(), row.leaf) << row.name;
    }
    // The slash is put in only when there is a parent; an empty parent gives "Europe" and not
    // "/Europe".
    EXPECT_EQ(fManager->GetFullPathToProject(PMString("Prices"), PMString("Europe")).GetUTF8String(),
              "Prices/Europe");
    EXPECT_EQ(fManager->GetFullPathToProject(PMString(""), PMString("Europe")).GetUTF8String(), "Europe");

    // The overload that fills a list appends to it: "kept" stays in front of "A" and "B". A caller
    // that reuses a list has to empty it first.
    K2Vector<PMString> levels;
    levels.push_back(PMString("kept"));
    PMString leaf;
    fManager->GetPathedProjectNameParts(PMString("A:B:C"), levels, leaf);
    EXPECT_EQ(Names(levels), (std::vector<std::string>{"kept", "A", "B"}));
    EXPECT_EQ(leaf.GetUTF8String(), "C");

    PMString storage;
    fManager->GetPathToProjectStorage(PMString("A:B/C"), storage);
    // Colon levels become folders, and a sub-project lies under its parent's "Data/Data Sources".
    // So "A:B/C" becomes A/B/Data/Data Sources/C.
    EXPECT_EQ(storage.GetUTF8String(), HostPath(fWorkspace / "A/B/Data/Data Sources/C").GetUTF8String());
    EXPECT_TRUE(fManager->IsFileMissing(PMString("A"), ITBProjectManager::eFieldsFile));
    StoreProject(fWorkspace / "A");
    EXPECT_FALSE(fManager->IsFileMissing(PMString("A"), ITBProjectManager::eFieldsFile));
}

TEST_F(TBProjectManagerWorkspaceTest, StorageIsCopiedRenamedAndBackedUpWithoutLosingAFolder)
{
    PMString error;
    StoreProject(fWorkspace / "Prices");
    // Two marker files tell a replacement from a merge: a.jpg has to arrive in Old, and stale.txt
    // has to be gone from it.
    WriteBytes(fWorkspace / "Prices/Images/a.jpg", "jpeg");
    WriteBytes(fWorkspace / "Old/Data/stale.txt", "stale");

    // A copy onto a stored project replaces it whole.
    EXPECT_EQ(fManager->CopyStorage(PMString("Prices"), PMString("Old"), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::exists(fWorkspace / "Old/Images/a.jpg"));
    EXPECT_FALSE(fs::exists(fWorkspace / "Old/Data/stale.txt"));
    EXPECT_TRUE(fs::exists(fWorkspace / "Prices/Images/a.jpg")) << "the source stays";

    // Onto itself (any path to it) or into itself would destroy the source: refused untouched.
    for (const char* target : {"Prices", "Prices/Europe"}) {
        // "Prices/Europe" would be stored in Prices/Data/Data Sources/Europe, which is inside the
        // folder being copied. The missing "Data Sources" folder shows that the refusal came
        // before any target folder was made.
        EXPECT_EQ(fManager->CopyStorage(PMString("Prices"), PMString(target), error), kTBErrorCopyingStorageErr)
            << target;
        EXPECT_TRUE(fs::exists(fWorkspace / "Prices/Images/a.jpg")) << target;
        EXPECT_FALSE(fs::exists(fWorkspace / "Prices/Data/Data Sources")) << target;
    }
    // With no source to copy, the call fails and leaves no empty target behind.
    EXPECT_EQ(fManager->CopyStorage(PMString("Missing"), PMString("New"), error), kTBErrorCopyingStorageErr);
    EXPECT_FALSE(fs::exists(fWorkspace / "New"));
    // ".." would name the folder above the workspace. It is refused as a name, with another code
    // than a copy that fails.
    EXPECT_EQ(fManager->CopyStorage(PMString("Prices"), PMString(".."), error), kTBBadProjectNameErr);

    // A rename moves the folder, into new folder levels too, and never over another.
    EXPECT_EQ(fManager->RenameStorage(PMString("Old"), PMString("Archive:Costs"), error), kSuccess)
        << error.GetUTF8String();
    // Archive did not exist before, so the rename had to make that level itself.
    EXPECT_TRUE(fs::exists(fWorkspace / "Archive/Costs/Images/a.jpg"));
    EXPECT_FALSE(fs::exists(fWorkspace / "Old"));
    // Old has just been moved away. A source that is not there and a target that is already taken
    // give different codes.
    EXPECT_EQ(fManager->RenameStorage(PMString("Old"), PMString("Other"), error), kTBWorkspaceFolderNotFoundErr);
    EXPECT_EQ(fManager->RenameStorage(PMString("Prices"), PMString("Archive:Costs"), error),
              kTBErrorRenamingStorageErr);
    EXPECT_TRUE(fs::exists(fWorkspace / "Prices/Images/a.jpg"));
    // The name of a working copy would start with a dot. The scan covers the top level of the
    // workspace after successful and refused calls alike.
    for (const fs::directory_entry& entry : fs::directory_iterator(fWorkspace))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no copy left beside: " << entry.path();

    // The numbers 1 and 2 are taken, so the first free name is "Backup 3 of Prices".
    fs::create_directories(fWorkspace / "Backup 1 of Prices");
    fs::create_directories(fWorkspace / "Backup 2 of Prices");
    PMString backup;
    EXPECT_EQ(fManager->CreateUniqueBackupStorageName(PMString("Prices"), backup, error), kSuccess);
    EXPECT_EQ(backup.GetUTF8String(), "Backup 3 of Prices");

    EXPECT_EQ(fManager->WorkspaceExists(error), kSuccess);
    // The project home now points at a folder that was never made. CopyStorage reports the
    // workspace as not found, although Prices still exists in the old one.
    SetProjectHome(HostPath(fSandbox / "Gone"));
    EXPECT_EQ(fManager->WorkspaceExists(error), kTBWorkspaceFolderNotFoundErr);
    EXPECT_EQ(fManager->CopyStorage(PMString("Prices"), PMString("New"), error), kTBWorkspaceFolderNotFoundErr);
}

TEST_F(TBProjectManagerWorkspaceTest, OnlyAStoredDataSourceIsOfferedForReplacementAndTheQuestionNamesIt)
{
    // One example of each kind: a data source below two group levels, one at the top, a folder of
    // loose files, and two of the workspace's own folders. Flyer is a complete data source, yet it
    // is refused below because it lies in the templates folder.
    StoreProject(fWorkspace / "Catalogues/2024/Prices");
    StoreProject(fWorkspace / "Shop");
    WriteBytes(fWorkspace / "Loose/notes.txt", "mine");
    WriteBytes(fWorkspace / "Tabrova Zodi Reports/errors.xml", "<report/>");
    StoreProject(fWorkspace / "Tabrova Zodi Data Source Templates/Flyer");
    // The tree as text is the reference for the refusals and for the "No" answer, so a file added
    // or removed would show.
    const std::string before = Tree(fWorkspace);

    // Groups of data sources, the user's folders and the workspace's own are refused with a
    // message naming them; the question, whose default is Yes, is never asked.
    for (const char* name : {"Catalogues", "Catalogues:2024", "Loose", "Tabrova Zodi Reports",
                             "Tabrova Zodi Data Source Templates:Flyer", "Tabrova Zodi Data Source Templates"}) {
        PMString error;
        EXPECT_EQ(fManager->CanCreateProject(PMString(name), error), kTBBadProjectNameErr) << name;
        EXPECT_NE(error.GetUTF8String().find(std::string("\"") + name + "\" names a folder that is no data source"),
                  std::string::npos)
            << error.GetUTF8String();
        EXPECT_EQ(Tree(fWorkspace), before) << name;
    }
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    // A stored data source is asked for by name; "No" keeps it, "Yes" lets it go.
    PMString error;
    // Answer 2 is "No" and serves the first question only. The second call finds no queued answer
    // and gets the default, "Yes".
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fManager->CanCreateProject(PMString("Catalogues:2024:Prices"), error), kCancel);
    EXPECT_EQ(Tree(fWorkspace), before);
    // The check itself deletes the folder once the user agrees: Shop is gone although no project
    // has been created yet. A caller must not treat this call as a mere query.
    EXPECT_EQ(fManager->CanCreateProject(PMString("Shop"), error), kSuccess) << error.GetUTF8String();
    EXPECT_FALSE(fs::exists(fWorkspace / "Shop"));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // This check is fatal because the lines below index both alerts.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "The data source \"Catalogues:2024:Prices\" exists. Replace it? Its folder is deleted with everything "
              "in it.");
    EXPECT_NE(alerts[1].fText.GetUTF8String().find("\"Shop\""), std::string::npos);
}

TEST_F(TBProjectManagerWorkspaceTest, EveryStoredProjectIsListedWithTheRegisteredOnes)
{
    StoreProject(fWorkspace / "Shop");
    StoreProject(fWorkspace / "A/Beta");  // below a folder that is no project
    StoreProject(fWorkspace / "A/B/C/Deep");
    // Both of these hold a Datasource.xml and still appear in neither list, since the workspace's
    // own folder names are passed over at the top level and below it.
    StoreProject(fWorkspace / "A/Tabrova Zodi Reports");
    StoreProject(fWorkspace / "Tabrova Zodi Data Source Templates/T");
    WriteBytes(fWorkspace / "A/Loose/Data/Fields.xml", "<tabrova/>");  // fields only: tasting says no
    fs::create_directories(fWorkspace / "Empty");
    // This project is registered but has no folder under Shop, so it can reach a list only through
    // the registered projects.
    OpenTestProject("Shop/Europe");

    K2Vector<PMString> names;
    ASSERT_TRUE(fManager->ListAllProjects(names, kFalse, kTrue));
    // The order is by character: "A:B:C:Deep" comes before "A:Beta" because a colon sorts before
    // "e".
    EXPECT_EQ(Names(names), (std::vector<std::string>{"A:B:C:Deep", "A:Beta", "Shop", "Shop/Europe"}));

    // Both flags are turned round. The registered "Shop/Europe" drops out and "A:Loose", which has
    // only a Fields.xml, comes in. The list is replaced and not extended, as the names of the
    // first call would otherwise still be there.
    ASSERT_TRUE(fManager->ListAllProjects(names, kTrue, kFalse));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"A:B:C:Deep", "A:Beta", "A:Loose", "Shop"}))
        << "below the workspace level a Fields.xml is enough without tasting";

    // Beta is stored but not registered, and "Shop/Europe" is registered but not stored. Either is
    // enough to exist, and the registered name is found in other letter case too.
    EXPECT_TRUE(fManager->ProjectExists(PMString("A:Beta")));
    EXPECT_TRUE(fManager->ProjectExists(PMString("SHOP/europe")));
    EXPECT_FALSE(fManager->ProjectExists(PMString("Empty")));

    // Without a workspace folder the listing fails as a whole, even when registered projects are
    // asked for.
    SetProjectHome(HostPath(fSandbox / "Gone"));
    EXPECT_FALSE(fManager->ListAllProjects(names, kFalse, kTrue));
}

TEST_F(TBProjectManagerWorkspaceTest, SubProjectsFollowTheirParent)
{
    const UIDRef prices = OpenTestProject("Prices");
    const UIDRef europe = OpenTestProject("Prices/Europe");
    const UIDRef asia = OpenTestProject("Prices/Asia");
    // This name starts with "Prices" but has no slash after it. It has to stay out of the
    // sub-projects and keep its name in the rename below.
    const UIDRef old = OpenTestProject("PricesOld");

    UIDList subProjects;
    fManager->GetSubProjects(PMString("Prices"), subProjects);
    ASSERT_EQ(subProjects.Length(), 2);
    EXPECT_EQ(subProjects.At(0), europe.GetUID());
    EXPECT_EQ(subProjects.At(1), asia.GetUID());
    // The list still holds two entries from the call before. It comes back empty, so the call
    // clears it even when nothing matches.
    fManager->GetSubProjects(PMString("prices"), subProjects);
    EXPECT_TRUE(subProjects.IsEmpty()) << "the parent is compared exactly";

    InterfacePtr<ITBProject> parent(prices, IID_ITBPROJECT);
    InterfacePtr<ITBProject> child(europe, IID_ITBPROJECT);
    EXPECT_TRUE(fManager->IsSubProject(parent, child));
    EXPECT_FALSE(fManager->IsSubProject(child, parent));
    InterfacePtr<ITBProject> found(fManager->QueryParentProject(child));
    EXPECT_EQ(found.get(), parent.get());
    // A project at the top level has no parent, and the query answers null.
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryParentProject(parent)), nullptr);

    // The rename reaches the sub-projects through their names: "Prices/Europe" becomes
    // "Costs/Europe". The call's result is not looked at here, so the names are read back from the
    // projects.
    fManager->RenameProject(PMString("Prices"), PMString("Costs"));
    EXPECT_EQ(NameOf(prices), "Costs");
    EXPECT_EQ(NameOf(europe), "Costs/Europe");
    EXPECT_EQ(NameOf(asia), "Costs/Asia");
    EXPECT_EQ(NameOf(old), "PricesOld");
    EXPECT_EQ(InterfacePtr<ITBProject>(fManager->QueryProjectByName(PMString("Prices"), 0)), nullptr)
        << "the old name is gone from the cache";
}

TEST_F(TBProjectManagerWorkspaceTest, GetProjectLoadsWhatIsNotLoadedAndReportsWhatFails)
{
    PMString error;
    UIDRef ref;
    const UIDRef loaded = OpenTestProject("Loaded");
    // A project that is already registered is found in any letter case, and its own reference is
    // returned, so no second copy is loaded.
    EXPECT_EQ(fManager->GetProject(PMString("LOADED"), ref, error), kSuccess);
    EXPECT_EQ(ref, loaded);

    EXPECT_EQ(fManager->GetProject(PMString("Nowhere"), ref, error), kTBBadFileFormatErr);
    EXPECT_FALSE(error.IsEmpty()) << "the load command's message";
    EXPECT_EQ(fManager->CountProjects(), 1) << "a failed open registers nothing";
}

TEST_F(TBProjectManagerWorkspaceTest, UnusedProjectsAndAllProjectsAreClosed)
{
    IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
    const UIDRef shown = OpenTestProject("Shown");
    const UIDRef unused = OpenTestProject("Unused");
    // The view gives its project's name in other letter case, and that still counts as use.
    const UIDRef view = NewTestView("SHOWN");

    // The result is not a number of closed projects: this call returns 0 although it closes
    // Unused. The next returns 1 and does nothing, so Later stays open although no view shows it.
    EXPECT_EQ(fManager->RemoveUnusedProjects(), 0);
    EXPECT_TRUE(db->IsValidUID(shown.GetUID()));
    EXPECT_FALSE(db->IsValidUID(unused.GetUID()));
    OpenTestProject("Later");
    EXPECT_EQ(fManager->RemoveUnusedProjects(), 1);
    EXPECT_EQ(fManager->CountProjects(), 2) << "once per run";

    // Closing every project closes the views that show them too.
    fManager->CloseAllOpenProjects();
    EXPECT_EQ(fManager->CountProjects(), 0);
    EXPECT_FALSE(db->IsValidUID(view.GetUID()));
}

TEST_F(TBProjectManagerWorkspaceTest, AMultiUserWorkspaceKeepsEachMachinesFilesInALocalCache)
{
    SetWorkspace(fWorkspace, true);
    PMString error;
    ASSERT_EQ(fManager->EnsureLocalCacheStorageExists(PMString("Shop"), error), kSuccess) << error.GetUTF8String();
    IDFile snapshot;
    // The path can be asked for as text or as a file; null is passed for the form that is not
    // wanted.
    fManager->GetPathToFile(PMString("Shop"), ITBProjectManager::eSnapshotFile, nullptr, &snapshot);
    const fs::path local = snapshot.GetPath().parent_path();
    EXPECT_TRUE(fs::is_directory(local));
    EXPECT_EQ(local.string().find(fWorkspace.string()), std::string::npos) << "outside the shared folder";
    PMString root;
    fManager->GetPathToRootStorage(root);
    EXPECT_EQ(root, HostPath(fWorkspace));

    // What the machine kept of an earlier data source of the name goes with a new one's storage.
    WriteBytes(local / "Snapshot.dat", "earlier");
    ASSERT_EQ(fManager->EnsureLocalCacheStorageExists(PMString("Shop"), error), kSuccess);
    EXPECT_TRUE(fs::exists(local / "Snapshot.dat")) << "making sure changes nothing that is there";
    // Creating storage differs from making sure of it: the local folder is emptied of the earlier
    // snapshot, and the shared Shop/Data is made as well.
    ASSERT_EQ(fManager->CreateStorage(PMString("Shop"), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(fs::is_directory(local));
    EXPECT_FALSE(fs::exists(local / "Snapshot.dat"));
    EXPECT_TRUE(fs::is_directory(fWorkspace / "Shop/Data"));

    // A file where the local data folder should be cannot be made into one.
    fs::remove_all(local);
    // A plain file now has the exact path of the local data folder, so no folder can be made
    // there.
    WriteBytes(local, "in the way");
    EXPECT_EQ(fManager->EnsureLocalCacheStorageExists(PMString("Shop"), error), kTBErrorCreatingStorageErr);
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(TBProjectManagerWorkspaceTest, AProviderThatJoinsOtherSourcesNeedsNoKeyField)
{
    InterfacePtr<ITBProject> combined(OpenTestProject(PMString("Joined"), kTBCombinedProjectBoss), IID_ITBPROJECT);
    InterfacePtr<ITBProject> plain(OpenTestProject(PMString("Plain"), TestProviderClass(0)), IID_ITBPROJECT);
    ASSERT_TRUE(combined && plain);
    PMString error;
    // Both projects are asked the same question under a new name. The combined one may be saved,
    // while the one with an ordinary provider is refused because no key is defined.
    EXPECT_EQ(fManager->CanSaveProject(combined, PMString("Joined2"), kFalse, error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(fManager->CanSaveProject(plain, PMString("Plain2"), kFalse, error), kTBNoKeysDefinedErr);
}

}  // namespace
