// The document updated from the data sources and the data from the document, chosen from
// the main menu or a panel's menu: what the front document and the data source's file show
// afterwards, one undo step, the checks before a synchronisation, and the all-data-source
// loops that hold each data source's alerts back but name those that failed.

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "MenuActionsFixture.h"
#include "TBUIDataSourceBatch.h"
#include "base/FileUtils.h"
#include "../../model/FailingCommand.h"
#include "text/ITextModelCmds.h"
#include "commands/ICommand.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// What an update changes a placed field's text with.
constexpr ClassID kTBUpdateTextCmdClass = kMultiReplaceTextCmdBoss;

// Binary mode keeps line ends as they are in the file, which the search for "\r\n" in the log
// relies on. A file that cannot be opened gives no text rather than an error.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The update tests share one course: load data sources from CSV text, place fields, rewrite the
// CSV, synchronise, perform an action, then compare. Synchronising brings the new values into the
// records while the story keeps the old ones, and that gap shows which fields an action has
// touched.
class TBUIUpdateActionsTest : public MenuActionsTest {};

TEST_F(TBUIUpdateActionsTest, UpdatingFromAllDataSourcesShowsTheSynchronisedPriceInOneUndoStep)
{
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    const UIDRef products = Source("products", "Code,Name,Price\nTB-100,Lamp,12.00\nTB-200,Chair,24.50\n");
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{products, "TB-200", "Price"}, {products, "TB-100", "Name"}}));
    ASSERT_EQ(StoryText(), "x 24.50|x Lamp");

    // Just the price of TB-200 changes, from 24.50 to 26.00; the name of TB-100 is placed as well
    // to show that the rest of the story stays put.
    RewriteCSV("products", "Code,Name,Price\nTB-100,Lamp,12.00\nTB-200,Chair,26.00\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(products));
    EXPECT_EQ(StoryText(), "x 24.50|x Lamp") << "synchronising leaves the document as it was";
    HeadlessUser::Get().ClearRecord();
    Perform(0x8ccf3);
    EXPECT_EQ(StoryText(), "x 26.00|x Lamp");
    // A single Undo has to bring the old price back, so the whole update must be one step.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), "x 24.50|x Lamp");
    EXPECT_EQ(CAlert::GetShowAlerts(), kTrue);

    log->SetLogging(kFalse);
    std::string text;
    // The log is looked up by file name anywhere in the sandbox. If there is none, the text stays
    // empty and the first search below fails.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.path().filename() == "Tabrova Zodi Log.txt") text = ReadAll(entry.path());
    const std::string line = "User selected 'Update Document from All Data Sources'\r\n";
    const size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos) << text;
    // The second search starts one character after the first hit, so it finds a repeat but not the
    // same line again. Had the first found nothing, npos + 1 wraps to 0 and the whole text is
    // searched, again without a hit.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged once";
}

TEST_F(TBUIUpdateActionsTest, APanelsUpdateTakesOnlyItsOwnDataSourceAndTheMainMenuHasNoPanelToTake)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\n");
    const UIDRef stock = Source("Stock", "Code,Count\nTB-100,4\n");
    IControlView* table = Panel(catalogue, "Catalogue");
    ASSERT_TRUE(table);
    // Both data sources get a change that the story does not show yet, so an update that reached
    // beyond the panel's own would also turn the 4 into a 9.
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}, {stock, "TB-100", "Count"}}));
    RewriteCSV("Catalogue", "Code,Name\nTB-100,Desk Lamp\n");
    RewriteCSV("Stock", "Code,Count\nTB-100,9\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(catalogue));
    ASSERT_NO_FATAL_FAILURE(Synchronise(stock));

    Perform(0x8cc3a);
    EXPECT_EQ(StoryText(), "x Lamp|x 4") << "chosen from the main menu: no panel";
    // Same action, now with the panel and two modifier keys. Stock has been synchronised to 9 as
    // well, but its placed 4 must stay.
    Perform(0x8cc3a, table, ModifierKeys::kShift | ModifierKeys::kOptionAlt);
    EXPECT_EQ(StoryText(), "x Desk Lamp|x 4");
}

