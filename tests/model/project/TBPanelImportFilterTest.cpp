// Saved panel files through the host's Open and Place: the import provider recognises them
// by their exact declaration and the product word within 511 bytes, or by their extension;
// importing one opens the data source it names (loading it from the workspace) with a new
// panel showing the saved view, and places nothing, telling the user what could not be done.

#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBPanelImportFilter.h"
#include "TBTestViews.h"
#include "TBTestDataProvider.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandMgr.h"
#include "layout/IHierarchy.h"
#include "database/IDataBase.h"
#include "links/FileOpener.h"
#include "links/IFormatType.h"
#include "links/IImportProvider.h"
#include "links/LinksIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Taken from the filter itself, so that the files written here begin with exactly the bytes it
// looks for.
const std::string kDeclaration = TBPanelImportFilter::kMagicToken;

// The datasource text goes in as it stands, so a caller can leave out the name attribute, or pass
// an empty string for a file with no datasource element.
std::string PanelFile(const std::string& datasource)
{
    return kDeclaration + "\n<tabrova major=\"17\">" + datasource + "<view/></tabrova>\n";
}

class TBPanelImportFilterTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function only; the wrapper stops
        // this one too, before fSandbox is used.
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(fSandbox / "Workspace");
        RegisterTestDataProviders({"Test"});
        // The first row holds the field names, which come back as the columns "SKU Name" in the
        // view descriptions below.
        TestProviderScript().fTable = {{"SKU", "Name"}, {"1", "Lamp"}};
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    void TearDown() override
    {
        // The manager belongs to the session, so the reference to it is let go before the base
        // fixture takes the host down.
        fManager.reset();
        FilesHostFixture::TearDown();
    }

    // A data source saved in the workspace and closed again.
    void StoreClosedProject(const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands->QueryTBNewProjectCmd(PMString("Test")));
        ASSERT_EQ(commands->ProcessCommand(command, kFalse, nullptr), kSuccess);
        // The new project is known only once the command has been processed, through the command's
        // item list.
        UIDRef project = command->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDataProvider>(project, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), kTrue));
        PMString error;
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
        // With no project left open, a test that later finds this one open knows that it was
        // loaded again from the workspace.
        fManager->CloseAllOpenProjects();
        ASSERT_EQ(fManager->CountProjects(), 0);
    }
    bool IsOpen(const char* name) const
    {
        // The second argument is 0 here, to look without loading; the test that saves a view
        // passes 1 to get the project just closed.
        InterfacePtr<ITBProject> project(fManager->QueryProjectByName(PMString(name), 0));
        return project != nullptr;
    }
    // The texts of the alerts shown since the last call.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        HeadlessUser::Get().ClearRecord();
        return texts;
    }
    // Undo support is read from the command manager at the root of the workspace database. Tests
    // ask after an import, successful or refused, to see that the setting was not left off.
    static bool16 WorkspaceUndoSupport()
    {
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        InterfacePtr<ICommandMgr> commands(db, db->GetRootUID(), IID_ICOMMANDMGR);
        return commands ? commands->GetUndoSupport() : kTrue;
    }

    InterfacePtr<ITBProjectManager> fManager;
};

