// Slot moves: the parts of a slot name, whether slots can be moved, and the exchange of two
// slots' frames and position values in one version or in all, all or nothing.

#include "PaginationUtilsStandIn.h"
#include "PlacedVersionsFixture.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRulePersistData.h"

#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"

#include "layout/IGeometryFacade.h"

namespace {

// Moves slots through the version data while PaginationUtilsStandIn does the placing: it puts
// frames at the place it computes for a position and can be told to fail after a given number of
// moves. TwoSlotsInTwoVersions builds the usual scene, and State() turns the frames' places and
// the records' positions into one string to compare before and after a move, an undo or a failure.
// Expected places come from the same function through PlaceOf, so the tests hold no coordinates of
// their own. SlotRuleMovesTest builds on this class for frames that were placed from a formatting
// rule.
class SlotMovesTest : public PlacedVersionsTest {
protected:
    void TearDown() override
    {
        // The failure setting belongs to no single test object, so it would carry over into the
        // next test. An empty message turns it off.
        PaginationUtilsStandIn::FailMoves("");
        PlacedVersionsTest::TearDown();
    }

    // Two records in slots 1::::1 and 1::::2 of DE and of FR, each shown by a frame.
    void TwoSlotsInTwoVersions()
    {
        // Records and frames are listed in the same order: DE slot 1, DE slot 2, FR slot 1, FR
        // slot 2. State() and the expected strings count on it.
        fRecords = {Add({"DE1", "Lampe", "DE", "1", "1"}), Add({"DE2", "Sofa", "DE", "1", "2"}),
                    Add({"FR1", "Lampe FR", "FR", "1", "1"}), Add({"FR2", "Canape", "FR", "1", "2"})};
        fFrames = {PlaceMarker("DE", "DE1", "Name", "Markets", 0), PlaceMarker("DE", "DE2", "Name", "Markets", 1),
                   PlaceMarker("FR", "FR1", "Name", "Markets", 2), PlaceMarker("FR", "FR2", "Name", "Markets", 3)};
        // Comes last, so that it takes in the records and the frames that show them.
        Refresh();
        ASSERT_EQ(Error(), "");
    }

    // "x,y" of the frame's top-left corner from the first page's.
    std::string Place(const UIDRef& frame) const
    {
        Utils<IGeometryFacade> geometry;
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // Measured from the first page whichever page the frame is on, which suits these tests
        // because their slots are all on page 1.
        const PMRect page = geometry->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)),
                                                    Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        const PMRect item = geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        return std::to_string(static_cast<int>((item.Left() - page.Left()).GetValue())) + "," +
               std::to_string(static_cast<int>((item.Top() - page.Top()).GetValue()));
    }
    // Built the same way as Place(), with fractions cut off, so that the two strings can be
    // compared directly.
    static std::string PlaceOf(int32 position)
    {
        const PMPoint place = PaginationUtilsStandIn::PlaceOfPosition(position);
        return std::to_string(static_cast<int>(place.X().GetValue())) + "," +
               std::to_string(static_cast<int>(place.Y().GetValue()));
    }
    // Every frame's place and every record's position, in order.
    std::string State() const
    {
        std::string state;
        for (const UIDRef& frame : fFrames) state += Place(frame) + " ";
        // Each position is one digit and a space here, so the four records make up the last eight
        // characters of the string.
        for (ITBRecord* record : fRecords)
            state += record->GetFieldByName(PMString("Position"))->GetContent().GetUTF8String() + " ";
        return state;
    }

    std::vector<ITBRecord*> fRecords;
    std::vector<UIDRef> fFrames;
};