TEST_F(TBUIUpdateActionsTest, AnEditedPriceReachesTheRecordAndAFailedWriteBackOrAChangedFieldsFileIsShown)
{
    // The tests that expect a warning about configuration files changed on disk switch this
    // preference on first.
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    const UIDRef products = Source("products", "Code,Name,Price\nTB-200,Chair,24.50\nTB-300,Desk,12.00\n");
    IControlView* table = Panel(products, "products");
    ASSERT_TRUE(table);
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{products, "TB-300", "Price"}}));
    ASSERT_EQ(StoryText(), "x 12.00");
    // Typed over the placed price, which stays selected.
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // The position is searched for rather than assumed. The five characters of 12.00 give way to
    // the five of 13.50, so later text does not shift and the position can be used again for the
    // selection.
    const int32 at = static_cast<int32>(story->GetText(0, story->TotalLength()).Units().find(u"12.00"));
    InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> typed(
        edits->ReplaceCmd(at, 5, boost::shared_ptr<WideString>(new WideString(std::u16string(u"13.50")))));
    ASSERT_EQ(CmdUtils::ProcessCommand(typed), kSuccess);
    ASSERT_EQ(StoryText(), "x 13.50");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, at - 1, 7));

    const auto csv = fSandbox / "products.csv";
    // Both files are read before any action, so that the refused write-backs can be compared with
    // them byte for byte.
    const std::string csvBefore = ReadAll(csv);
    const auto fields = ConfigurationFile("products", ITBProjectManager::eFieldsFile);
    const std::string fieldsBefore = ReadAll(fields);
    // Carries the typed price from the selected field into the record: TB-300 held 12.00 and must
    // now hold 13.50.
    Perform(0x8cc44, table);
    InterfacePtr<ITBRecordList> records(products, IID_ITBRECORDLIST);
    ITBRecord* desk = records->GetByUniqueIdentifier(PMString("TB-300"));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->GetFieldByName(PMString("Price"))->GetFormattedContent().GetUTF8String(), "13.50");

    // A delimited text file is never written back: the provider's word is the only one.
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc06, table);
    const std::vector<std::string> refused = AlertTexts();
    ASSERT_EQ(refused.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests for a prefix. The rest
    // of the text is the provider's own and is left open.
    EXPECT_EQ(refused[0].rfind("The data source could not be written: ", 0), 0u) << refused[0];
    EXPECT_EQ(ReadAll(csv), csvBefore);

    // Someone else's change of the field options stops the write-back before it starts.
    std::filesystem::last_write_time(fields, std::filesystem::last_write_time(fields) + std::chrono::seconds(5));
    HeadlessUser::Get().ClearRecord();
    Perform(0x8cc06, table);
    const std::vector<std::string> stopped = AlertTexts();
    // Exactly one alert, and not the provider's: its refusal would be a second one if the write
    // had still been tried.
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].rfind("The data source's configuration was changed by someone else.", 0), 0u) << stopped[0];
    EXPECT_EQ(ReadAll(csv), csvBefore);
    EXPECT_EQ(ReadAll(fields), fieldsBefore);
}

// A missing record list, record or Price field gives "(none)", so a failed lookup appears in the
// comparison as a wrong value instead of ending the run.
std::string PriceOf(const UIDRef& project, const char* key)
{
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    ITBRecord* record = records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
    ITBField* price = record ? record->GetFieldByName(PMString("Price")) : nullptr;
    return price ? price->GetFormattedContent().GetUTF8String() : "(none)";
}

