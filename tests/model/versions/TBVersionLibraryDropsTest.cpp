// Library items and formatting rules dropped on a frame-based document: banked as override
// frames of each selected slot and version, laid out slot by slot with a new row at the
// spread's edge, the dropped items gone, the active version's frames placed and selected,
// added to or replacing earlier frames, and all of it one undo step.

#include "VersionRecordsFixture.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <map>
#include <string>

namespace {

// The helpers turn the asset bank, the page items and the selection into short texts, so that one
// comparison covers names, places, order and anything left over. DE is the active layer while DE
// and FR are both selected, which lets a test tell frames that are banked from frames that are
// also placed.
class LibraryDropsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // Six records, DE1 to FR3, fill positions 1 to 3 of page 1 in both versions. The joined
        // key is a temporary whose characters last until the end of the Add statement.
        for (const char* version : {"DE", "FR"})
            for (const char* position : {"1", "2", "3"})
                Add({(std::string(version) + position).c_str(), "x", version, "1", position});
        Refresh();
        ASSERT_EQ(Error(), "");
        // The version layers are made before DE's is activated.
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        ASSERT_TRUE(Utils<ITBLayoutUtils>()->SetActiveLayer(fDocument, PMString("DE")));
        fVersions->SetSelectedVersionList({PMString("DE"), PMString("FR")});
        fVersions->SetSelectedSlots({PMString("1::::1"), PMString("1::::2"), PMString("1::::3")});
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // The keys are held by a shared object, so a Shift left pressed by one test would turn the
        // next test's drop into a question. TearDown runs after a failed assertion as well, which
        // a reset at the end of a test would not.
        HeadlessUser::Get().SetModifierKeys(0);
        VersionRecordsTest::TearDown();
    }
    // A new labelled frame on the first page, as a library drop leaves it.
    UIDRef Item(const char* name, const PMRect& bounds) const
    {
        // The bounds are given in the coordinates of the page's parent, while Items() reads
        // pasteboard coordinates. On the first spread both give the same numbers, so A made at
        // 36,36 is also reported there.
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        const UIDRef frame = FrameUtils::CreateSpline(layer, bounds);
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString(name));
        return frame;
    }
    // Together A and B span 36,36 to 250,100, that is 214 wide and 64 high, the steps by which
    // further slots are laid out. B lies 114 to the right of A and 24 below it, an offset that
    // every expected text keeps.
    UIDList TwoItems() const
    {
        UIDList items(Item("A", PMRect(36, 36, 136, 86)));
        items.Append(Item("B", PMRect(150, 60, 250, 100)).GetUID());
        return items;
    }
    // "version/slot: name@x,y ..." of every override collection, in bank order.
    std::string Bank() const
    {
        // The entries come in the order the bank itself iterates, which is why the expected texts
        // have FR before DE and position 3 before position 1. Coordinates are cut to whole
        // numbers.
        std::string text;
        for (const auto& [slot, collection] : Data()->GetAssetBank().fOverrides) {
            text += slot.GetVersion().GetUTF8String() + "/" + slot.GetSlot().GetUTF8String() + ":";
            for (const VersionFramePtr& frame : collection->fFrames)
                text += " " + frame->fName.GetUTF8String() + "@" +
                        std::to_string(int(frame->fPosition.X().GetValue())) + "," +
                        std::to_string(int(frame->fPosition.Y().GetValue()));
            text += "; ";
        }
        return text;
    }
    // "layer:name@x,y" of every item on the spreads, by layer and name.
    std::string Items() const
    {
        UIDList all(fDocument.GetDataBase());
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(fDocument.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            spread->GetDescendents(&all, IID_IPAGEITEMLOCK);
        }
        // The map sorts by text and not by number, so "DE:A@250,36" comes before "DE:A@36,100".
        // Counting keeps two equal items on the same spot visible, as "x2", where a plain set
        // would hide the second.
        std::map<std::string, int> seen;
        for (int32 i = 0; i < all.Length(); ++i) {
            const PMRect bounds = Utils<IGeometryFacade>()->GetItemBounds(
                all.GetRef(i), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
            ++seen[Utils<ITBLayoutUtils>()->GetLayerName(all.GetRef(i)).GetUTF8String() + ":" + Label(all.GetRef(i)) +
                   "@" + std::to_string(int(bounds.Left().GetValue())) + "," +
                   std::to_string(int(bounds.Top().GetValue()))];
        }
        std::string text;
        for (const auto& [item, count] : seen) text += item + (count > 1 ? " x" + std::to_string(count) : "") + " ";
        return text;
    }
    // An item without a label interface shows as "?" and so still appears in the texts.
    static std::string Label(const UIDRef& item)
    {
        InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
        return label ? label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String() : "?";
    }
    std::string Selected() const
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        const UIDList items = selection->GetSelectedItems();
        std::string text;
        for (int32 i = 0; i < items.Length(); ++i) text += Label(items.GetRef(i)) + " ";
        return text;
    }
};