TEST_F(SlotMovesTest, ASlotNamesPartIsTheItemOfItsSlotField)
{
    struct Case {
        bool frameBased;
        const char* slot;
        const char* field;
        const char* part;  // nullptr: no part
    } const cases[] = {
        {true, "3::::7", "Page", "3"},     {true, "3::::7", "Position", "7"},  {true, "3::::7", "Name", nullptr},
        {true, "3", "Position", nullptr},  {false, "3::::7", "Page", "3"},     {false, "3::::7", "Position", "7"},
        {false, "3", "Position", nullptr}, {false, "3::::7", "Name", nullptr},
    };
    for (const Case& c : cases) {
        Data()->SetVersioningMethod(c.frameBased ? ITBVersionData::kFrameBased : ITBVersionData::kFieldBased);
        // Filled beforehand, since a part that is not found must leave the caller's string as it
        // was. That covers a field that is no slot field (Name) and a name too short for the field
        // ("3" asked for Position).
        PMString part("unchanged");
        const bool found = fVersions->GetPartOfSlotName(PMString(c.slot), PMString(c.field), part);
        EXPECT_EQ(found, c.part != nullptr) << c.slot << " " << c.field;
        EXPECT_EQ(Text(part), c.part ? c.part : "unchanged") << c.slot << " " << c.field;
    }
    // A common field listed twice: the first of its places the name has.
    Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
    // The name 3::::Lampe has two parts for three common fields. Page stands first and third, and
    // as there is no third part the answer comes from the first place, "3".
    Data()->SetCommonFieldNames({PMString("Page"), PMString("Name"), PMString("Page")});
    PMString part;
    EXPECT_TRUE(fVersions->GetPartOfSlotName(PMString("3::::Lampe"), PMString("Page"), part));
    EXPECT_EQ(Text(part), "3");
}

TEST_F(SlotMovesTest, SlotsMoveOnlyByAPositionFieldThatIsSetAndNoKeyOfALinkedSource)
{
    EXPECT_FALSE(fVersions->CanMoveSlots()) << "no data source linked yet";
    TwoSlotsInTwoVersions();
    EXPECT_TRUE(fVersions->CanMoveSlots());
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // From here on one condition is broken at a time and put back before the next, so that each
    // refusal has a single cause.
    definitions->GetByName(PMString("Position"))->SetKeyField(kTrue);
    EXPECT_FALSE(fVersions->CanMoveSlots()) << "the key field";
    definitions->GetByName(PMString("Position"))->SetKeyField(kFalse);
    Data()->SetPositionField(PMString());
    EXPECT_FALSE(fVersions->CanMoveSlots()) << "no position field";
    Data()->SetPositionField(PMString("Position"));
    Data()->SetPageField(PMString());
    EXPECT_FALSE(fVersions->CanMoveSlots()) << "no page field";
}

TEST_F(SlotMovesTest, TwoSlotsExchangeFramesAndPositionValuesInOneStep)
{
    TwoSlotsInTwoVersions();
    const std::string before = State();
    // Taken before the move, because the expected string needs FR's two frames at their old
    // places.
    const std::string fr = Place(fFrames[2]) + " " + Place(fFrames[3]) + " ";
    const int32 steps = Steps();
    PMString error;
    ASSERT_TRUE(fVersions->MoveSlot(PMString("DE"), PMString("1::::1"), PMString("1::::2"), error)) << Text(error);
    EXPECT_EQ(Steps(), steps + 1);
    // DE's frames have changed places and DE's positions now read 2 and 1, while FR's still read 1
    // and 2.
    const std::string moved = PlaceOf(2) + " " + PlaceOf(1) + " " + fr + "2 1 1 2 ";
    EXPECT_EQ(State(), moved) << "FR stays as it was";

    // The records' position values belong to the step.
    Undo();
    EXPECT_EQ(State(), before);
    Redo();
    EXPECT_EQ(State(), moved);
}

TEST_F(SlotMovesTest, AFailingModuleMoveLeavesDocumentAndRecordsAsTheyWere)
{
    TwoSlotsInTwoVersions();
    const std::string before = State();
    const int32 steps = Steps();
    // The number is how many moves still go through before the failure. With 1, the first of DE's
    // two moves succeeds and the second fails, so there is a change to take back.
    PaginationUtilsStandIn::FailMoves("The module refused.", 1);
    PMString error;
    EXPECT_FALSE(fVersions->MoveSlot(PMString("DE"), PMString("1::::1"), PMString("1::::2"), error));
    EXPECT_EQ(Text(error), "The module refused.");
    EXPECT_EQ(State(), before);
    // The move that was taken back leaves no step behind for the user to undo.
    EXPECT_EQ(Steps(), steps);
}

