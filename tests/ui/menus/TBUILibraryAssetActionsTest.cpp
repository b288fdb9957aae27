// A data source's files from its panel's menu: the configuration's encryption switched and back,
// SuppressedUI.xml encrypted and decrypted to the same bytes, one error when it is missing, and
// the selected records' asset files deleted, a file that stays keeping its flag and named; and
// a new library made from the main menu.

#include "ITBDSVCache.h"
#include "ITBLibraryUtils.h"
#include "ITBProjectManager.h"
#include "MenuActionsFixture.h"
#include "TBGroupRow.h"
#include "TBUILibraryAssetActions.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using TBUILibraryAssetActionsTest = MenuActionsTest;

// Reads in binary mode, so that line ends are not translated and the result can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string LibraryAssetTestRead(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The starting state is read and not assumed: one switch must give the opposite of it, a second
// must bring back both the state and the text of the menu entry.
TEST_F(TBUILibraryAssetActionsTest, TheDataSourcesEncryptionSwitchesAndSwitchesBack)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    IDFile suppressed;
    utils->GetSuppressedUIFile(suppressed);
    std::ofstream(suppressed.GetPath()) << "<suppressedui/>\n";
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    const bool first = project->GetIsEncrypted(nullptr);
    const std::string firstName = State(0x146c59, table);
    Perform(0x146c59, table);
    // Comparing with kFalse turns the project's answer into a plain bool, so that it can be set
    // against the remembered one.
    EXPECT_NE(project->GetIsEncrypted(nullptr) != kFalse, first);
    EXPECT_NE(State(0x146c59, table), firstName) << "the entry's text follows";
    Perform(0x146c59, table);
    EXPECT_EQ(project->GetIsEncrypted(nullptr) != kFalse, first);
    EXPECT_EQ(State(0x146c59, table), firstName);
}

TEST_F(TBUILibraryAssetActionsTest, SuppressedUIIsEncryptedThenDecryptedToTheSameBytesAndAMissingOneIsOneError)
{
    IControlView* table = OpenCatalogue();
    ASSERT_TRUE(table);
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    IDFile suppressed;
    utils->GetSuppressedUIFile(suppressed);
    // The project names a path even though no file has been written there, which is the situation
    // the first run below needs.
    ASSERT_TRUE(suppressed.HasPath());

    Perform(0x8cccf, table);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"SuppressedUI.xml missing"}) << "one error, nothing more";

    const std::string plain = "<suppressedui><widget id=\"1\"/></suppressedui>\n";
    std::ofstream(suppressed.GetPath(), std::ios::binary) << plain;
    // Removes the alert about the missing file, so that the list at the end holds just the two
    // completion messages, in order.
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cccf, table);
    EXPECT_NE(LibraryAssetTestRead(suppressed.GetPath()), plain);
    // The same action as before: it decrypts now because the file is already encrypted, so the
    // order of the two calls matters.
    Perform(0x8cccf, table);
    EXPECT_EQ(LibraryAssetTestRead(suppressed.GetPath()), plain);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Encryption Complete", "Decryption Complete"}));
}

