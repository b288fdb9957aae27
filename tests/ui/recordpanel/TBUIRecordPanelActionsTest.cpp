// The record panel's flyout actions: their states with and without a front document, the
// copy and repeat of the panel's hits, the confirmations that change nothing on "No", and
// the refusal of a further panel when all panel IDs are taken.

#include "ITBSelectionSuite.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "RecordPanelViewFixture.h"
#include "actions/IActionComponent.h"
#include "actions/IActionStateList.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/ObjectModel.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "ui/RsrcSpec.h"
#include "user/HeadlessUser.h"

#include <map>

namespace {
namespace recordpanelactions {

// Talks to the action component directly, without a menu. The table widget goes along with each
// call, so that the component can tell which panel is meant.
class TBUIRecordPanelActionsTest : public RecordPanelViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelViewFixture::SetUp());
        // The cast fits because the object is asked for by IID_IACTIONCOMPONENT; fComponent then
        // holds it until TearDown.
        fComponent.reset(
            static_cast<IActionComponent*>(CreateObject(kTBUIRecordPanelActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fComponent);
    }
    void TearDown() override
    {
        fComponent.reset();
        RecordPanelViewFixture::TearDown();
    }
    // Each action's state as the component sets it for the panel's table.
    std::map<uint32, int16> States(const std::vector<uint32>& ids) const
    {
        std::vector<ActionID> actions;
        for (uint32 id : ids) actions.push_back(ActionID(id));
        IActionStateList list(actions);
        // The component writes its answers into the list, which is read back below.
        fComponent->UpdateActionStates(nullptr, &list, PMPoint(), fTable);
        std::map<uint32, int16> states;
        // Keyed by the list's own IDs, so a test needn't care about order; an ID given twice
        // leaves one entry.
        for (int32 i = 0; i < list.Length(); ++i) states[list.GetNthAction(i).Get()] = list.GetNthActionState(i);
        return states;
    }
    // Does not look at the action's state first, so even a disabled action reaches the component.
    void Perform(uint32 action) const { fComponent->DoAction(nullptr, ActionID(action), PMPoint(), fTable); }

    InterfacePtr<IActionComponent> fComponent;
};

TEST_F(TBUIRecordPanelActionsTest, WithoutADocumentTheDocumentActionsAreOffAndTheDataSourceOnesOn)
{
    ShowRecord(0);
    const std::vector<uint32> off = {0x8ccc7, 0x8ccc8, 0x8cccc, 0x146c2a, 0x146c2b, 0x146c89, 0x146ca6};
    const std::vector<uint32> on = {0x8ccc6, 0x8cccd, 0x146c56};
    std::vector<uint32> all = off;
    all.insert(all.end(), on.begin(), on.end());
    // Asked for in one update, so both groups are judged under the same conditions.
    const auto states = States(all);
    for (uint32 id : off) EXPECT_EQ(states.at(id), kDisabledAction) << std::hex << id;
    for (uint32 id : on) EXPECT_EQ(states.at(id), kEnabledAction) << std::hex << id;
    // No current field without a selected field row: the field's own actions are off.
    EXPECT_EQ(States({0x8ccc9}).at(0x8ccc9), kDisabledAction);
    // Row 1 is the Name field. Selecting it is the only change between the two checks of this
    // action.
    fModel->GetRow(1)->SetSelected(1);
    EXPECT_EQ(States({0x8ccc9}).at(0x8ccc9), kEnabledAction);

    // Without the panel's data source every one of them is off.
    InterfacePtr<IStringData> name(fPanel, IID_ISTRINGDATA);
    name->Set(PMString("Nothing of that name"));
    // Only the actions that were on are asked again, since for the others being off would show
    // nothing new.
    for (const auto& [id, state] : States(on)) EXPECT_EQ(state, kDisabledAction) << std::hex << id;
}

TEST_F(TBUIRecordPanelActionsTest, AnotherPanelIsRefusedWhenEveryPanelIDIsTaken)
{
    Utils<ITBUIPanelUtilities> panels;
    // Each of the 256 panels has to be created, so a refusal below can only concern one more than
    // these.
    for (int i = 0; i < 256; ++i) {
        InterfacePtr<IControlView> panel(panels->CreatePanel(RsrcSpec("", kTBUIPluginID, kViewRsrcType, RsrcID(700)),
                                                             fProjectRef, PMString("P" + std::to_string(i)), kFalse));
        ASSERT_TRUE(panel) << i;
    }
    // Alerts recorded up to here are dropped, so the comparison below sees just those of the
    // action.
    HeadlessUser::Get().ClearRecord();
    Perform(0x146c56);
    PMString expected("0x53500kTBTooManyPanelsKey");
    // The alert shows translated text, so the expected key is translated before the two are
    // compared. The list must hold exactly this one alert.
    expected.Translate();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{expected.GetUTF8String()});
}