TEST_F(SlotMovesTest, MovingInAllVersionsIsOneStepAndAllOrNothing)
{
    TwoSlotsInTwoVersions();
    const std::string before = State();
    const int32 steps = Steps();
    // DE's two moves go through, FR's first fails: DE goes back, with its records.
    PaginationUtilsStandIn::FailMoves("The module refused.", 2);
    PMString error;
    EXPECT_FALSE(fVersions->MoveSlotInAllVersions(PMString("1::::1"), PMString("1::::2"), error));
    EXPECT_EQ(Text(error), "The module refused.");
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Steps(), steps);

    // Turned off again so that the same call can now run to its end on the untouched document.
    PaginationUtilsStandIn::FailMoves("");
    ASSERT_TRUE(fVersions->MoveSlotInAllVersions(PMString("1::::1"), PMString("1::::2"), error)) << Text(error);
    // Both versions end up alike: in each, the first frame is at place 2, the second at place 1,
    // and the positions read 2 1. All four moves count as one step.
    EXPECT_EQ(State(), PlaceOf(2) + " " + PlaceOf(1) + " " + PlaceOf(2) + " " + PlaceOf(1) + " 2 1 2 1 ");
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(SlotMovesTest, ASlotMovedOntoItselfGoesToItsPlaceAndWritesNoRecord)
{
    TwoSlotsInTwoVersions();
    PMString error;
    ASSERT_TRUE(fVersions->MoveSlot(PMString("DE"), PMString("1::::2"), PMString("1::::2"), error));
    // Source and target are the same slot, yet the frame is still sent to the slot's place, so
    // such a move puts a displaced frame back.
    EXPECT_EQ(Place(fFrames[1]), PlaceOf(2));
    // Compares the four positions alone, the last eight characters of the string, and leaves the
    // places aside.
    EXPECT_EQ(State().substr(State().size() - 8), "1 2 1 2 ");
}

}  // namespace

namespace {

// A frame placed from a rule follows the rule the pagination rules give its new place.
class SlotRuleMovesTest : public SlotMovesTest {
protected:
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }
    // A rule made from a new frame on the first page, which then goes.
    void MakeRule(const char* name)
    {
        // The frame serves just to make the rule from. It is deleted so that RuleNames() later
        // lists the placed frame alone.
        const UIDRef made = PageItemOnFirstPage(4);
        ASSERT_EQ(Rules()->ProcessNewRuleFromPageItemCmdSequence(WideString(name), UIDList(made), nullptr), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(made)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    }
    // The rule names of the document's top-level items that carry one.
    std::string RuleNames() const
    {
        // Items without rule data, or with an empty rule name, add nothing. A frame that lost its
        // rule would thus show as a missing name.
        UIDList items(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, items);
        std::string names;
        for (int32 i = 0; i < items.Length(); ++i)
            if (InterfacePtr<ITBRulePersistData> data(items.GetRef(i), IID_ITBRULEPERSISTDATA);
                data && !data->GetRuleName().empty())
                names += PMString(data->GetRuleName()).GetUTF8String() + " ";
        return names;
    }
};

TEST_F(SlotRuleMovesTest, AMovedRuleFrameTakesTheRuleOfItsNewPlace)
{
    MakeRule("Card");
    MakeRule("Wide");
    fRecords = {Add({"DE1", "Lampe", "DE", "1", "1"}), Add({"DE2", "Sofa", "DE", "1", "2"})};
    ASSERT_TRUE(Layer("DE"));
    // The layer is made active before the page item parent is asked for, so that the frame from
    // the rule is placed on DE.
    ASSERT_TRUE(Layout()->SetActiveLayer(fDocument, PMString("DE")));
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    UIDRef placed;
    PMString error;
    InterfacePtr<IHierarchy> parent(layer, IID_IHIERARCHY);
    ASSERT_EQ(Rules()->PlaceRuleInParent(parent, PMString("Card"), error, placed), kSuccess) << Text(error);
    Utils<ITBCommands> commands;
    // Ties the placed frame to record DE1, whose page and position make it the frame of slot
    // 1::::1. Refresh has to follow before the slot can be moved.
    InterfacePtr<ICommand> tag(
        commands->QueryTBSetPageItemDataCmd(placed, PMString("Markets"), PMString("DE1"), PMString("Version"), 0));
    ASSERT_EQ(commands->ProcessCommand(tag), kSuccess);
    Refresh();
    ASSERT_EQ(Error(), "");
    ASSERT_EQ(RuleNames(), "Card ");

    // Names Wide as the rule for page 1, position 2, the target of the move. The frame placed as
    // Card must come out as Wide, and just one name must be left.
    PaginationUtilsStandIn::NameRule("1", 2, "Wide");
    ASSERT_TRUE(fVersions->MoveSlot(PMString("DE"), PMString("1::::1"), PMString("1::::2"), error)) << Text(error);
    EXPECT_EQ(RuleNames(), "Wide ");
    PaginationUtilsStandIn::ClearRules();
}

}  // namespace
