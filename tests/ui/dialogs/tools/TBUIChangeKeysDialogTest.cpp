// The change keys dialog on a data source whose key field changed: its field names split at
// commas, the empty text refused with a warning of its own, the run re-keying the markers in
// one undo step and writing its log, and what happens without a document or a log file.

#include "ToolDialogsFixture.h"

#include "TBUIChangeKeysDialogController.h"
#include "base/FileUtils.h"
#include "layout/DocumentManager.h"

#include <fstream>
#include <iterator>

namespace change_keys_dialog_test {

// Tests the name splitter directly and then the dialog on a project whose keys have moved. The
// fixture builds that state in a fixed order: markers are placed under A-1 and A-2, the CSV is
// rewritten with those values in OldSKU, and the project is synchronised. A run asks for its log
// file before it changes anything, so every chooser answer is queued before the dialog opens. The
// link names before and after show whether the markers were re-keyed.
constexpr uint32 kNames = 0x8cc97;

// A plain TEST without the fixture: the splitter is static and needs neither project nor dialog.
TEST(TBUIChangeKeysNamesTest, TheTextSplitsAtEveryCommaKeepingSpacesAndEmptyNames)
{
    // A text with n commas gives n + 1 names, so ",a," gives three, the outer two empty. Spaces
    // stay part of a name: " Category" is not trimmed.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Name, Category", {"Name", " Category"}},
        {",a,", {"", "a", ""}},
        {"a,,b", {"a", "", "b"}},
        {"OldSKU", {"OldSKU"}},
        {"  ", {"  "}},
    };
    for (const auto& [text, names] : cases) {
        std::vector<std::string> split;
        for (const PMString& name : TBUIChangeKeysDialogController::SplitFieldNames(PMString(text)))
            split.push_back(name.GetUTF8String());
        EXPECT_EQ(split, names) << "\"" << text << "\"";
    }
}

class TBUIChangeKeysDialogTest : public ToolDialogsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolDialogsTest::SetUp());
        // The markers are placed under the old keys; then the data source's keys change.
        ASSERT_TRUE(OpenCatalogue("SKU,OldSKU,Price\nA-1,,49.90\nA-2,,24.50\n"));
        // Has to come before the CSV is rewritten, because afterwards A-1 and A-2 are no longer
        // keys of any record.
        PlaceFields({{fProject, "A-1", "Price"}, {fProject, "A-2", "Price"}});
        RewriteCSV("Catalogue", "SKU,OldSKU,Price\nTB-100,A-1,49.90\nTB-200,A-2,24.50\n");
        // Queued ahead of Synchronise, which asks about the records whose keys have left the file.
        HeadlessUser::Get().QueueAlertAnswer(1);  // the old records go
        Synchronise(fProject);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        // Makes sure the new keys have arrived, so that a later failure points at the dialog and
        // not at the synchronisation.
        ASSERT_TRUE(records && records->GetByUniqueIdentifier(PMString("TB-100")));
        // Drops what the synchronisation recorded; the tests compare the alert list whole.
        HeadlessUser::Get().ClearRecord();
        // Only the path is set; the run itself has to create the file.
        fLog = fSandbox / "keys.txt";
    }
    std::filesystem::path fLog;
};

TEST_F(TBUIChangeKeysDialogTest, AnEmptyTextIsRefusedWithItsOwnWarning)
{
    RunDialog(kTBUIChangeKeysDialogRsrcID, fProject, [&](cleansing_test::OpenDialog& dialog) {
        EXPECT_EQ(PressOK(dialog, {{kNames, ""}}), kNames);
        EXPECT_EQ(Alerts(), std::vector<std::string>{
                                "Enter the names of the fields that made up the old keys, separated by commas."});
        dialog.Click(kCancelButtonWidgetID);
    });
}

TEST_F(TBUIChangeKeysDialogTest, ARunReKeysTheMarkersInOneStepAndLogsTheOldKeys)
{
    const std::vector<std::string> old{"A-2/Price", "A-1/Price"};
    ASSERT_EQ(Links(), old);
    HeadlessUser::Get().QueueChooserCancel();
    // Cancelling the chooser is no refusal: PressOK gives 0, and only the unchanged links show
    // that the run stopped.
    RunDialog(kTBUIChangeKeysDialogRsrcID, fProject,
              [&](cleansing_test::OpenDialog& dialog) { EXPECT_EQ(PressOK(dialog, {{kNames, "OldSKU"}}), 0u); });
    EXPECT_EQ(Links(), old) << "no log file chosen: nothing changes";

    // Counted after the cancelled run, so the one step expected below covers both markers of the
    // real run.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(fLog)));
    RunDialog(kTBUIChangeKeysDialogRsrcID, fProject,
              [&](cleansing_test::OpenDialog& dialog) { EXPECT_EQ(PressOK(dialog, {{kNames, "OldSKU"}}), 0u); });
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200/Price", "TB-100/Price"}));
    std::ifstream in(fLog);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("OLDKEY = '"), std::string::npos) << log;
    // Searched apart from the opening quote, which leaves open what the log writes between the
    // quote and A-1.
    EXPECT_NE(log.find("A-1'"), std::string::npos) << log;
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(Links(), old);
}

TEST_F(TBUIChangeKeysDialogTest, WithoutAFrontDocumentTheUserIsToldBeforeAnyFileIsAskedFor)
{
    DocumentManager::Get().CloseDocument(fDocument);
    // PressOK gives 0 here too, so the user learns of the missing document from the alert and not
    // from a focused box.
    RunDialog(kTBUIChangeKeysDialogRsrcID, fProject,
              [&](cleansing_test::OpenDialog& dialog) { EXPECT_EQ(PressOK(dialog, {{kNames, "OldSKU"}}), 0u); });
    EXPECT_EQ(Alerts(), std::vector<std::string>{
                            "Open the document whose field markers are to be given the new keys first."});
    // An empty chooser record proves the order: the document is checked before the log file is
    // asked for.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).empty());
}

}  // namespace change_keys_dialog_test