TEST_F(LibraryDropsTest, ItemsFillEverySelectedSlotSlotBySlotAndTheActiveVersionsFramesArePlaced)
{
    const UIDList two = TwoItems();
    // The page is recorded after the items are made and before the drop is handled, which is the
    // state one undo has to restore.
    const std::string before = Items();
    const int32 steps = Steps();
    ASSERT_EQ(fVersions->HandleLibraryDrag(two, nullptr), kSuccess);
    EXPECT_EQ(AlertTexts(), "") << "nothing existed: no question";
    // The second slot one collection width (214) to the right; the third would leave the
    // spread and starts a new row one collection height (64) lower.
    EXPECT_EQ(Bank(),
              "FR/1::::3: A@36,100 B@150,124; FR/1::::2: A@250,36 B@364,60; FR/1::::1: A@36,36 B@150,60; "
              "DE/1::::3: A@36,100 B@150,124; DE/1::::2: A@250,36 B@364,60; DE/1::::1: A@36,36 B@150,60; ");
    // The FR frames are in the bank but not on the page, because DE is the active version. A goes
    // from 36 to 36 + 214 = 250 for the second slot, then back to 36 and down to 36 + 64 = 100 for
    // the third; B follows from 150,60 to 364,60 and 150,124.
    EXPECT_EQ(Items(), "DE:A@250,36 DE:A@36,100 DE:A@36,36 DE:B@150,124 DE:B@150,60 DE:B@364,60 ")
        << "the dropped items are gone, DE's frames are placed";
    // One A and B pair for each of the three slots.
    EXPECT_EQ(Selected(), "A B A B A B ");
    // Banking, placing and removing the dropped items share a single step, so the one Undo() below
    // has to empty the bank and bring the items back.
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    EXPECT_EQ(Bank(), "");
    EXPECT_EQ(Items(), before) << "the drop is back as it was";
}

TEST_F(LibraryDropsTest, WithoutAChosenSlotTheDropStaysOnThePage)
{
    // With no slot selected the call still succeeds, but it banks nothing, leaves both items where
    // they were dropped and adds no undo step.
    fVersions->SetSelectedSlots({});
    const UIDList two = TwoItems();
    const int32 steps = Steps();
    ASSERT_EQ(fVersions->HandleLibraryDrag(two, nullptr), kSuccess);
    EXPECT_EQ(Bank(), "");
    EXPECT_EQ(Items(), "DE:A@36,36 DE:B@150,60 ");
    EXPECT_EQ(Steps(), steps);
}

TEST_F(LibraryDropsTest, ASlotsMasterLocationWinsOverTheLayout)
{
    ASSERT_NO_FATAL_FAILURE(ApplyPositionMaster());
    fVersions->SetSelectedSlots({PMString("1::::1"), PMString("1::::2")});
    fVersions->SetSelectedVersionList({PMString("FR")});
    // Position 1's master frame lies where the items were dropped; position 2's at (36, 300).
    ASSERT_EQ(fVersions->HandleLibraryDrag(TwoItems(), nullptr), kSuccess);
    // The layout would have put the second slot at 250,36. The master moves the pair as a whole
    // instead: A goes to 36,300, and B keeps its offset of 114,24 and lands at 150,324.
    EXPECT_EQ(Bank(), "FR/1::::2: A@36,300 B@150,324; FR/1::::1: A@36,36 B@150,60; ");
}

