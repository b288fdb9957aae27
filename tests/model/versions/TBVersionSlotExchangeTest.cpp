// Frame-based slot exchange: the frames of one slot go to the other slot's master location
// (onto its spread), the slot tags, the records' page and position values and the bank entries
// change places, all in one undoable step; a slot name that does not read refuses.

#include "VersionRecordsFixture.h"

#include "ITBLayoutUtils.h"
#include "ITBUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

#include <memory>
#include <string>

namespace {

// Swaps two slots of version DE on a real document and compares the whole outcome as one string.
// SetUp gives two records the slots 1::::1 and 2::::2, makes the version's layer and puts one
// tagged frame and one bank entry in the first slot, so the second starts out empty. State()
// gathers the frame's spread, offset and tag, both records' values and the bank's slots. The tests
// take it before and after Exchange and again after Undo, so a part that failed to move or to come
// back shows up in the comparison. The last test works on a bank of its own.
class SlotExchangeTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The macro stops
        // here too, before the document is used.
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        fOne = Add({"DE1", "Lampe", "DE", "1", "1"});
        fTwo = Add({"DE2", "Sofa", "DE", "2", "2"});
        // The version is entered before the layers are made for the versions, and SlotFrame below
        // moves its frame to the layer DE.
        fVersions->AppendVersion(ITBVersionData::Version(PMString("DE"), kTrue, kTrue, kFalse));
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        fFrame = SlotFrame("1::::1", PMRect(50, 60, 150, 110));
        Bank("1::::1");
    }
    UIDRef SlotFrame(const char* slot, const PMRect& onFirstPage)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(0));
        InterfacePtr<ITransform> transform(page, IID_ITRANSFORM);
        // The rectangle is given in the page's coordinates but the item is created in the page's
        // parent, so it goes through the page's matrix first. With (50, 60) as the top-left
        // corner, State() then reads 0:50,60.
        const UIDRef frame = PageItemUtils::CreateSplineItem(
            PageItemUtils::GetPageItemParent(page), transform->GetInnerToParentMatrix().Transform(onFirstPage));
        EXPECT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(frame, PMString("DE"), nullptr), kSuccess);
        InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionSlotTag"), PMString(slot));
        return frame;
    }
    void Bank(const char* slot)
    {
        auto collection = std::make_shared<VersionFrameCollection>();
        collection->fName = PMString("Lamp");
        Data()->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), PMString(slot)), collection);
    }
    // "spread:x,y tag" of the frame (x, y from its page's top-left), the records' slots as
    // "page:position", the slots holding overrides.
    std::string State() const
    {
        Utils<IGeometryFacade> geometry;
        InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        const int32 spread = spreads->GetSpreadIndex(hierarchy->GetSpreadUID());
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // The spread's index serves as the page's index too, which fits as long as each spread
        // holds one page.
        const PMRect page = geometry->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(spread)),
                                                    Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        const PMRect item = geometry->GetItemBounds(fFrame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        // Both bounds are in pasteboard coordinates, so their difference is the offset from the
        // page's corner. The casts cut off fractions: 323.9 would read 323.
        std::string state =
            std::to_string(spread) + ":" + std::to_string(int((item.Left() - page.Left()).GetValue())) + "," +
            std::to_string(int((item.Top() - page.Top()).GetValue())) + " " +
            InterfacePtr<IScriptLabel>(fFrame, IID_ISCRIPTLABEL)->GetTag(PMString("TBVersionSlotTag")).GetUTF8String();
        for (ITBRecord* record : {fOne, fTwo})
            state += " " + record->GetFieldByName(PMString("Page"))->GetContent().GetUTF8String() + ":" +
                     record->GetFieldByName(PMString("Position"))->GetContent().GetUTF8String();
        for (const auto& [slot, collection] : Data()->GetAssetBank().fOverrides)
            state += " bank " + slot.GetSlot().GetUTF8String();
        return state;
    }
    bool Exchange(const char* from, const char* to)
    {
        PMString error;
        const bool moved = fVersions->MoveSlot(PMString("DE"), PMString(from), PMString(to), error);
        // Checked for refusals as well: a slot name that does not read gives false and leaves the
        // message empty.
        EXPECT_EQ(Text(error), "");
        return moved;
    }

    ITBRecord* fOne = nullptr;
    ITBRecord* fTwo = nullptr;
    UIDRef fFrame;
};