TEST_F(TBUIUpdateActionsTest, ACheckedSynchronisationRefusesACustomKeyAndAsksOnceAboutChangedConfiguration)
{
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetIsMultiUserWorkspace(kTrue);
    const UIDRef products = Source("products", "Code,Price\nTB-100,12.00\n");
    IControlView* table = Panel(products, "products");
    ASSERT_TRUE(table);
    // The file now says 14.00 and the record still 12.00, so the record's price tells whether a
    // synchronisation took place.
    RewriteCSV("products", "Code,Price\nTB-100,14.00\n");

    InterfacePtr<ITBFieldDefinitionList> definitions(products, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* key = nullptr;
    // Takes the first key field without relying on its name; the test on key ends the loop as soon
    // as one is found.
    for (int32 i = 0; i < definitions->Length() && !key; ++i)
        if (definitions->GetByIndex(static_cast<uint32>(i))->IsKeyField()) key = definitions->GetByIndex(static_cast<uint32>(i));
    ASSERT_TRUE(key);
    key->SetIsCustomField(kTrue);
    Perform(0x8cc07, table);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Cannot synchronize a data source with a custom key field"});
    EXPECT_EQ(PriceOf(products, "TB-100"), "12.00");
    // Taken back so that the runs below are not stopped by the same refusal before they reach the
    // question about the files.
    key->SetIsCustomField(kFalse);

    // Both configuration files are moved ahead in time. A check that asked about each file
    // separately would ask twice, which the count below rules out.
    for (auto selector : {ITBProjectManager::eFieldsFile, ITBProjectManager::eDatasourceFile}) {
        const auto file = ConfigurationFile("products", selector);
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    }
    // Answer 2 declines and leaves 12.00, answer 1 goes ahead and brings 14.00. Declining has to
    // come first: once the record holds 14.00, an untouched 12.00 could no longer be seen.
    const struct {
        int16 fAnswer;
        const char* fPrice;
    } answers[] = {{2, "12.00"}, {1, "14.00"}};
    for (const auto& answer : answers) {
        HeadlessUser::Get().ClearRecord();
        // Queued before the action, because the question comes up while Perform is running.
        HeadlessUser::Get().QueueAlertAnswer(answer.fAnswer);
        Perform(0x8cc07, table);
        const std::vector<std::string> alerts = AlertTexts();
        // The first alert is read next, so an empty list has to end the test here.
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts[0].rfind("The data source's configuration files were changed on disk", 0), 0u) << alerts[0];
        // Counts repeats of the question alone, so an accepted synchronisation may show other
        // alerts after it.
        EXPECT_EQ(std::count(alerts.begin(), alerts.end(), alerts[0]), 1) << "asked once";
        EXPECT_EQ(PriceOf(products, "TB-100"), answer.fPrice) << "answer " << answer.fAnswer;
    }
}