TEST_F(TBPanelImportFilterTest, OnlySavedPanelFilesAreRecognised)
{
    // Created by its boss ID and not constructed directly, so the test also covers the
    // registration.
    InterfacePtr<IImportProvider> filter(
        static_cast<IImportProvider*>(CreateObject(kTBPanelImportFilterBoss, IID_IIMPORTPROVIDER)));
    ASSERT_TRUE(filter) << "registered with the plug-in";
    // Other numbers here rest on this length: 55 + 460 spaces puts the product word at offset 515,
    // past the 511 bytes looked at, and the start of a saved file compared below is 56 bytes, the
    // declaration and a line feed.
    ASSERT_EQ(kDeclaration.size(), 55u);
    struct Case {
        const char* what;
        std::string bytes;
        int32 expected;
    };
    const Case cases[] = {
        {"a saved panel", kDeclaration + "\n<tabrova major=\"17\"><view/></tabrova>", IImportProvider::kCanImport},
        {"the word in a comment", kDeclaration + "<!-- tabrova --><x/>", IImportProvider::kCanImport},
        {"the word in upper case only", kDeclaration + "\n<Tabrova/>", IImportProvider::kCannotImport},
        {"single quotes", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><tabrova/>",
         IImportProvider::kCannotImport},
        {"a byte-order mark first", "\xEF\xBB\xBF" + kDeclaration + "<tabrova/>", IImportProvider::kCannotImport},
        {"the word past 511 bytes", kDeclaration + std::string(460, ' ') + "<tabrova/>",
         IImportProvider::kCannotImport},
        {"too short", "<?xml", IImportProvider::kCannotImport},
    };
    for (const Case& c : cases) {
        InterfacePtr<IPMStream> stream(new MemoryStream(std::vector<uint8>(c.bytes.begin(), c.bytes.end())));
        // The stream is handed over away from its start, so recognition must not depend on where
        // the caller left the position.
        stream->Seek(7, IPMStream::kSeekFromStart);
        EXPECT_EQ(filter->CanImportThisStream(stream), c.expected) << c.what;
    }
    // A stream made without bytes is one to write to, and has no content to recognise.
    InterfacePtr<IPMStream> writing(new MemoryStream());
    EXPECT_EQ(filter->CanImportThisStream(writing), IImportProvider::kCannotImport);

    // Either the file type or the extension is enough alone. The extension xml is not, since it
    // says nothing of the content: such files are recognised by their bytes, as the next test does
    // with "Shop panel.xml".
    EXPECT_EQ(filter->CanImportThisType(IFormatType(TBPanelImportFilter::kFileType, PMString())),
              IImportProvider::kCanImport);
    EXPECT_EQ(filter->CanImportThisType(IFormatType(0, PMString("tbpanel"))), IImportProvider::kCanImport);
    EXPECT_EQ(filter->CanImportThisType(IFormatType(0, PMString("xml"))), IImportProvider::kCannotImport);
    EXPECT_EQ(filter->CanImportThisType(IFormatType()), IImportProvider::kCannotImport);
}

TEST_F(TBPanelImportFilterTest, OpeningASavedPanelFileOpensItsDataSourceAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(StoreClosedProject("Shop"));
    const fs::path file = fSandbox / "Shop panel.xml";
    WriteBytes(file, PanelFile("<datasource name=\"Shop\"/>"));
    Alerts();

    UIDRef document;
    // Failure is the expected answer even though the panel opens, because no document results. The
    // global error code must still be kSuccess, so that the host does not take the import for an
    // error.
    EXPECT_EQ(FileOpener::Open(IDFile(file), &document), kFailure) << "the host opens nothing of its own";
    EXPECT_EQ(document, UIDRef::gNull);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_TRUE(IsOpen("Shop")) << "loaded from the workspace";
    EXPECT_TRUE(WorkspaceUndoSupport()) << "undo support is back";
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    InterfacePtr<ITBProject> shop(fManager->QueryProjectByName(PMString("Shop"), 0));
    // The view is named after the file without its extension, not after the data source.
    EXPECT_EQ(DescribeViews(shop), "Shop panel: SKU Name |\n") << "a file without view sections keeps a new view's";
}

