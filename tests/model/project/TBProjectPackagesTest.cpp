// Packages: a data source packaged with its pagination library and open panel and imported
// into another workspace, a folder tree without a manifest installed under the name its folders give,
// and manifests that try to leave the package or name nothing usable refused whole.

#include "ScriptedWorkspaceFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBLibraryUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBStoredRowHashes.h"
#include "TBTestDataProvider.h"
#include "TBTestViews.h"
#include "base/FileUtils.h"
#include "commands/ICommand.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Moves data sources between workspaces through a package folder, with First, Second and Package
// lying side by side in the sandbox. A test stores a project through the real commands, packages
// it, closes all projects, then changes the package or the workspace and imports. Closing in
// between matters: a project found afterwards is the one the import loaded. Most checks compare
// the whole tree as text before and after, because a refused or failed import has to leave the
// workspace as it was.
class TBProjectPackagesTest : public ScriptedWorkspaceFixture {
protected:
    fs::path Workspace() const override { return First(); }
    fs::path First() const { return fSandbox / "First"; }
    fs::path Second() const { return fSandbox / "Second"; }
    fs::path Package() const { return fSandbox / "Package"; }

    // Runs the commands for a new project and for saving it, with the data source specifier set in
    // between. It returns a value, so it can use only non-fatal checks.
    UIDRef StoreProject(const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        EXPECT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        // The new project is known only from the command's item list, which is filled once the
        // command has been processed.
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        EXPECT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
        return project;
    }
    // "Shop" stored, packaged into Package() and closed.
    void PackageStoredShop(bool16 includeImages)
    {
        StoreProject("Shop");
        // The target folder is made beforehand. Package answers 0 for success, and the assertion
        // is fatal, which is why callers wrap this helper in ASSERT_NO_FATAL_FAILURE.
        fs::create_directories(Package());
        ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), includeImages), 0);
        fManager->CloseAllOpenProjects();
    }
    // Hands the message back as a standard string, so that tests can search it and print it beside
    // the code.
    int32 Import(const fs::path& folder, std::string& error)
    {
        PMString text;
        const int32 code = fManager->ImportFromPackage(IDFile(folder), text);
        error = text.GetUTF8String();
        return code;
    }
};

