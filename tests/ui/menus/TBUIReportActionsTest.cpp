// The panel's reports chosen from its menu: the CSV export the user names with Shift held
// (formatted, or raw with Option/Alt too), cancelling it, and the report IDs without a report.

#include "ITBField.h"
#include "ITBPreferences.h"
#include "MenuActionsFixture.h"
#include "TBUIReportActions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Exports a catalogue through the panel's report actions and compares the written bytes, the file
// dialogs shown and the files left in the sandbox. A test queues the user's answer to the file
// dialog first, then performs the action with its modifier keys, because the dialog is answered
// while the action runs. The catalogue's formatted name differs from its content, which is how a
// formatted export is told from a raw one. Files are read in binary, so line ends are compared as
// written, and a missing file reads as an empty string.
std::string ReportActionsReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TBUIReportActionsTest : public MenuActionsTest {
protected:
    // The catalogue with TB-100's name shown formatted as "OAK LAMP".
    IControlView* OpenFormattedCatalogue()
    {
        IControlView* table = OpenCatalogue();
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        EXPECT_TRUE(records);
        // Changes the formatted content alone. The field's own content stays "Oak Desk Lamp", the
        // value the raw export must show.
        if (records) records->GetByUniqueIdentifier(PMString("TB-100"))
                         ->GetFieldByName(PMString("Name"))
                         ->SetFormattedContentAsOK(PMString("OAK LAMP"));
        return table;
    }
    static std::string WorkspaceFolder()
    {
        return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->GetProjectHome().GetUTF8String();
    }
};

TEST_F(TBUIReportActionsTest, ShiftExportsThePanelToTheNamedCSVFormattedOrRawWithAlt)
{
    IControlView* table = OpenFormattedCatalogue();
    ASSERT_TRUE(table);
    const std::string offered =
        TBUIReportActions::DefaultCSVPath(PMString(WorkspaceFolder().c_str()), PMString("Catalogue")).GetUTF8String();
    // The offered path joins its parts with colons, and the panel's name becomes the file's name.
    EXPECT_EQ(offered, WorkspaceFolder() + ":Tabrova Zodi Reports:Catalogue.csv");

    struct Case {
        uint32 fKeys;
        const char* fFile;
        const char* fBytes;
    };
    // Both cases export the same rows and differ in one value: Shift gives "OAK LAMP", Shift with
    // Option/Alt gives "Oak Desk Lamp". Separate file names keep the second comparison from
    // reading the first export.
    for (const Case& c :
         {Case{ModifierKeys::kShift, "formatted.csv",
               "\"SKU\",\"Name\",\"Price\"\n\"TB-100\",\"OAK LAMP\",\"49.90\"\n\"TB-200\",\"Linen Cushion\",\"24.50\"\n"},
          Case{ModifierKeys::kShift | ModifierKeys::kOptionAlt, "raw.csv",
               "\"SKU\",\"Name\",\"Price\"\n\"TB-100\",\"Oak Desk Lamp\",\"49.90\"\n\"TB-200\",\"Linen Cushion\",\"24.50\"\n"}}) {
        // Each round must find exactly one chooser in the record, so the one from the round before
        // is dropped.
        HeadlessUser::Get().ClearRecord();
        const auto file = fSandbox / c.fFile;
        HeadlessUser::Get().QueueChooserAnswer(PMString(file.string().c_str()));
        Perform(0x8ccdc, table, c.fKeys);
        EXPECT_EQ(ReportActionsReadAll(file), c.fBytes) << c.fFile;
        const auto choosers = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
        ASSERT_EQ(choosers.size(), 1u);
        EXPECT_EQ(choosers[0].fAction, "save-file");
        EXPECT_NE(choosers[0].fDetail.find("Catalogue.csv"), std::string::npos) << choosers[0].fDetail;
    }
}

TEST_F(TBUIReportActionsTest, CancellingTheExportOrChoosingAReportWithoutReportWritesNothing)
{
    IControlView* table = OpenFormattedCatalogue();
    ASSERT_TRUE(table);
    // Counts files and folders at every depth of the sandbox, so a report written into a
    // subfolder, or a folder made for it, changes the number.
    const auto before = std::distance(std::filesystem::recursive_directory_iterator(fSandbox), {});
    HeadlessUser::Get().QueueChooserCancel();
    Perform(0x8ccdc, table, ModifierKeys::kShift);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 1u);
    for (uint32 id : {0x8ccde, 0x8ccdf, 0x8cce0}) Perform(id, table);
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(fSandbox), {}), before);
    EXPECT_TRUE(Alerts().empty());
    // The queued cancel was used up by the export's dialog.
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u);
}

TEST_F(TBUIReportActionsTest, ThePanelReportsNeedAPanelAndTheSpaceReportRunsWithoutADocument)
{
    ASSERT_TRUE(OpenCatalogue());
    // The cancel is there to be left over: a dialog would take it, so one answer still pending
    // proves that none was shown.
    HeadlessUser::Get().QueueChooserCancel();
    Perform(0x8ccdc, nullptr, ModifierKeys::kShift);
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 1u) << "no panel: no dialog";
    Perform(0x8ccfd);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << "not the not-built answer";
}

}  // namespace