TEST_F(TBUIUpdateActionsTest, TheAllDataSourceUpdatesGoOnPastAFailureAndPutTheAlertSwitchBack)
{
    const UIDRef lamps = Source("Lamps", "Code,Price\nL-1,10.00\n");
    const UIDRef chairs = Source("Chairs", "Code,Price\nC-1,30.00\n");
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{lamps, "L-1", "Price"}, {chairs, "C-1", "Price"}}));
    RewriteCSV("Lamps", "Code,Price\nL-1,11.00\n");
    RewriteCSV("Chairs", "Code,Price\nC-1,33.00\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(lamps));
    ASSERT_NO_FATAL_FAILURE(Synchronise(chairs));

    // Tried with the switch on and off, because the update has to restore the value it found; one
    // that just turned alerts on at the end would fail the second turn.
    for (const bool16 shownBefore : {kTrue, kFalse}) {
        SCOPED_TRACE(shownBefore ? "alerts on" : "alerts off");
        CAlert::SetShowAlerts(shownBefore);
        HeadlessUser::Get().ClearRecord();
        // The loop at the end undoes back to this count, so the second turn starts from 10.00 and
        // 30.00 again.
        const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
        {
            // The first data source's change of its placed text is refused.
            FailingCommand refused(kTBUpdateTextCmdClass, 1);
            // The failing command lives for this block alone, so it covers this action and not the
            // undo steps that follow.
            Perform(0x8ccf3);
        }
        EXPECT_EQ(CAlert::GetShowAlerts(), shownBefore);
        // The restored value has been checked by now. The second turn ends with alerts off, so
        // without this line the check for kTrue after the loop would fail.
        CAlert::SetShowAlerts(kTrue);
        EXPECT_EQ(StoryText(), "x 10.00|x 33.00") << "the one that did not fail is updated";
        // Alerts raised while the switch is off are still recorded, marked as suppressed; one that
        // was really shown would have another source.
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            EXPECT_EQ(event.fSource, UserAnswerSource::kSuppressed) << event.ToString();
        while (CmdUtils::GetUndoStepCount(fDocument.GetDataBase()) > steps) CmdUtils::Undo(fDocument.GetDataBase());
    }
    HeadlessUser::Get().ClearRecord();
    // The opposite direction. After the undo the story shows 10.00 and 30.00, while the records
    // were synchronised to 11.00 and 33.00, so the old prices can have reached the records only
    // from the document.
    Perform(0x8ccf4);
    EXPECT_EQ(CAlert::GetShowAlerts(), kTrue);
    EXPECT_EQ(PriceOf(lamps, "L-1"), "10.00") << "the records take what the document shows";
    EXPECT_EQ(PriceOf(chairs, "C-1"), "30.00");
}

// What the all-data-source loops make of their turns: a failure left in the global error
// state is cleared at once and named at the end; the others and the switch are untouched.
TEST_F(TBUIUpdateActionsTest, ABatchNamesEveryDataSourceThatLeftAFailureInOneAlert)
{
    InterfacePtr<ITBProject> lamps(Source("Lamps", "Code\nL-1\n"), IID_ITBPROJECT);
    InterfacePtr<ITBProject> chairs(Source("Chairs", "Code\nC-1\n"), IID_ITBPROJECT);
    InterfacePtr<ITBProject> desks(Source("Desks", "Code\nD-1\n"), IID_ITBPROJECT);
    for (const bool16 shownBefore : {kTrue, kFalse}) {
        CAlert::SetShowAlerts(shownBefore);
        HeadlessUser::Get().ClearRecord();
        // A batch gathers failures over its Run calls until Report names them, so each turn of the
        // loop gets one of its own.
        TBUIDataSourceBatch batch;
        std::vector<std::string> ran;
        const PMString locked("The price list is locked", PMString::kDontTranslateDuringCall);
        // Leaves an error with a text and also raises an alert. A plain "lamps" in the list shows
        // that alerts were off during the turn, whatever the switch said before.
        batch.Run(lamps, [&] {
            ran.push_back(CAlert::GetShowAlerts() ? "lamps, alerts on" : "lamps");
            ErrorUtils::PMSetGlobalErrorCode(kFailure, &locked);
            CAlert::ErrorAlert(locked);
        });
        // Runs directly after a failure, so a plain "chairs" proves that the error was cleared
        // between the two turns and not just at the end.
        batch.Run(chairs, [&] {
            ran.push_back(ErrorUtils::PMGetGlobalErrorCode() == kSuccess ? "chairs" : "chairs, error left");
        });
        // This failure brings no text of its own, so the report has the bare name "Desks", where
        // Lamps gets a colon and its message.
        batch.Run(desks, [&] { ErrorUtils::PMSetGlobalErrorCode(kFailure); });
        // The third turn adds no entry, hence two. It is checked through the report instead.
        EXPECT_EQ(ran, (std::vector<std::string>{"lamps", "chairs"}));
        EXPECT_EQ(CAlert::GetShowAlerts(), shownBefore);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
        // The summary has to be visible in both turns of the loop, so alerts go on before it.
        // Clearing the record drops the alert raised during the first data source's turn and
        // leaves the summary as the only one to compare.
        CAlert::SetShowAlerts(kTrue);
        HeadlessUser::Get().ClearRecord();
        batch.Report();
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{
                                    "These data sources could not be updated:\nLamps: The price list is locked\nDesks"});
    }
    HeadlessUser::Get().ClearRecord();
    // With nothing run there is no failure to name, and Report must stay silent.
    TBUIDataSourceBatch().Report();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>());
}