TEST_F(TBUIRecordPanelActionsTest, WithoutADocumentRemovingAllMarkersAsksNothing)
{
    ShowRecord(0);
    // No front document: removing all markers asks nothing and does nothing.
    HeadlessUser::Get().ClearRecord();
    // Performed although its state is off without a document, as the first test shows, so this
    // checks the action's own handling.
    Perform(0x146c89);
    EXPECT_TRUE(AlertTexts().empty());
}

// With a document in front whose story holds TB-100's placed price.
class TBUIRecordPanelDocumentActionsTest : public TBUIRecordPanelActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUIRecordPanelActionsTest::SetUp());
        fDocument = fBuilder.Name("Prices").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Price: \r").Build();
        fStory = fBuilder.GetStory(0);
        ::Utils<ISelectionUtils> selections;
        // Position 7 is just behind "Price: " and before the return; a length of 0 makes it a
        // caret.
        ASSERT_TRUE(selections->SelectText(fStory, 7, 0));
        // Queried only after the text is selected, because the active suite depends on the
        // selection.
        InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
        ASSERT_TRUE(suite);
        PMString error;
        ASSERT_EQ(suite->InsertProduct(fProject, Record(0), Field(0, "Price"), PMString(), error), kSuccess);
    }
    std::string Story() const
    {
        InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
        std::string shown;
        const PMString whole(text->GetText(0, text->TotalLength()));
        // Keeps printable ASCII only, so returns and special characters drop out. Positions in the
        // result are therefore not text model positions; use it for finding and comparing.
        for (char16_t unit : whole.Units())
            if (unit >= 0x20 && unit < 0x7f) shown += static_cast<char>(unit);
        return shown;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fStory;
};

TEST_F(TBUIRecordPanelDocumentActionsTest, TheRowsFieldGoesInAtTheCaretAndAnUpdateBringsTheNewPriceUndoably)
{
    ShowRecord(0);
    EXPECT_EQ(States({0x8ccc7}).at(0x8ccc7), kEnabledAction) << "a document in front";
    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    // One before the end puts the caret ahead of the story's final return.
    ASSERT_TRUE(::Utils<ISelectionUtils>()->SelectText(fStory, text->TotalLength() - 1, 0));
    // The selected row names the field to insert, here Oak Desk Lamp from row 1.
    fModel->GetRow(1)->SetSelected(1);
    ASSERT_EQ(States({0x8cccb}).at(0x8cccb), kEnabledAction);
    Perform(0x8cccb);
    EXPECT_NE(Story().find("Oak Desk Lamp"), std::string::npos) << Story();

    // Taken after the insertion and before the update, so the single Undo below has to take back
    // the update and nothing else.
    const std::string before = Story();
    Field(0, "Price")->SetContent(PMString("54.90"), ITBField::kContentSourceDefault, Record(0));
    // The formatted content is made anew from the changed price before the document is updated
    // from it.
    Field(0, "Price")->CreateFormattedContent(Record(0));
    Perform(0x8ccc7);
    EXPECT_NE(Story().find("54.90"), std::string::npos) << Story();
    // Undone in the document's database; the whole story is then compared, not just the price.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Story(), before);
}

TEST_F(TBUIRecordPanelDocumentActionsTest, CopyAndRepeatMakesOneCopyPerHitOfTheSearch)
{
    ShowRecord(0);
    InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(fPanel, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    InterfacePtr<ITBUIRecordPanelSearchResults> results(holder ? holder->QuerySearchResults() : nullptr);
    ASSERT_TRUE(results);
    // Leaves the two hits added below as the only ones, so the number of copies can be foretold.
    results->Clear();
    // A record whose name and notes both matched: two hits, two products.
    results->AddHit(Record(1), Field(1, "Name"), 0, 3);
    results->AddHit(Record(1), Field(1, "Notes"), 0, 3);
    InterfacePtr<IBoolData> searching(results, IID_IBOOLDATA);
    // The hits are put in by hand rather than by a search, so the flag on the results is set by
    // hand too.
    searching->Set(kTrue);
    InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
    // Selects everything but the final return: the whole line with its placed price is what gets
    // repeated.
    ASSERT_TRUE(::Utils<ISelectionUtils>()->SelectText(fStory, 0, text->TotalLength() - 1));
    ASSERT_EQ(States({0x8cccc}).at(0x8cccc), kEnabledAction);
    Perform(0x8cccc);
    // The line repeated for each product, each showing that record's price.
    size_t copies = 0;
    const std::string story = Story();
    // Counts each "120.00", the price of record 1, by searching on from one past the last find.
    // Both hits are of the same record, so 2 shows that copies go by hit and not by record.
    for (size_t at = story.find("120.00"); at != std::string::npos; at = story.find("120.00", at + 1)) ++copies;
    EXPECT_EQ(copies, 2u) << story;
    // TB-100's price must be gone: the original line is filled anew rather than kept beside the
    // copies.
    EXPECT_EQ(story.find("49.90"), std::string::npos) << story;
}

}  // namespace recordpanelactions
}  // namespace