TEST_F(LibraryDropsTest, FramesAlreadyThereAreAddedToOrWithShiftReplacedAsTheUserAnswers)
{
    fVersions->SetSelectedSlots({PMString("1::::1")});
    fVersions->SetSelectedVersionList({PMString("FR")});
    // This first drop sets up the frames that the cases below add to or replace.
    ASSERT_EQ(fVersions->HandleLibraryDrag(TwoItems(), nullptr), kSuccess);
    ASSERT_EQ(Bank(), "FR/1::::1: A@36,36 B@150,60; ");

    struct Case {
        uint32 keys;
        int16 answer;  // 0: no question
        // Without Shift, C is added and no question comes up. With Shift the question is asked:
        // answer 1 adds as well, answer 2 leaves C alone in the slot.
        const char* bank;
    } const cases[] = {
        {0, 0, "FR/1::::1: A@36,36 B@150,60 C@300,300; "},
        {ModifierKeys::kShift, 1, "FR/1::::1: A@36,36 B@150,60 C@300,300; "},
        {ModifierKeys::kShift, 2, "FR/1::::1: C@300,300; "},
    };
    for (const Case& c : cases) {
        HeadlessUser::Get().ClearRecord();
        HeadlessUser::Get().SetModifierKeys(c.keys);
        // An answer is queued just for the cases that expect a question, so none is left waiting
        // for a later alert.
        if (c.answer) HeadlessUser::Get().QueueAlertAnswer(c.answer);
        ASSERT_EQ(fVersions->HandleLibraryDrag(UIDList(Item("C", PMRect(300, 300, 340, 340))), nullptr), kSuccess);
        EXPECT_EQ(Bank(), c.bank) << c.answer;
        EXPECT_EQ(AlertTexts(), c.answer ? "Do you want to add or replace the existing frames?; " : "");
        // Each case is undone, so the next one starts again from A and B.
        Undo();
    }
    // A frame of the same name takes the place of the one it replaces.
    HeadlessUser::Get().SetModifierKeys(0);
    // A is dropped at 400,400 yet banked at 36,36, the place of the A it replaces. B stays, and no
    // second A appears.
    ASSERT_EQ(fVersions->HandleLibraryDrag(UIDList(Item("A", PMRect(400, 400, 420, 420))), nullptr), kSuccess);
    EXPECT_EQ(Bank(), "FR/1::::1: A@36,36 B@150,60; ");
}

TEST_F(LibraryDropsTest, ADroppedFrameOfAPlacedIdentityReplacesItsOccupantOnItsPlace)
{
    fVersions->SetSelectedSlots({PMString("1::::1")});
    // DE is the active version, so the first drop is placed on the page and the second one meets
    // an occupant there.
    fVersions->SetSelectedVersionList({PMString("DE")});
    ASSERT_EQ(fVersions->HandleLibraryDrag(UIDList(Item("A", PMRect(36, 36, 136, 86))), nullptr), kSuccess);
    ASSERT_EQ(Items(), "DE:A@36,36 ");
    // The new A differs in place and size from the first. Bank and page both end with a single A
    // at the old 36,36, and the user is not asked.
    ASSERT_EQ(fVersions->HandleLibraryDrag(UIDList(Item("A", PMRect(300, 300, 320, 320))), nullptr), kSuccess);
    EXPECT_EQ(Bank(), "DE/1::::1: A@36,36; ");
    EXPECT_EQ(Items(), "DE:A@36,36 ") << "one occupant, on the place of the one it replaced";
    EXPECT_EQ(AlertTexts(), "");
}

TEST_F(LibraryDropsTest, AGroupedRuleStoresEachMemberAndAnUngroupedOneItsFrame)
{
    fVersions->SetSelectedSlots({PMString("1::::1")});
    fVersions->SetSelectedVersionList({PMString("FR")});
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> group(commands->QueryGroupCmd(TwoItems()));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    // The group is read from the command's item list, which is filled once the command has been
    // processed. Its members A and B are banked as two frames under their own names and places;
    // the group itself gets no entry.
    ASSERT_EQ(fVersions->HandleFormattingRuleDrag(group->GetItemList()->GetRef(0), nullptr), kSuccess);
    EXPECT_EQ(Bank(), "FR/1::::1: A@36,36 B@150,60; ");
    EXPECT_EQ(AlertTexts(), "");
    // A frame that is not a group is banked whole, under its own label, and joins the two frames
    // already there without a question.
    ASSERT_EQ(fVersions->HandleFormattingRuleDrag(Item("Rule", PMRect(300, 300, 340, 340)), nullptr), kSuccess);
    EXPECT_EQ(Bank(), "FR/1::::1: A@36,36 B@150,60 Rule@300,300; ");
}

}  // namespace