TEST_F(TBUIUpdateActionsTest, SelectedFieldsAreUpdatedOncePerDataSourceAndOnlyWithADocument)
{
    const UIDRef lamps = Source("Lamps", "Code,Name,Price\nL-1,Desk,10.00\n");
    const UIDRef chairs = Source("Chairs", "Code,Price\nC-1,30.00\n");
    Perform(0x8cc4a);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>()) << "no document: nothing";
    // Three fields come from Lamps and one from Chairs. An update for each field would leave more
    // than the two undo steps expected below, so the grouping by data source can be seen in the
    // count.
    ASSERT_NO_FATAL_FAILURE(PlaceFields({{lamps, "L-1", "Price"},
                                         {lamps, "L-1", "Name"},
                                         {lamps, "L-1", "Code"},
                                         {chairs, "C-1", "Price"}}));
    RewriteCSV("Lamps", "Code,Name,Price\nL-1,Floor,11.00\n");
    RewriteCSV("Chairs", "Code,Price\nC-1,33.00\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(lamps));
    ASSERT_NO_FATAL_FAILURE(Synchronise(chairs));
    ASSERT_NO_FATAL_FAILURE(SelectStory());
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    Perform(0x8cc4a);
    // The code L-1 is selected too but has not changed, so its text must come through the update
    // as it was.
    EXPECT_EQ(StoryText(), "x 11.00|x Floor|x L-1|x 33.00");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 2) << "one update for each data source";
}

TEST_F(TBUIUpdateActionsTest, TheSelectionUpdateFromAPanelSaysWhatItDidAndTheOtherActionsNeedTheirTargets)
{
    const UIDRef catalogue = Source("Catalogue", "Code,Name\nTB-100,Lamp\n");
    IControlView* table = Panel(catalogue, "Catalogue");
    ASSERT_TRUE(table);
    // Without a selection, a document or a panel, each stops as it must.
    const struct {
        uint32 fAction;
        // Null stands for an action that must stop without any alert.
        const char* fAlert;
    } targets[] = {{0x8ccfc, "Please select records in a data source panel first."}, {0x8cc4d, nullptr},
                   {0x8cc3e, nullptr}, {0x8cc40, nullptr}, {0x8cc38, nullptr}};
    for (const auto& c : targets) {
        HeadlessUser::Get().ClearRecord();
        // Performed without passing the panel, although it is open, and before a field has been
        // placed.
        Perform(c.fAction);
        EXPECT_EQ(AlertTexts(), c.fAlert ? std::vector<std::string>{c.fAlert} : std::vector<std::string>())
            << std::hex << c.fAction;
    }

    ASSERT_NO_FATAL_FAILURE(PlaceFields({{catalogue, "TB-100", "Name"}}));
    RewriteCSV("Catalogue", "Code,Name\nTB-100,Desk Lamp\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(catalogue));
    ASSERT_NO_FATAL_FAILURE(SelectStory());
    HeadlessUser::Get().ClearRecord();
    // The selection and the waiting change are the same for both calls. They differ in the panel
    // argument alone, so that is what decides whether the story is updated.
    Perform(0x8cc3e);
    EXPECT_EQ(StoryText(), "x Lamp") << "the main menu has no panel";
    Perform(0x8cc3e, table);
    EXPECT_EQ(StoryText(), "x Desk Lamp");
    // The record was cleared before the first of the two calls, so this count covers both: the one
    // from the main menu must not have added an alert.
    EXPECT_EQ(AlertTexts().size(), 1u) << "chosen in the panel: the update's summary is shown";
}

}  // namespace