TEST_F(SlotExchangeTest, AFilledAndAnEmptySlotSwapFramesPageAndPositionValuesAndBankEntriesInOneStep)
{
    // Gives the slots their master locations. Without it the exchange leaves the frame where it
    // is, as the next test shows.
    ASSERT_NO_FATAL_FAILURE(ApplyPositionMaster());
    Refresh();
    ASSERT_EQ(Error(), "");
    const std::string before = State();
    ASSERT_EQ(before, "0:50,60 1::::1 1:1 2:2 bank 1::::1");
    const int32 steps = Steps();
    // The frame goes from 50,60 on spread 0 to 50,324 on spread 1. Its offset from the slot's
    // location is kept, so the second location lies 264 lower on its page than the first.
    ASSERT_TRUE(Exchange("1::::1", "2::::2"));
    // Onto the second page's spread, keeping its offset from the master location of its slot.
    EXPECT_EQ(State(), "1:50,324 2::::2 2:2 1:1 bank 2::::2");
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(SlotExchangeTest, WithoutMasterLocationsOnlyTagsValuesAndBankChange)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    const std::string before = State();
    ASSERT_EQ(before, "0:50,60 1::::1 1:1 2:2 bank 1::::1");
    ASSERT_TRUE(Exchange("1::::1", "2::::2"));
    // The frame still stands at 50,60 on the first spread while its tag, the records and the bank
    // already name the other slot.
    EXPECT_EQ(State(), "0:50,60 2::::2 2:2 1:1 bank 2::::2");
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(SlotExchangeTest, ASlotNameThatDoesNotReadRefusesAndChangesNothing)
{
    Refresh();
    const std::string before = State();
    // Counted to show that a refusal leaves no empty step on the undo stack either.
    const int32 steps = Steps();
    EXPECT_FALSE(Exchange("1::::1", "x::::1"));
    // The name that does not read is now the source: it has a page but no position part.
    EXPECT_FALSE(Exchange("1", "1::::1"));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(SlotExchangeTest, TheBanksEntriesAndEmptyOverridesChangePlaces)
{
    VersionFrameCollectionBank bank;
    const VersionSlot a(PMString("DE"), PMString("1::::1")), b(PMString("DE"), PMString("1::::2"));
    auto override = std::make_shared<VersionFrameCollection>();
    auto base = std::make_shared<VersionFrameCollection>();
    // Slot a has just an override and slot b just a base asset, so the exchange must move the gaps
    // as well as the entries.
    bank.ReplaceOrAddOverrideAsset(a, override);
    bank.StoreBaseAsset(b, base);
    // An empty override is kept by frame ID, which includes the slot, so the exchange has to
    // rewrite the ID to name b.
    bank.fEmptyOverrides.push_back(VersionFrameID(a, PMString("Price"), 1));
    EXPECT_TRUE(bank.ExchangeSlots(a, b));
    EXPECT_EQ(bank.FindOverrideAsset(b), override);
    EXPECT_FALSE(bank.FindOverrideAsset(a));
    EXPECT_EQ(bank.FindBaseAsset(a), base);
    EXPECT_FALSE(bank.FindBaseAsset(b));
    EXPECT_TRUE(bank.IsEmptyOverride(VersionFrameID(b, PMString("Price"), 1)));
    // Neither of these slots has an entry in the bank, so there is nothing to exchange and the
    // result is false.
    const VersionSlot elsewhere(PMString("FR"), PMString("3::::1"));
    EXPECT_FALSE(bank.ExchangeSlots(elsewhere, VersionSlot(PMString("FR"), PMString("4::::1"))));
}

}  // namespace
