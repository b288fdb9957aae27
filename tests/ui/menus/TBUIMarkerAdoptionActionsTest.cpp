// The main action component's marker and adoption actions on a document that places the
// catalogue's prices: markers shown and hidden as one undoable step, all removed only after
// "Yes" (with the zero-width characters when Option/Alt was held), the selection adopted
// only into one record, fields adopted only after "Yes".

#include "MenuActionsFixture.h"

#include "ITBDSV.h"
#include "ITBDisplayTagsData.h"
#include "ITBPreferences.h"
#include "commands/CmdUtils.h"
#include "layout/IDocument.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

namespace {

// Most checks here compare dumps of the whole document taken before and after an action, so a
// change anywhere in it shows, not just the expected one. Answers to alerts are queued before
// Perform because the question is put and answered inside that call.
class TBUIMarkerAdoptionActionsTest : public MenuActionsTest {
protected:
    // Reads the display setting from the document's workspace, so it belongs to the document's own
    // database and undoing there brings it back. Without a document or the interface it returns
    // -1.
    int32 DisplayOption() const
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        InterfacePtr<ITBDisplayTagsData> display(document ? document->GetDocWorkSpace() : UIDRef(),
                                                 IID_ITBDISPLAYTAGSDATA);
        return display ? display->Get() : -1;
    }
};

TEST_F(TBUIMarkerAdoptionActionsTest, ShowingAndHidingMarkersIsOneUndoableStepAndTheEntryFollows)
{
    ASSERT_TRUE(OpenCatalogue());
    ASSERT_TRUE(PlacePrices({"TB-100", "TB-200"}).GetDataBase());
    EXPECT_EQ(State(0x146cfe), "1(0x53500kTBHideMarkersMenuNameKey)");
    // Placing the prices may have added steps of its own, so the count is taken after it and the
    // action is measured as a difference.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    Perform(0x146cfe);
    EXPECT_EQ(DisplayOption(), ITBDisplayTagsData::kMarkersHidden);
    EXPECT_EQ(State(0x146cfe), "1(0x53500kTBShowMarkersMenuNameKey)");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    // After the undo the entry offers hiding again although it was not clicked, so its name has to
    // come from the document's state and not from what the last click did.
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(DisplayOption(), ITBDisplayTagsData::kMarkersShown);
    EXPECT_EQ(State(0x146cfe), "1(0x53500kTBHideMarkersMenuNameKey)");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUIMarkerAdoptionActionsTest, RemovingAllMarkersAsksFirstAndIsOneUndoStep)
{
    ASSERT_TRUE(OpenCatalogue());
    ASSERT_TRUE(PlacePrices({"TB-100", "TB-200"}).GetDataBase());
    IDataBase* db = fDocument.GetDataBase();
    // This baseline serves twice: after No, nothing may differ from it, and after Yes followed by
    // one undo, everything must be back.
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    // Answer 2 stands for No and answer 1 for Yes.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Perform(0x8ccbc);
    ASSERT_EQ(Alerts().size(), 1u);
    // rfind from position 0 can match at the very start only, so a result of 0 means the alert
    // begins with this question and whatever follows it is left open.
    EXPECT_EQ(Alerts()[0].rfind("Remove the field markers?", 0), 0u) << Alerts()[0];
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "No leaves the document";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps) << "and adds no step";

    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8ccbc);
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_NE(after, before);
    // The dump names the data source with each placed field, so the name must be gone once no
    // field is left, while the price the field held remains as plain text.
    EXPECT_EQ(after.find("Catalogue"), std::string::npos) << after;
    EXPECT_NE(after.find("49.90"), std::string::npos) << "the text stays\n" << after;
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    CmdUtils::Undo(db);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The placed text is written as two adjacent literals because a hex escape takes in every hex
// digit after it: a b directly behind \x8B would be read as part of the number.
TEST_F(TBUIMarkerAdoptionActionsTest, OptionHeldAsTheRemovalIsChosenTakesTheZeroWidthCharactersToo)
{
    ASSERT_TRUE(OpenCatalogue());
    // A zero-width space (U+200B) on a line of its own.
    ASSERT_TRUE(PlacePrices({"TB-100"},
                            "a\xE2\x80\x8B"
                            "b")
                    .GetDataBase());
    // Without this check the test could pass for the wrong reason: the character would be missing
    // at the end too if it had never been placed.
    ASSERT_NE(DocumentDumper::Dump(fDocument).find("<200B>"), std::string::npos) << DocumentDumper::Dump(fDocument);

    HeadlessUser::Get().QueueAlertAnswer(1);
    Perform(0x8ccbc, nullptr, ModifierKeys::kOptionAlt);
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(after.find("<200B>"), std::string::npos) << after;
    // The two letters now stand side by side, so the character between them was deleted and not
    // replaced by something visible.
    EXPECT_NE(after.find("ab"), std::string::npos) << after;
}