// Three records carry the geometry flag but differ on disk: TB-100 has a real file, TB-200 a
// folder that cannot be deleted, TB-300 nothing. Only a deletion that really took place may clear
// a flag, so only TB-100 loses its own.
TEST_F(TBUILibraryAssetActionsTest, DeletingAssetsClearsTheFlagsOfTheFilesGoneAndNamesTheOneThatStays)
{
    IControlView* table = OpenCatalogue(
        "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\nTB-300,Ceramic Mug,12.00\n");
    ASSERT_TRUE(table);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    std::vector<std::filesystem::path> assets;
    // Collects the asset paths in the order of the keys, so assets[0] belongs to TB-100, assets[1]
    // to TB-200 and assets[2] to TB-300.
    for (const char* key : {"TB-100", "TB-200", "TB-300"}) {
        ITBRecord* record = records->GetByUniqueIdentifier(PMString(key));
        ASSERT_TRUE(record);
        IDFile file;
        PMString error;
        ASSERT_EQ(project->GetRecordsAssetFile(record, file, error), 0) << error.GetUTF8String();
        assets.push_back(file.GetPath());
        record->SetHasGeometry(1);
    }
    // The asset folder may not exist yet, and an ofstream does not create folders.
    std::filesystem::create_directories(assets[0].parent_path());
    std::ofstream(assets[0]) << "asset";
    // A folder that is not empty stands where TB-200's asset file belongs: it cannot go.
    std::filesystem::create_directories(assets[1] / "held");

    SelectRows(fView, {0, 1, 2});
    // Answer 2 to the question is No and answer 1 goes ahead. No comes first, while the file is
    // still there to be kept.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0x8cc43, table);
    EXPECT_TRUE(std::filesystem::exists(assets[0])) << "No deletes nothing";

    // Forgets the question from the refused run, so the two alerts counted below come from the
    // second run.
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8cc43, table);
    EXPECT_FALSE(std::filesystem::exists(assets[0]));
    EXPECT_TRUE(std::filesystem::exists(assets[1]));
    EXPECT_FALSE(records->GetByUniqueIdentifier(PMString("TB-100"))->HasGeometry());
    EXPECT_TRUE(records->GetByUniqueIdentifier(PMString("TB-200"))->HasGeometry()) << "its file stayed";
    EXPECT_TRUE(records->GetByUniqueIdentifier(PMString("TB-300"))->HasGeometry()) << "it had no file to delete";
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 2u) << "the question, then the error";
    // The error must name the path that stayed and leave out the one that was deleted.
    EXPECT_NE(alerts[1].find(assets[1].string()), std::string::npos) << alerts[1];
    EXPECT_EQ(alerts[1].find(assets[0].string()), std::string::npos) << alerts[1];
}

}  // namespace

namespace {

// The new library: proposed first on the desktop under the default name (a cancel leaves it
// so), then made, opened and marked as the catalogue library; later ones start elsewhere.
TEST_F(TBUILibraryAssetActionsTest, ANewLibraryIsFirstProposedOnTheDesktopThenMadeOpenedAndMarked)
{
    // The flag is reached through static methods and does not belong to the fixture, so it is set
    // here to make the result independent of what ran before.
    TBUILibraryAssetActions::SetFirstLibrary(true);
    // Gives the latest chooser record as text, with "(none)" when there is no record, because
    // back() on an empty list is undefined.
    auto lastChooser = [] {
        const auto choosers = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
        return choosers.empty() ? std::string("(none)") : choosers.back().ToString();
    };
    HeadlessUser::Get().QueueChooserCancel();
    Perform(0x8cc4e);
    EXPECT_NE(lastChooser().find("Desktop"), std::string::npos) << lastChooser();
    EXPECT_NE(lastChooser().find("Catalogue Library.indl"), std::string::npos) << lastChooser();
    EXPECT_TRUE(TBUILibraryAssetActions::IsFirstLibrary()) << "cancelled: the desktop again next time";

    // Accepts the folder and name as the chooser proposes them, so the file made below shows that
    // the proposal was a usable path and not only a text.
    HeadlessUser::Get().QueueChooserAcceptOffered();
    Perform(0x8cc4e);
    EXPECT_FALSE(TBUILibraryAssetActions::IsFirstLibrary());
    IDFile desktop;
    ASSERT_TRUE(FileUtils::GetDesktopFolder(desktop));
    const std::filesystem::path made = desktop.GetPath() / "Catalogue Library.indl";
    EXPECT_TRUE(std::filesystem::exists(made)) << lastChooser();
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    ASSERT_TRUE(service);
    // The cancelled attempt must have opened nothing, so the accepted one is the only library and
    // index 0 is the one to examine.
    ASSERT_EQ(service->GetLibraryCount(), 1);
    InterfacePtr<ILibrary> library(service->QueryNthLibrary(0));
    EXPECT_EQ(library->GetLibraryFile().GetPath(), made);
    EXPECT_EQ(Utils<ITBLibraryUtils>()->GetOvtarLibrary(library), 1);

    // The flag was cleared by the library just made, so this proposal must no longer point to the
    // desktop. Cancelling is enough, as only the proposal is looked at.
    HeadlessUser::Get().QueueChooserCancel();
    Perform(0x8cc4e);
    EXPECT_EQ(lastChooser().find("Desktop"), std::string::npos) << lastChooser();
}

}  // namespace

