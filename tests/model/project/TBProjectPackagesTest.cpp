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
#include "TBTestDataProvider.h"
#include "TBTestViews.h"
#include "commands/ICommand.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

class TBProjectPackagesTest : public ScriptedWorkspaceFixture {
protected:
    fs::path Workspace() const override { return First(); }
    fs::path First() const { return fSandbox / "First"; }
    fs::path Second() const { return fSandbox / "Second"; }
    fs::path Package() const { return fSandbox / "Package"; }

    UIDRef StoreProject(const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        EXPECT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        EXPECT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
        return project;
    }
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
    ArrangeView(panel, "SKU", "Name", 1);
    WriteBytes(fSandbox / "Libraries/Catalogue.indl", "library bytes");
    {
        InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
        options->SetLibraryLocation(HostPath(fSandbox / "Libraries/Catalogue.indl"));
        InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
        PMString error;
        ASSERT_EQ(shop->Save(TBProject::ePagination, error, kFalse), kSuccess) << error.GetUTF8String();
    }
    WriteBytes(First() / "Shop/Images/photo.png", "png");
    EXPECT_TRUE(fManager->Package_AnythingInImagesFolder(PMString("Shop")));

    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    const std::string manifest = ReadBytes(Package() / "manifest.xml");
    for (const char* part : {"includeimages = \"false\"", "name = \"Shop\"", "packagepath = \":Workspace:Shop\"",
                             "packagepath = \":Pagination Library:Catalogue.indl\"",
                             "name = \"Lamps/Desk\"", "packagepath = \":Open Panels:Lamps%2fDesk.xml\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " in " << manifest;
    EXPECT_FALSE(fs::exists(Package() / "Workspace/Shop/Images")) << "images were not asked for";
    EXPECT_TRUE(fs::is_regular_file(Package() / "Open Panels/Lamps%2fDesk.xml"));
    Utils<ITBCommands> commands;
    UIDRef closing = panel;
    ASSERT_EQ(commands->ProcessCommand(InterfacePtr<ICommand>(commands->QueryTBDSVDeleteBossCmd(closing)), kFalse,
                                       nullptr),
              kSuccess);
    utils.reset();
    fManager->CloseAllOpenProjects();

    SetWorkspace(Second());
    std::string error;
    ASSERT_EQ(Import(Package(), error), kSuccess) << error;
    for (const char* file : {"Data/Datasource.xml", "Data/Fields.xml"})
        EXPECT_EQ(ReadBytes(Second() / "Shop" / file), ReadBytes(First() / "Shop" / file)) << file;
    InterfacePtr<ITBProject> imported(fManager->QueryProjectByName(PMString("Shop"), 0));
    ASSERT_TRUE(imported) << "the imported data source is loaded";
    EXPECT_EQ(InterfacePtr<ITBRecordList>(imported, IID_ITBRECORDLIST)->Length(), 2);
    EXPECT_EQ(ReadBytes(Second() / "Shop/Assets/Catalogue.indl"), "library bytes");
    InterfacePtr<ITBPaginationOptions> options(imported, IID_ITBPAGINATIONOPTIONS);
    EXPECT_EQ(options->GetLibraryLocation(), HostPath(Second() / "Shop/Assets/Catalogue.indl"));
    EXPECT_NE(ReadBytes(Second() / "Shop/Data/Pagination.xml").find("Assets"), std::string::npos)
        << "the options were saved pointing at the copy";
    EXPECT_EQ(DescribeViews(imported), "Lamps/Desk: [SKU] Name | Name@1 down\n") << "one panel, the saved view";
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
    InterfacePtr<ILibrary>(made).reset();
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    options->SetLibraryLocation(HostPath(libraryFile.GetPath()));

    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_EQ(ReadBytes(Package() / "Pagination Library/Catalogue.indl"), ReadBytes(libraryFile.GetPath()));
    InterfacePtr<ILibrary> reopened(libraries->QueryLibraryByName(PMString("catalogue")));
    ASSERT_TRUE(reopened) << "open again after the copy";
    EXPECT_EQ(reopened->GetLibraryFile(), libraryFile);
    reopened.reset();

    // A library that is neither readable nor open is reported, and no manifest entry names it.
    options->SetLibraryLocation(HostPath(fSandbox / "Libraries/Missing.indl"));
    HeadlessUser::Get().ClearRecord();
    EXPECT_NE(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    EXPECT_EQ(ReadBytes(Package() / "manifest.xml").find("paginationlibrary"), std::string::npos);

    PMString name("a:b\\c/d");
    libraries->MangleLIbraryName(name);
    EXPECT_EQ(name.GetUTF8String(), "a[cn]b[bs]c[fs]d");
}

TEST_F(TBProjectPackagesTest, PackagesAreNeverWrittenIntoOrImportedFromTheWorkspace)
{
    StoreProject("Shop");
    const std::string before = Tree(First());
    EXPECT_EQ(fManager->Package(PMString("Shop"), HostPath(First()), kTrue), 1);
    EXPECT_EQ(fManager->Package(PMString("Shop"), HostPath(First() / "Shop"), kTrue), 1);
    EXPECT_EQ(Tree(First()), before);
    std::string error;
    EXPECT_EQ(Import(First() / "Shop", error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Import(First(), error), kTBPackageInsideWorkspaceErr);
    EXPECT_EQ(Tree(First()), before);
}

TEST_F(TBProjectPackagesTest, AFolderTreeWithoutAManifestInstallsUnderTheNameItsFoldersGive)
{
    StoreProject("Shop");
    fManager->CloseAllOpenProjects();
    fs::create_directories(Package() / "Workspace/Catalogues/2024");
    fs::copy(First() / "Shop", Package() / "Workspace/Catalogues/2024/Prices", fs::copy_options::recursive);
    fs::remove_all(First() / "Shop");

    std::string error;
    ASSERT_EQ(Import(Package() / "Workspace/Catalogues", error), kSuccess) << error;
    EXPECT_TRUE(fs::is_regular_file(First() / "Catalogues/2024/Prices/Data/Datasource.xml"));
    InterfacePtr<ITBProject> imported(fManager->QueryProjectByName(PMString("Catalogues:2024:Prices"), 0));
    ASSERT_TRUE(imported);
    EXPECT_EQ(DescribeViews(imported), "Catalogues:2024:Prices: SKU Name |\n") << "no saved panels: one new panel";

    fs::create_directories(fSandbox / "Nothing/Here");
    EXPECT_EQ(Import(fSandbox / "Nothing", error), kTBPackageDataSourceNotFoundErr);

    // A data source named like the group folder that now holds Prices is refused, not
    // offered as one to replace.
    fs::create_directories(fSandbox / "Other/Workspace");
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
    StoreProject("Shop");
    fs::create_directories(Package());
    ASSERT_EQ(fManager->Package(PMString("Shop"), HostPath(Package()), kFalse), 0);
    fManager->CloseAllOpenProjects();
    fs::remove_all(First() / "Shop");
    WriteBytes(fSandbox / "Outside/Data/Datasource.xml", ReadBytes(Package() / "Workspace/Shop/Data/Datasource.xml"));
    const std::string before = Tree(First());

    const auto manifest = [](const std::string& datasource) {
        return "<?xml version=\"1.0\"?><tabrova major=\"17\"><manifest>" + datasource + "</manifest></tabrova>";
    };
    struct Case {
        const char* what;
        std::string text;
    };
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
        EXPECT_NE(error.find("manifest.xml"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Tree(First()), before) << c.what;
        EXPECT_EQ(fManager->CountProjects(), 0) << c.what;
    }
}

}  // namespace