TEST_F(TBProjectPackagesTest, APackagedDataSourceImportsIntoAnotherWorkspaceWithItsLibraryAndPanel)
{
    UIDRef project = StoreProject("Shop");
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // The panel's name is no file name: its view file gets a safe one.
    const UIDRef panel = utils->NewDSV(PMString("Lamps/Desk"), kFalse, 1);
    ASSERT_NE(panel, UIDRef::gNull);
    // This arrangement is what the description "[SKU] Name | Name@1 down" at the end of the test
    // has to show again after the import.
    ArrangeView(panel, "SKU", "Name", 1);
    // The content is no real library. The test follows the bytes, first into the package and then
    // into the other workspace.
    WriteBytes(fSandbox / "Libraries/Catalogue.indl", "library bytes");
    {
        // The inner block releases both interfaces before the project is closed further down.
        InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
        options->SetLibraryLocation(HostPath(fSandbox / "Libraries/Catalogue.indl"));
        InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
        PMString error;
        ASSERT_EQ(shop->Save(TBProject::ePagination, error, kFalse), kSuccess) << error.GetUTF8String();
    }
    WriteBytes(First() / "Shop/Images/photo.png", "png");
    // The images folder is reported as filled, yet the packaging below runs without images. That
    // the package has no Images folder is thus the flag's doing and not for want of files.
    EXPECT_TRUE(fManager->Package_AnythingInImagesFolder(PMString("Shop")));

    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    const std::string manifest = ReadBytes(Package() / "manifest.xml");
    // Package paths start with a colon and separate their levels with colons. The panel keeps its
    // name "Lamps/Desk" in the manifest, while its file is Lamps%2fDesk.xml, because a slash in a
    // file name would start a new folder.
    for (const char* part : {"includeimages = \"false\"", "name = \"Shop\"", "packagepath = \":Workspace:Shop\"",
                             "packagepath = \":Pagination Library:Catalogue.indl\"",
                             "name = \"Lamps/Desk\"", "packagepath = \":Open Panels:Lamps%2fDesk.xml\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " in " << manifest;
    EXPECT_FALSE(fs::exists(Package() / "Workspace/Shop/Images")) << "images were not asked for";
    EXPECT_TRUE(fs::is_regular_file(Package() / "Open Panels/Lamps%2fDesk.xml"));
    Utils<ITBCommands> commands;
    UIDRef closing = panel;
    // The panel is deleted and the interface released before the projects are closed. The panel
    // described after the import can then only come from the package.
    ASSERT_EQ(commands->ProcessCommand(InterfacePtr<ICommand>(commands->QueryTBDSVDeleteBossCmd(closing)), kFalse,
                                       nullptr),
              kSuccess);
    utils.reset();
    fManager->CloseAllOpenProjects();

    SetWorkspace(Second());
    std::string error;
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    // Both files are compared byte for byte, so the import neither rewrites nor reorders them.
    for (const char* file : {"Data/Datasource.xml", "Data/Fields.xml"})
        EXPECT_EQ(ReadBytes(Second() / "Shop" / file), ReadBytes(First() / "Shop" / file)) << file;
    InterfacePtr<ITBProject> imported(fManager->QueryProjectByName(PMString("Shop"), 0));
    ASSERT_TRUE(imported) << "the imported data source is loaded";
    EXPECT_EQ(InterfacePtr<ITBRecordList>(imported, IID_ITBRECORDLIST)->Length(), 2);
    // The library moves from the package's own library folder into the data source's Assets
    // folder. The options name that copy and no longer the file in Libraries, which another
    // machine would not have.
    EXPECT_EQ(ReadBytes(Second() / "Shop/Assets/Catalogue.indl"), "library bytes");
    InterfacePtr<ITBPaginationOptions> options(imported, IID_ITBPAGINATIONOPTIONS);
    EXPECT_EQ(options->GetLibraryLocation(), HostPath(Second() / "Shop/Assets/Catalogue.indl"));
    EXPECT_NE(ReadBytes(Second() / "Shop/Data/Pagination.xml").find("Assets"), std::string::npos)
        << "the options were saved pointing at the copy";
    EXPECT_EQ(DescribeViews(imported), "Lamps/Desk: [SKU] Name | Name@1 down\n") << "one panel, the saved view";
}

// The row hashes a data source keeps beside its snapshot hold its user's key: a package, which
// copies the data folder whole, leaves them behind.
TEST_F(TBProjectPackagesTest, APackageLeavesTheRowHashesKeptBesideTheSnapshotBehind)
{
    StoreProject("Shop");
    // The snapshot has to exist, since the path of the row hashes is derived from it and its
    // arrival in the package is checked below.
    ASSERT_TRUE(fs::is_regular_file(First() / "Shop/Data/Snapshot.dat"));
    // Any content will do, as only the file's presence in the package is looked at.
    WriteBytes(TBStoredRowHashes::FileBeside(First() / "Shop/Data/Snapshot.dat"), "kept");
    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    // The snapshot itself goes along. Only the file beside it is left out, so the check would fail
    // if the whole folder had simply been skipped.
    EXPECT_TRUE(fs::is_regular_file(Package() / "Workspace/Shop/Data/Snapshot.dat"));
    EXPECT_FALSE(fs::exists(TBStoredRowHashes::FileBeside(Package() / "Workspace/Shop/Data/Snapshot.dat")));
}

// Packaging again into a folder replaces what the earlier packaging left only once the user
// agreed to the folders named; declined, the package folder stays as it was.
TEST_F(TBProjectPackagesTest, PackagingOverAnEarlierPackageAsksBeforeReplacingItsFolders)
{
    UIDRef project = StoreProject("Shop");
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    UIDRef panel = utils->NewDSV(PMString("Lamps"), kFalse, 1);
    ASSERT_NE(panel, UIDRef::gNull);
    WriteBytes(fSandbox / "Libraries/Catalogue.indl", "library bytes");
    InterfacePtr<ITBPaginationOptions>(project, IID_ITBPAGINATIONOPTIONS)
        ->SetLibraryLocation(HostPath(fSandbox / "Libraries/Catalogue.indl"));
    fs::create_directories(Package());
    // Notes is no folder that packaging writes. It must neither be named in the question nor
    // touched after a "Yes".
    WriteBytes(Package() / "Notes/mine.txt", "mine");
    // Alerts from the set-up are dropped, so that the check below sees only what this packaging
    // asked.
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "nothing to replace";

    // This file tells whether the folder was replaced whole: it stays after "No" and is gone after
    // "Yes", although the new packaging writes only Lamps.xml.
    WriteBytes(Package() / "Open Panels/old.xml", "old panel");
    const std::string before = Tree(Package());
    // Answer 2 declines. Packaging then returns something other than 0 and leaves every file in
    // the package folder in place.
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_NE(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_EQ(Tree(Package()), before);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    const std::string text = alerts[0].fText.GetUTF8String();
    // One question names all the folders to be replaced by their full paths, so the user is not
    // asked folder by folder.
    for (const char* folder : {"Workspace/Shop", "Pagination Library", "Open Panels"})
        EXPECT_NE(text.find((Package() / folder).string()), std::string::npos) << folder << ": " << text;
    EXPECT_EQ(text.find("Notes"), std::string::npos) << text;
    EXPECT_EQ(text.find("Linked Data Sources"), std::string::npos) << "there are none: " << text;

    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_FALSE(fs::exists(Package() / "Open Panels/old.xml"));
    EXPECT_TRUE(fs::is_regular_file(Package() / "Open Panels/Lamps.xml"));
    EXPECT_EQ(ReadBytes(Package() / "Notes/mine.txt"), "mine");

    Utils<ITBCommands> commands;
    // The panel is still open at this point and is deleted before the fixture goes down.
    ASSERT_EQ(
        commands->ProcessCommand(InterfacePtr<ICommand>(commands->QueryTBDSVDeleteBossCmd(panel)), kFalse, nullptr),
        kSuccess);
}

TEST_F(TBProjectPackagesTest, AnOpenPaginationLibraryIsClosedForTheCopyAndOpenedAgain)
{
    UIDRef project = StoreProject("Shop");
    fs::create_directories(fSandbox / "Libraries");
    const IDFile libraryFile(fSandbox / "Libraries/Catalogue.indl");
    Utils<ITBLibraryUtils> libraries;
    InterfacePtr<ILibraryService> service(libraries->QueryLibraryService());
    ASSERT_TRUE(service);
    ILibrary* made = nullptr;
    ASSERT_EQ(service->CreateLibrary(libraryFile, &made), kSuccess);
    // The pointer handed out by CreateLibrary carries a reference. Wrapping it and resetting the
    // wrapper gives that reference back, while the library itself stays open for the packaging
    // below.
    InterfacePtr<ILibrary>(made).reset();
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    options->SetLibraryLocation(HostPath(libraryFile.GetPath()));

    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    // The copy has to match the file in full, even though the library was open when packaging
    // began.
    EXPECT_EQ(ReadBytes(Package() / "Pagination Library/Catalogue.indl"), ReadBytes(libraryFile.GetPath()));
    // The library is looked up without its extension and in other letter case, and is found as
    // "Catalogue.indl".
    InterfacePtr<ILibrary> reopened(libraries->QueryLibraryByName(PMString("catalogue")));
    ASSERT_TRUE(reopened) << "open again after the copy";
    EXPECT_EQ(reopened->GetLibraryFile(), libraryFile);
    // The reference is given up before the next packaging, so that the test itself does not hold
    // the library.
    reopened.reset();

    // A library that is neither readable nor open is reported, and no manifest entry names it.
    options->SetLibraryLocation(HostPath(fSandbox / "Libraries/Missing.indl"));
    HeadlessUser::Get().ClearRecord();
    // The result reports the failure, but packaging still writes a manifest. The one from the
    // first run stood in the same folder, so the missing element shows that it was written anew.
    EXPECT_NE(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_EQ(ReadBytes(Package() / "manifest.xml").find("paginationlibrary"), std::string::npos);

    // The name is changed in place. Its text is a:b\c/d, and each separator becomes a bracketed
    // code: the colon [cn], the backslash [bs] and the slash [fs].
    PMString name("a:b\\c/d");
    libraries->MangleLIbraryName(name);
    EXPECT_EQ(name.GetUTF8String(), "a[cn]b[bs]c[fs]d");
}

TEST_F(TBProjectPackagesTest, PackagesAreNeverWrittenIntoOrImportedFromTheWorkspace)
{
    StoreProject("Shop");
    const std::string before = Tree(First());
    // Both the workspace folder itself and a data source's folder inside it are refused as targets
    // with 1, before anything is written.
    EXPECT_EQ(fManager->Package(PMString("Shop"), HostPath(First()), kTrue), 1);
    EXPECT_EQ(fManager->Package(PMString("Shop"), HostPath(First() / "Shop"), kTrue), 1);
    EXPECT_EQ(Tree(First()), before);
    std::string error;
    EXPECT_EQ(Import(First() / "Shop", error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Import(First(), error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Tree(First()), before);

    // Nor from a folder that holds the workspace: chosen, or found by its manifest above
    // the chosen folder, it would name the workspace's own data source as the source.
    EXPECT_EQ(Import(fSandbox, error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Tree(First()), before);
    // The path ":First:Shop" counts from the sandbox, where the manifest lies, and so leads
    // straight to the stored Shop. The folder chosen below is empty, which makes the import look
    // for a manifest further up.
    WriteBytes(fSandbox / "manifest.xml",
               "<?xml version=\"1.0\"?><tabrova major=\"17\"><manifest><datasource "
               "name=\"Shop\" packagepath=\":First:Shop\"/></manifest></tabrova>");
    fs::create_directories(fSandbox / "Chosen");
    EXPECT_EQ(Import(fSandbox / "Chosen", error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Tree(First()), before);
    fs::remove(fSandbox / "manifest.xml");

    // Packaging into the folder that holds a workspace named "Workspace" would copy the
    // data source's folders over themselves.
    fManager->CloseAllOpenProjects();
    // The target Nest lies outside the workspace, so a check for folders inside it would let this
    // through. A package puts its data source in Workspace/Lamps, and under Nest that is the
    // stored Lamps itself.
    SetWorkspace(fSandbox / "Nest/Workspace");
    StoreProject("Lamps");
    // A photo and a library are put in so that the loss of either folder would show in the tree.
    WriteBytes(fSandbox / "Nest/Workspace/Lamps/Images/photo.png", "png");
    WriteBytes(fSandbox / "Nest/Workspace/Lamps/Assets/Catalogue.indl", "library");
    const std::string nest = Tree(fSandbox / "Nest");
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(fManager->Package(PMString("Lamps"), HostPath(fSandbox / "Nest"), kTrue), 1);
    EXPECT_EQ(Tree(fSandbox / "Nest"), nest);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // The refusal is told to the user in a single alert that names the chosen folder; the code
    // alone would not say which one.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find(HostPath(fSandbox / "Nest").GetUTF8String()), std::string::npos)
        << alerts[0].fText.GetUTF8String();
}

TEST_F(TBProjectPackagesTest, OnlyFilesAndFoldersComeOutOfAPackage)
{
    // Images are packaged as well, because two of the cases put a link inside the Images folder or
    // in its place.
    ASSERT_NO_FATAL_FAILURE(PackageStoredShop(kTrue));
    // With Shop gone from the workspace, no question about replacing it comes up and each import
    // fails for the case's own reason.
    fs::remove_all(First() / "Shop");
    // Every case damages the package, so an undamaged copy is kept to start each one from.
    fs::copy(Package(), fSandbox / "Pristine", fs::copy_options::recursive);
    WriteBytes(fSandbox / "Outside/victim.txt", "precious");
    fs::create_directories(fSandbox / "Outside/photos");
    const fs::path outside = fSandbox / "Outside", shop = Package() / "Workspace/Shop";
    // Two trees are watched: the workspace must gain nothing, and the folder the links lead to
    // must lose nothing.
    const std::string before = Tree(First()), kept = Tree(outside);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        ErrorCode expected;
    };
    // A link followed during the copy would bring outside files into the workspace, and opening a
    // pipe with no writer would wait forever. These cases fail in the copying. The last one fails
    // earlier, while the manifest is read, because its package path leads through a link out of
    // the package.
    const Case cases[] = {
        {"an image folder linking outside",
         [&] {
             fs::remove_all(shop / "Images");
             fs::create_directory_symlink(outside, shop / "Images");
         },
         kTBErrorCopyingStorageErr},
        {"a folder of images linking outside", [&] { fs::create_directory_symlink(outside, shop / "Images/photos"); },
         kTBErrorCopyingStorageErr},
        {"a script linking outside", [&] { fs::create_symlink(outside / "victim.txt", shop / "Scripts/a.lua"); },
         kTBErrorCopyingStorageErr},
        {"a data file linking outside",
         [&] {
             fs::remove(shop / "Data/Fields.xml");
             fs::create_symlink(outside / "victim.txt", shop / "Data/Fields.xml");
         },
         kTBErrorCopyingStorageErr},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo((shop / "Assets/pipe").c_str(), 0600), 0); },
         kTBErrorCopyingStorageErr},
        {"the data source reached through a link out of the package",
         [&] {
             fs::rename(Package() / "Workspace", outside / "Workspace");
             fs::create_directory_symlink(outside / "Workspace", Package() / "Workspace");
         },
         kTBErrorReadingXMLErr},
    };
    for (const Case& c : cases) {
        // Removing the package takes away its links but not what they lead to. The Workspace
        // folder that the last case moves outside is therefore cleared separately.
        fs::remove_all(Package());
        fs::remove_all(outside / "Workspace");
        fs::copy(fSandbox / "Pristine", Package(), fs::copy_options::recursive);
        // The assertion in a case's lambda returns only from the lambda, so the wrapper is needed
        // to stop the test.
        ASSERT_NO_FATAL_FAILURE(c.arrange()) << c.what;
        std::string error;
        EXPECT_EQ(Import(Package(), error), c.expected) << c.what << ": " << error;
        EXPECT_EQ(Tree(First()), before) << c.what;
        // No project stays registered for a data source whose import was refused.
        EXPECT_EQ(fManager->CountProjects(), 0) << c.what;
    }
    // What the last case moved here is removed first. The rest, victim.txt and the photos folder,
    // must be as it was.
    fs::remove_all(outside / "Workspace");
    EXPECT_EQ(Tree(outside), kept);
}

TEST_F(TBProjectPackagesTest, AnImportThatFailsKeepsTheDataSourcesItWouldHaveReplaced)
{
    ASSERT_NO_FATAL_FAILURE(PackageStoredShop(kFalse));
    StoreProject("Other");
    // Shop's packaged files serve for the linked data source too. Only the manifest below makes
    // two data sources of them.
    fs::copy(Package() / "Workspace/Shop", Package() / "Workspace/Other", fs::copy_options::recursive);
    WriteBytes(Package() / "manifest.xml",
               "<?xml version=\"1.0\"?><tabrova major=\"17\"><manifest><datasource name=\"Shop\" "
               "packagepath=\":Workspace:Shop\"/><linkeddatasources><datasource name=\"Other\" "
               "packagepath=\":Workspace:Other\"/></linkeddatasources></manifest></tabrova>");
    fs::copy(Package(), fSandbox / "Pristine", fs::copy_options::recursive);
    // The workspace's own copies hold what the package does not.
    WriteBytes(First() / "Shop/Images/mine.png", "mine");
    WriteBytes(First() / "Other/Scripts/mine.lua", "mine too");
    const std::string before = Tree(First());

    // The answers go to the questions about replacing, for the main data source first and then for
    // the linked one. Here 1 agrees and 3 cancels.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int16> answers;
    };
    const fs::path packaged = Package() / "Workspace";
    // In every case the user has agreed to replace Shop, and something fails afterwards. A fault
    // in the linked data source, or a cancel at its question, has to keep Shop as well. The
    // cut-off Datasource.xml copies like any other file, so that case fails in reading and not in
    // copying.
    const Case cases[] = {
        {"a named pipe in the data source",
         [&] { ASSERT_EQ(mkfifo((packaged / "Shop/Assets/pipe").c_str(), 0600), 0); },
         {1, 1}},
        {"a named pipe in the linked data source",
         [&] { ASSERT_EQ(mkfifo((packaged / "Other/Assets/pipe").c_str(), 0600), 0); },
         {1, 1}},
        {"an XML error in a packaged file",
         [&] { WriteBytes(packaged / "Shop/Data/Datasource.xml", "<tabrova><da"); },
         {1, 1}},
        {"the linked data source's question cancelled", [] {}, {1, 3}},
    };
    for (const Case& c : cases) {
        fs::remove_all(Package());
        fs::copy(fSandbox / "Pristine", Package(), fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(c.arrange()) << c.what;
        for (int16 answer : c.answers) HeadlessUser::Get().QueueAlertAnswer(answer);
        std::string error;
        // The codes differ from cause to cause; what the cases share is that the import does not
        // succeed.
        EXPECT_NE(Import(Package(), error), kSuccess) << c.what;
        EXPECT_EQ(Tree(First()), before) << c.what;
        // No answer is left over, so both questions were asked in every case, including those that
        // fail because of the files.
        EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u) << c.what;
    }

    // Agreed to and complete, the import replaces both whole.
    fs::remove_all(Package());
    fs::copy(fSandbox / "Pristine", Package(), fs::copy_options::recursive);
    // No answers are queued for this import. Both questions are still asked and take their
    // default, which agrees.
    HeadlessUser::Get().ClearRecord();
    std::string error;
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    EXPECT_FALSE(fs::exists(First() / "Shop/Images/mine.png"));
    EXPECT_FALSE(fs::exists(First() / "Other/Scripts/mine.lua"));
    EXPECT_TRUE(fs::is_regular_file(First() / "Other/Data/Datasource.xml"));
    // A folder set aside or half installed would have a name starting with a dot; none may remain
    // once the import is done.
    for (const fs::directory_entry& entry : fs::directory_iterator(First()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "nothing left beside: " << entry.path();
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // The questions come in the order of installation names in the manifest: the main data source,
    // then the linked one.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\"Shop\""), std::string::npos) << alerts[0].fText.GetUTF8String();
    EXPECT_NE(alerts[1].fText.GetUTF8String().find("\"Other\""), std::string::npos) << alerts[1].fText.GetUTF8String();
}

// A packaged data source, or one it links, whose name differs only in letter case from a
// stored one's is refused naming that one, before anything is installed.
TEST_F(TBProjectPackagesTest, APackagedNameDifferingOnlyInLetterCaseFromAStoredOneIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(PackageStoredShop(kFalse));
    StoreProject("Other");
    fManager->CloseAllOpenProjects();
    // The folder gets the same lower-case name as the linked entry, so its package path leads to a
    // real data source and only the name can be at fault.
    fs::copy(Package() / "Workspace/Shop", Package() / "Workspace/other", fs::copy_options::recursive);
    const std::string before = Tree(First());
    // A null fLinked leaves the linked element out. fTaken is the stored spelling that the message
    // has to give.
    const struct {
        const char* fMain;
        const char* fLinked;
        const char* fTaken;
    } cases[] = {{"SHOP", nullptr, "Shop"}, {"Shop", "other", "Other"}};
    // In the first round "SHOP" meets the stored "Shop" and is refused without a question. In the
    // second "Shop" matches exactly and may be replaced, but then "other" meets "Other".
    for (const auto& c : cases) {
        std::string manifest =
            std::string("<?xml version=\"1.0\"?><tabrova major=\"17\"><manifest><datasource name=\"") + c.fMain +
            "\" packagepath=\":Workspace:Shop\"/>";
        if (c.fLinked)
            manifest += std::string("<linkeddatasources><datasource name=\"") + c.fLinked +
                        "\" packagepath=\":Workspace:other\"/></linkeddatasources>";
        WriteBytes(Package() / "manifest.xml", manifest + "</manifest></tabrova>");
        // Replacing the stored "Shop" is agreed to; the linked name is refused after it.
        if (c.fLinked) HeadlessUser::Get().QueueAlertAnswer(1);
        std::string error;
        EXPECT_EQ(Import(Package(), error), kTBProjectExistsErr) << c.fMain;
        // In the second round this shows that the question about Shop was really asked before the
        // refusal.
        EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u) << c.fMain;
        EXPECT_EQ(error, std::string("A data source named \"") + c.fTaken + "\" already exists.");
        // Agreeing to replace Shop has no effect on disk while a later name can still be refused.
        EXPECT_EQ(Tree(First()), before) << c.fMain;
        EXPECT_EQ(fManager->CountProjects(), 0) << c.fMain;
    }
}

TEST_F(TBProjectPackagesTest, InAMultiUserWorkspaceTheLocalFilesAreReplacedTogetherWithTheRest)
{
    ASSERT_NO_FATAL_FAILURE(PackageStoredShop(kFalse));
    // With a sub-project, whose own files come along into both places.
    fs::copy(Package() / "Workspace/Shop", fSandbox / "Europe", fs::copy_options::recursive);
    // The sub-project is prepared outside and then moved in. Copying Shop straight into a folder
    // below itself would copy into the tree being read.
    fs::create_directories(Package() / "Workspace/Shop/Data/Data Sources");
    fs::rename(fSandbox / "Europe", Package() / "Workspace/Shop/Data/Data Sources/Europe");
    SetWorkspace(Second(), true);
    std::string error;
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    fManager->CloseAllOpenProjects();
    // Asks for the snapshot's path as text and turns it into a file path. Where that file lies
    // shows which place the manager uses for the user's own files.
    const auto snapshotOf = [this](const char* name) {
        PMString snapshot;
        fManager->GetPathToFile(PMString(name), ITBProjectManager::eSnapshotFile, &snapshot, nullptr);
        IDFile file;
        FileUtils::PMStringToIDFile(snapshot, file);
        return file.GetPath();
    };
    // The snapshot lies in the data source's Data folder, so two steps up give the local folder of
    // Shop.
    const fs::path snapshot = snapshotOf("Shop"), local = snapshot.parent_path().parent_path();
    ASSERT_TRUE(fs::is_regular_file(snapshot)) << "the user's own files lie in the local cache";
    // The import divides the sub-project's files as well: its snapshot goes to the local cache,
    // while Fields.xml goes to the shared workspace. The shared Shop holds no snapshot at all.
    EXPECT_TRUE(fs::is_regular_file(snapshotOf("Shop/Europe")));
    EXPECT_TRUE(fs::is_regular_file(Second() / "Shop/Data/Data Sources/Europe/Data/Fields.xml"));
    EXPECT_FALSE(fs::exists(Second() / "Shop/Data/Snapshot.dat"));
    // One marker goes into the shared folder and one into the local one. Both must survive the
    // failed import and both must go with the successful one.
    WriteBytes(Second() / "Shop/Images/mine.png", "mine");
    WriteBytes(local / "Data/mine.txt", "mine too");
    // The local tree is taken one level above Shop, so that anything left beside it would show
    // too.
    const std::string shared = Tree(Second()), own = Tree(local.parent_path());

    // The pipe lies among the shared files, yet its failure must keep the local files unchanged as
    // well.
    ASSERT_EQ(mkfifo((Package() / "Workspace/Shop/Assets/pipe").c_str(), 0600), 0);
    EXPECT_EQ(Import(Package(), error), kTBErrorCopyingStorageErr);
    EXPECT_EQ(Tree(Second()), shared);
    EXPECT_EQ(Tree(local.parent_path()), own);

    fs::remove(Package() / "Workspace/Shop/Assets/pipe");
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    EXPECT_FALSE(fs::exists(Second() / "Shop/Images/mine.png"));
    EXPECT_FALSE(fs::exists(local / "Data/mine.txt"));
    EXPECT_TRUE(fs::is_regular_file(snapshot));
    // Both places are scanned for leftovers, since the replacement works in each of them.
    for (const fs::path& folder : {Second(), local.parent_path()})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().front(), '.') << "nothing left beside: " << entry.path();
}

TEST_F(TBProjectPackagesTest, AFolderTreeWithoutAManifestInstallsUnderTheNameItsFoldersGive)
{
    StoreProject("Shop");
    fManager->CloseAllOpenProjects();
    fs::create_directories(Package() / "Workspace/Catalogues/2024");
    // The tree is put together by hand from a stored data source and gets no manifest, so the name
    // can come only from its folders.
    fs::copy(First() / "Shop", Package() / "Workspace/Catalogues/2024/Prices", fs::copy_options::recursive);
    fs::remove_all(First() / "Shop");

    std::string error;
    // The chosen folder lies below "Workspace", but its own level still counts: the name is
    // "Catalogues:2024:Prices" and not "2024:Prices".
    ASSERT_EQ(Import(Package() / "Workspace/Catalogues", error), kSuccess) << error;
    EXPECT_TRUE(fs::is_regular_file(First() / "Catalogues/2024/Prices/Data/Datasource.xml"));
    InterfacePtr<ITBProject> imported(fManager->QueryProjectByName(PMString("Catalogues:2024:Prices"), 0));
    ASSERT_TRUE(imported);
    EXPECT_EQ(DescribeViews(imported), "Catalogues:2024:Prices: SKU Name |\n") << "no saved panels: one new panel";

    // Folders without any data source give their own code, unlike a manifest that cannot be used.
    fs::create_directories(fSandbox / "Nothing/Here");
    EXPECT_EQ(Import(fSandbox / "Nothing", error), kTBPackageDataSourceNotFoundErr);

    // A data source named like the group folder that now holds Prices is refused, not
    // offered as one to replace.
    fs::create_directories(fSandbox / "Other/Workspace");
    // Here Catalogues is itself a data source directly under Workspace. In the workspace the same
    // name is the folder that leads to Prices, and replacing it would delete Prices.
    fs::copy(First() / "Catalogues/2024/Prices", fSandbox / "Other/Workspace/Catalogues", fs::copy_options::recursive);
    const std::string before = Tree(First());
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Import(fSandbox / "Other", error), kTBBadProjectNameErr);
    EXPECT_NE(error.find("\"Catalogues\" names a folder that is no data source"), std::string::npos) << error;
    EXPECT_EQ(Tree(First()), before);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(TBProjectPackagesTest, HostileOrBrokenManifestsAreRefusedBeforeAnythingIsInstalled)
{
    ASSERT_NO_FATAL_FAILURE(PackageStoredShop(kFalse));
    // No stored Shop is left, so no question comes up and a change in the tree could only be
    // something newly installed.
    fs::remove_all(First() / "Shop");
    // The folder outside holds a real Datasource.xml. Paths that climb out would find something
    // usable, so they have to be refused for where they lead.
    WriteBytes(fSandbox / "Outside/Data/Datasource.xml", ReadBytes(Package() / "Workspace/Shop/Data/Datasource.xml"));
    const std::string before = Tree(First());

    // Wraps a data source element in the surrounding elements, so that each case shows only the
    // part that is wrong.
    const auto manifest = [](const std::string& datasource) {
        return "<?xml version=\"1.0\"?><tabrova major=\"17\"><manifest>" + datasource + "</manifest></tabrova>";
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // From the package, ":..:Outside" leads one level up and into the sandbox's Outside folder.
    // Names are checked like paths: "..:Shop" climbs, "A::Shop" has an empty level, and "a/b" uses
    // the slash of a sub-project. In the cases with a linked source or a library the main entry is
    // in order, and the import is still refused whole.
    const Case cases[] = {
        {"climbs out", manifest("<datasource name=\"Shop\" packagepath=\":..:Outside\"/>")},
        {"climbs out with slashes", manifest("<datasource name=\"Shop\" packagepath=\"/../Outside\"/>")},
        {"absolute", manifest("<datasource name=\"Shop\" packagepath=\"" +
                              HostPath(fSandbox / "Outside").GetUTF8String() + "\"/>")},
        {"name with levels that climb", manifest("<datasource name=\"..:Shop\" packagepath=\":Workspace:Shop\"/>")},
        {"name with a slash", manifest("<datasource name=\"a/b\" packagepath=\":Workspace:Shop\"/>")},
        {"empty level", manifest("<datasource name=\"A::Shop\" packagepath=\":Workspace:Shop\"/>")},
        {"no package path", manifest("<datasource name=\"Shop\"/>")},
        {"package path to nothing", manifest("<datasource name=\"Shop\" packagepath=\":Workspace:None\"/>")},
        {"linked source climbs out",
         manifest("<datasource name=\"Shop\" packagepath=\":Workspace:Shop\"/><linkeddatasources><datasource "
                  "name=\"Other\" packagepath=\":..:Outside\"/></linkeddatasources>")},
        {"library outside", manifest("<datasource name=\"Shop\" packagepath=\":Workspace:Shop\"><paginationlibrary "
                                     "packagepath=\":..:Outside:Data:Datasource.xml\"/></datasource>")},
        {"unparsable", "<tabrova><manifest"},
        {"no datasource element", manifest("")},
    };
    for (const Case& c : cases) {
        WriteBytes(Package() / "manifest.xml", c.text);
        std::string error;
        EXPECT_EQ(Import(Package(), error), kTBErrorReadingXMLErr) << c.what;
        // The message names the manifest, so the user learns which file could not be used.
        EXPECT_NE(error.find("manifest.xml"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Tree(First()), before) << c.what;
        EXPECT_EQ(fManager->CountProjects(), 0) << c.what;
    }
}

}  // namespace

// Scripts a package brings are recorded by the import, for the data source and the sub-project
// alike; a record the package carries itself is not taken, so a package cannot let its own
// scripts reach the system. Left confined, the loaded data source's event script reaches no file.
TEST_F(TBProjectPackagesTest, APackageCannotLetItsOwnScriptsReachTheSystem)
{
    StoreProject("Shop");
    fManager->CloseAllOpenProjects();
    const fs::path packaged = Package() / "Workspace/Prices";
    fs::create_directories(Package() / "Workspace");
    fs::copy(First() / "Shop", packaged, fs::copy_options::recursive);
    fs::remove_all(First() / "Shop");
    const fs::path reached = fSandbox / "reached.txt";
    // The script leaves a file in the sandbox if it can open one, so that file's existence is the
    // proof of a script reaching the system.
    WriteBytes(packaged / "Scripts/PostLoadDataSource.lua",
               "local f = io.open('" + reached.string() + "', 'w'); f:write('x'); f:close()");
    // No event is tied to this script. It stays in the package for the second import, where it is
    // the one listed in the question.
    WriteBytes(packaged / "Scripts/Menus/Tools.lua", "print('tools')");
    // The package brings its own record, which claims system access for its event script. The last
    // checks look for any trace of that claim.
    WriteBytes(
        packaged / "Data/PackagedScripts.xml",
        "<packagedscripts><script name=\"PostLoadDataSource.lua\" digest=\"\" access=\"system\"/></packagedscripts>");
    fs::copy(packaged, fSandbox / "Outlet", fs::copy_options::recursive);
    fs::create_directories(packaged / "Data/Data Sources");
    // The sub-project is copied aside first and moved in afterwards, so the folder is not copied
    // into itself. It carries the same scripts and the same record as its parent.
    fs::rename(fSandbox / "Outlet", packaged / "Data/Data Sources/Outlet");

    std::string error;
    const int32 imported = Import(Package(), error);
    // The file is looked for before the result, since it matters whichever way the import ended.
    EXPECT_FALSE(fs::exists(reached)) << "the packaged script reached the system";
    EXPECT_NE(imported, kSuccess) << "the confined event script fails where it reaches for a file";
    HeadlessUser::Get().ClearRecord();
    // With the event scripts gone from the data source and its sub-project, the import can finish
    // and its records can be read.
    fs::remove(packaged / "Scripts/PostLoadDataSource.lua");
    fs::remove(packaged / "Data/Data Sources/Outlet/Scripts/PostLoadDataSource.lua");
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // One question covers both data sources. It is also the only alert, so the failed import left
    // no Prices behind that would have to be replaced.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAnswer, 2) << "No, the default";
    // Each data source has its own line, with a carriage return between them, and the script's
    // path is given below the Scripts folder.
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\"Prices\": Menus/Tools.lua\r\"Prices:Outlet\": Menus/Tools.lua"),
              std::string::npos)
        << alerts[0].fText.GetUTF8String();
    // Each data source has its record in its own Data folder, under the same file name that the
    // package used for the one it brought.
    for (const fs::path& data : {First() / "Prices/Data", First() / "Prices/Data/Data Sources/Outlet/Data"}) {
        const std::string record = ReadBytes(data / "PackagedScripts.xml");
        // The spaces around the equals sign are not in the packaged record, so this text comes
        // from the one the import wrote.
        EXPECT_NE(record.find("name = \"Menus/Tools.lua\""), std::string::npos) << record;
        EXPECT_NE(record.find("access = \"confined\""), std::string::npos) << record;
        EXPECT_EQ(record.find("system"), std::string::npos) << record;
    }
}