namespace {

// The selected groups of a grouped panel lose their geometry files with their records'
// assets: a selected group takes the groups below it along, a group not selected keeps its
// file, a file that cannot go keeps its group's flag and is named, and the project is saved.
class TBUILibraryAssetGroupsTest : public MenuActionsTest {
protected:
    // Groups by Category and then by Name, which gives Living with Oak Desk Lamp and Linen Cushion
    // inside it, and Kitchen with Steel Pan. Returns null when the catalogue does not open, before
    // any grouping is tried.
    IControlView* OpenGroupedCatalogue()
    {
        IControlView* table = OpenCatalogue("SKU,Name,Price,Category\nTB-100,Oak Desk Lamp,49.90,Living\n"
                                            "TB-200,Linen Cushion,24.50,Living\nTB-300,Steel Pan,19.00,Kitchen\n");
        if (!table) return nullptr;
        GroupBy(fView, {"Category", "Name"});
        return table;
    }
    // Hands out a borrowed pointer: the local InterfacePtr drops its reference on return, so
    // callers must not release the result and may use it only while the view keeps its controller.
    ITBTableController* Controller()
    {
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
        return table.get();
    }
    // The group of `value` among the table's rows and the groups inside them, collapsed too.
    static TBGroupRow* GroupIn(TBTableRow* row, const char* value)
    {
        // Only twistable rows are groups, so this check is what makes the cast below valid; it
        // also ends the search at record rows and at null.
        if (!row || row->GetRowType() != TBTableRow::kTwistableRow) return nullptr;
        auto* group = static_cast<TBGroupRow*>(row);
        if (group->GetGroupValue() == PMString(value)) return group;
        // Goes down depth first. For "Oak Desk Lamp" the row Living does not match, so its
        // children are searched and the lamp's group is found there, although it is no row of the
        // table.
        for (TBTableRow* child : static_cast<const TBGroupRow*>(group)->GetChildren())
            if (TBGroupRow* found = GroupIn(child, value)) return found;
        return nullptr;
    }
    // Searches anew on every call, so a test that asks again after an action gets the group as it
    // is then and not a pointer kept from before. Null when there is no table or no such group.
    TBGroupRow* Group(const char* value)
    {
        ITBTableController* table = Controller();
        for (int32 i = 0; table && i < table->GetNumberOfRows(); ++i)
            if (TBGroupRow* found = GroupIn(table->GetRow(i), value)) return found;
        return nullptr;
    }
    // The group's geometry file made, its flag set: the file's path.
    std::filesystem::path GiveGeometry(const char* value)
    {
        TBGroupRow* group = Group(value);
        // EXPECT is used with an explicit return because the ASSERT macros need a function
        // returning void; a caller then gets an empty path.
        EXPECT_TRUE(group) << value;
        if (!group) return {};
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        IDFile file;
        EXPECT_EQ(group->GetGeometryFile(project, file, 1), 1) << value;
        std::ofstream(file.GetPath()) << "geometry";
        group->SetHasGeometry(1);
        return file.GetPath();
    }
};

// Living is the only group selected. Its file and the lamp's must go, the cushion's cannot, and
// Kitchen's must stay; each group's flag has to follow what became of its file.
TEST_F(TBUILibraryAssetGroupsTest, SelectedGroupsLoseTheirFilesWithTheGroupsBelowAndAFileThatStaysIsNamed)
{
    ASSERT_TRUE(OpenGroupedCatalogue());
    ITBTableController* table = Controller();
    ASSERT_TRUE(table);
    // Living stays collapsed: its inner groups are no rows of the table, and go with it.
    ASSERT_TRUE(Group("Living") && Group("Oak Desk Lamp") && Group("Kitchen"));
    const auto living = GiveGeometry("Living");
    const auto lamp = GiveGeometry("Oak Desk Lamp");
    const auto cushion = GiveGeometry("Linen Cushion");
    const auto kitchen = GiveGeometry("Kitchen");
    // A folder that is not empty stands where the cushion group's file belongs: it cannot go.
    std::filesystem::remove(cushion);
    // GiveGeometry has put a plain file at this path, so it had to be removed first: a folder
    // cannot be made where a file stands.
    std::filesystem::create_directories(cushion / "held");
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBRecord* lampRecord = records->GetByUniqueIdentifier(PMString("TB-100"));
    IDFile recordAsset;
    PMString error;
    ASSERT_EQ(project->GetRecordsAssetFile(lampRecord, recordAsset, error), 0);
    std::filesystem::create_directories(recordAsset.GetPath().parent_path());
    std::ofstream(recordAsset.GetPath()) << "asset";
    // The lamp's record gets a file and a flag of its own, to show that deleting a group's
    // geometry does not reach the assets of the records under it.
    lampRecord->SetHasGeometry(1);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile saved;
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eSnapshotFile, nullptr, &saved);
    // The snapshot is taken away beforehand, so finding it after the action proves that the action
    // saved the project.
    std::filesystem::remove(saved.GetPath());