TEST_F(TBUIMarkerAdoptionActionsTest, MarkersOfTheSelectionGoAfterYesOrSilentlyWithTheAlertSwitchKept)
{
    ASSERT_TRUE(OpenCatalogue());
    // 0x8ccbe asks before it removes, 0x8ccf5 removes without any alert. The latter runs with the
    // alert switch on and off, because code that simply turned the switch on at its end would pass
    // the third row and fail the fourth.
    const struct {
        uint32 fAction;
        int16 fAnswer;  // 0: nothing queued
        bool fAlertsOn;
        size_t fAlerts;
        bool fRemoved;
    } cases[] = {
        {0x8ccbe, 2, true, 1, false},
        {0x8ccbe, 1, true, 2, true},  // the question, then what the model removed
        {0x8ccf5, 0, true, 0, true},
        {0x8ccf5, 0, false, 0, true},
    };
    Utils<ISelectionUtils> selections;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.fAction << " answer " << c.fAnswer << " alerts " << c.fAlertsOn);
        // Each round needs prices placed anew, since the round before may have taken the markers
        // out.
        ASSERT_TRUE(PlacePrices({"TB-100"}).GetDataBase());
        // The arguments are a start and a length: seven characters from position 7, which are the
        // five of a price such as 49.90 and its two markers.
        ASSERT_TRUE(selections->SelectText(fStory, 7, 7));
        HeadlessUser::Get().ClearRecord();
        if (c.fAnswer) HeadlessUser::Get().QueueAlertAnswer(c.fAnswer);
        CAlert::SetShowAlerts(c.fAlertsOn ? kTrue : kFalse);
        Perform(c.fAction);
        // Has to be read before the next line turns the switch on, or the test would see its own
        // setting. That reset is needed because the switch is global and would otherwise carry
        // over into the next round.
        EXPECT_EQ(CAlert::GetShowAlerts() != 0, c.fAlertsOn) << "the switch as it was";
        CAlert::SetShowAlerts(kTrue);
        EXPECT_EQ(Alerts().size(), c.fAlerts);
        // Compares two truth values, so one line checks both directions: the marker must be gone
        // where fRemoved is true and still there where it is false.
        EXPECT_EQ(DocumentDumper::Dump(fDocument).find("field start") == std::string::npos, c.fRemoved);
    }
}

TEST_F(TBUIMarkerAdoptionActionsTest, TheSelectionIsAdoptedOnlyIntoASingleSelectedRecord)
{
    ASSERT_TRUE(OpenCatalogue());
    ASSERT_TRUE(PlacePrices({"TB-100"}).GetDataBase());
    InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
    ASSERT_TRUE(view);
    Utils<ISelectionUtils> selections;
    // The placed price, markers and all.
    ASSERT_TRUE(selections->SelectText(fStory, 7, 7));
    const std::string before = DocumentDumper::Dump(fDocument);

    // First and last row, both included: 0 to 1 selects two records, while 1 to 1 further down
    // selects TB-200 alone.
    ASSERT_TRUE(view->Select(0, 1, nullptr));
    Perform(0x8ccd5);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "two records: nothing adopted";

    HeadlessUser::Get().ClearRecord();
    ASSERT_TRUE(view->Select(1, 1, nullptr));
    // Selected again so that the second attempt does not depend on what the refused one left
    // selected.
    ASSERT_TRUE(selections->SelectText(fStory, 7, 7));
    Perform(0x8ccd5);
    EXPECT_TRUE(Alerts().empty());
    const std::string after = DocumentDumper::Dump(fDocument);
    // Only TB-100 was placed, so a field with the key TB-200 can have come from nowhere but the
    // adoption into the selected row.
    EXPECT_NE(after.find("key \"TB-200\" field \"Price\""), std::string::npos) << after;
}

TEST_F(TBUIMarkerAdoptionActionsTest, FieldsAreAdoptedOnlyAfterYesAndSynchronisedWhenContentIsTracked)
{
    ASSERT_TRUE(OpenCatalogue());
    // A second data source with the same keys and other prices, in a panel of its own.
    fPanel.Close();
    // The keys match the catalogue's, so every placed field finds its record here, and the prices
    // 1 and 2 differ from the placed ones, which gives the synchronisation something to mark.
    const UIDRef other = MakeFileSource(fSandbox, "Other", "SKU,Name,Price\nTB-100,Lamp,1\nTB-200,Cushion,2\n");
    const UIDRef otherView = MakeView(other, "Other", true);
    IControlView* table = StartPanelTable(otherView, fPanel);
    ASSERT_TRUE(table);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "content tracked" : "not tracked");
        preferences->SetContentTracking(tracking ? kTrue : kFalse);
        // The first round leaves the fields with the other data source, so they are placed from
        // the catalogue again before the second round.
        ASSERT_TRUE(PlacePrices({"TB-100", "TB-200"}).GetDataBase());
        const std::string before = DocumentDumper::Dump(fDocument);
        HeadlessUser::Get().QueueAlertAnswer(2);
        Perform(0x8ccfa, table);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "No adopts nothing";

        HeadlessUser::Get().QueueAlertAnswer(1);
        Perform(0x8ccfa, table);
        const std::string after = DocumentDumper::Dump(fDocument);
        // The project name is matched with its quotes and label, so the same word elsewhere in the
        // dump would not count.
        EXPECT_EQ(after.find("project \"Catalogue\""), std::string::npos) << after;
        EXPECT_NE(after.find("project \"Other\" key \"TB-200\" field \"Price\""), std::string::npos) << after;
        // Synchronised, the placed prices that differ from the data source's are marked.
        EXPECT_EQ(after.find("field \"Price\" error 1") != std::string::npos, tracking) << after;
    }
}

}  // namespace