TEST_F(TBPanelImportFilterTest, ASavedPanelOpensAgainWithItsViewEachTimeUnderItsOwnName)
{
    ASSERT_NO_FATAL_FAILURE(StoreClosedProject("Shop"));
    InterfacePtr<ITBProject> shop(fManager->QueryProjectByName(PMString("Shop"), 1));
    InterfacePtr<ITBProjectUtils> utils(shop, IID_ITBPROJECTUTILS);
    ASSERT_TRUE(utils);
    const UIDRef view = utils->NewDSV(PMString("Main"), kFalse, 1);
    ASSERT_NE(view, UIDRef::gNull);
    // Hides SKU and sorts by Name downwards, which the descriptions below show as "[SKU]" and
    // "Name@1 down".
    ArrangeView(view, "SKU", "Name", 1);
    const fs::path file = fSandbox / "Lamps.tbpanel";
    PMString error;
    ASSERT_EQ(shop->SaveView(view, IDFile(file), error, 0x3F), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(ReadBytes(file).substr(0, 56), kDeclaration + "\n") << "recognised by its start";
    // The first panel goes back to a new view's arrangement; the file keeps the saved one.
    InterfacePtr<ITBDSVFieldViewList>(view, IID_ITBDSVFIELDVIEWLIST)->GetByName(PMString("SKU"))->SetVisible(kTrue);
    InterfacePtr<ITBDSVSortOptions>(view, IID_ITBDSVSORTOPTIONS)->Clear();
    Alerts();

    EXPECT_EQ(FileOpener::Open(IDFile(file)), kFailure);
    EXPECT_EQ(FileOpener::Open(IDFile(file)), kFailure);
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    // Main shows the arrangement it was put back to, while both opened panels show the one in the
    // file. The second opening finds "Lamps" taken and becomes "Lamps(1)" instead of replacing it.
    EXPECT_EQ(DescribeViews(shop),
              "Main: SKU Name |\n"
              "Lamps: [SKU] Name | Name@1 down\n"
              "Lamps(1): [SKU] Name | Name@1 down\n");
}

TEST_F(TBPanelImportFilterTest, FilesThatCannotBeOpenedSayWhy)
{
    ASSERT_NO_FATAL_FAILURE(StoreClosedProject("Shop"));
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The first case expects a message naming the missing data source; in the others no name could
    // be read, so the alert is only searched for the file's own name.
    const Case cases[] = {
        {"a data source the workspace lacks", "gone.xml", PanelFile("<datasource name=\"Gone\"/>"),
         "The data source \"Gone\" is not in the workspace."},
        {"no name", "nameless.xml", PanelFile("<datasource/>"), "nameless.xml"},
        {"no datasource element", "empty.xml", PanelFile(""), "empty.xml"},
        // Recognised by its extension alone; its content is then read and refused.
        {"the panels' extension, other content", "broken.tbpanel", "not xml at all", "broken.tbpanel"},
    };
    for (const Case& c : cases) {
        WriteBytes(fSandbox / c.name, c.bytes);
        Alerts();
        // kFailure tells that the provider took the file and then gave up, unlike
        // kImportNoProviderError below, where no provider claims it.
        EXPECT_EQ(FileOpener::Open(IDFile(fSandbox / c.name)), kFailure) << c.what;
        const std::vector<std::string> alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_NE(alerts[0].find(c.message), std::string::npos) << c.what << ": " << alerts[0];
        // Shop was closed during setup, so a count of 0 shows that a refused file opens neither it
        // nor an empty project.
        EXPECT_EQ(fManager->CountProjects(), 0) << c.what;
        EXPECT_TRUE(WorkspaceUndoSupport()) << c.what;
    }
    // Without the declaration nor the extension the file is nobody's.
    WriteBytes(fSandbox / "plain.bin", std::string("\0\1\2", 3));
    EXPECT_EQ(FileOpener::Open(IDFile(fSandbox / "plain.bin")), kImportNoProviderError);
}

TEST_F(TBPanelImportFilterTest, PlacingASavedPanelFileOpensItsDataSourceAndPlacesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StoreClosedProject("Shop"));
    const fs::path file = fSandbox / "Shop.tbpanel";
    WriteBytes(file, PanelFile("<datasource name=\"Shop\"/>"));
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 236, 136), "text");
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef frame = builder.GetFrame(0);
    // The text frame serves only to reach its parent, the layer into which the file is then
    // placed.
    InterfacePtr<IHierarchy> layer(InterfacePtr<IHierarchy>(frame, IID_IHIERARCHY)->QueryParent());
    ASSERT_TRUE(layer);
    // Counted beforehand, since the layer already holds the frame.
    const int32 items = layer->GetChildCount();
    Alerts();

    Utils<ITBCommands> commands;
    K2Vector<PMPoint> points;
    points.push_back(PMPoint(10, 10));
    InterfacePtr<ICommand> place(commands->QueryImportAndPlaceCmd(::GetUIDRef(layer), points, IDFile(file),
                                                                  K2::kFullUI));
    ASSERT_TRUE(place);
    EXPECT_NE(CmdUtils::ProcessCommand(place), kSuccess);
    // Clears what the unsuccessful command may have left in the global error state before the
    // project is queried.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(layer->GetChildCount(), items) << "nothing placed";
    EXPECT_TRUE(IsOpen("Shop"));
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    InterfacePtr<ITBProject> shop(fManager->QueryProjectByName(PMString("Shop"), 0));
    // Placing gives the same result as opening: one new view named after the file, here "Shop"
    // from "Shop.tbpanel".
    EXPECT_EQ(DescribeViews(shop), "Shop: SKU Name |\n");
}

}  // namespace