    // Clears the selection first, so that Living is the only thing selected when the action runs.
    table->SelectRow(-1, kFalse);
    Group("Living")->SetSelected(1);
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8cc43, fTable);
    EXPECT_FALSE(std::filesystem::exists(living));
    EXPECT_FALSE(std::filesystem::exists(lamp)) << "a group below a selected one goes with it";
    EXPECT_TRUE(std::filesystem::exists(kitchen)) << "not selected";
    EXPECT_TRUE(std::filesystem::exists(recordAsset.GetPath())) << "its record row was not selected";
    EXPECT_TRUE(std::filesystem::exists(saved.GetPath())) << "saved";
    // The groups are looked up again after the action, and all four must be found before the lines
    // below use them without a null check.
    ASSERT_TRUE(Group("Living") && Group("Oak Desk Lamp") && Group("Linen Cushion") && Group("Kitchen"));
    EXPECT_EQ(Group("Living")->HasGeometry(), 0);
    EXPECT_EQ(Group("Oak Desk Lamp")->HasGeometry(), 0);
    EXPECT_EQ(Group("Linen Cushion")->HasGeometry(), 1) << "its file stayed";
    EXPECT_EQ(Group("Kitchen")->HasGeometry(), 1);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 2u) << "the question, then the error";
    EXPECT_NE(alerts[1].find(cushion.string()), std::string::npos) << alerts[1];
    EXPECT_EQ(alerts[1].find(living.string()), std::string::npos) << alerts[1];
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    ASSERT_TRUE(cache);
    EXPECT_FALSE(cache->IsEmpty()) << "the rows cached again";
}

// Kitchen is selected but was never given a geometry file, so the action has a target and still
// nothing to delete.
TEST_F(TBUILibraryAssetGroupsTest, SelectedGroupsWithoutFilesChangeNothingAndSaveNothing)
{
    ASSERT_TRUE(OpenGroupedCatalogue());
    ASSERT_TRUE(Group("Kitchen"));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile saved;
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eSnapshotFile, nullptr, &saved);
    // With the old snapshot gone, its absence at the end shows that no save took place.
    std::filesystem::remove(saved.GetPath());
    Controller()->SelectRow(-1, kFalse);
    Group("Kitchen")->SetSelected(1);
    HeadlessUser::Get().ClearRecord();
    // The question is answered with 1, which goes ahead, so that nothing being saved is due to the
    // lack of files and not to a refusal.
    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8cc43, fTable);
    EXPECT_FALSE(std::filesystem::exists(saved.GetPath())) << "nothing deleted, nothing saved";
    EXPECT_EQ(Alerts().size(), 1u) << "the question only";
}

}  // namespace
