// Overrides of banked frames: dropped items stored over a slot's override frames, override
// frames removed one by one or for the panel's selection, and frames deleted in one version
// noted as empty overrides, each change one undo step of the document.

#include "PlacedVersionsFixture.h"

#include "ITBUtils.h"
#include "TBVersionFrameReinstator.h"

#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "scripting/IScriptLabel.h"
#include "text/StoryUtils.h"
#include "user/HeadlessUser.h"

namespace {

// Each test starts with one banked base frame, "Price", shared by DE and IT but placed in the
// document for DE only. IT therefore shows how a slot behaves when nothing but the bank fills it.
class OverridesTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"IT1", "Lampada", "IT", "1", "1"}});
        Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
        fVersions->AppendVersion(ITBVersionData::Version(PMString("DE"), kTrue, kTrue, kFalse));
        fVersions->AppendVersion(ITBVersionData::Version(PMString("IT"), kTrue, kTrue, kFalse));
        // DE's frame "Price" in slot 1::::1 is the slot's base frame in every version.
        fSource = SlotFrame("DE", "DE1", "Price");
        auto base = std::make_shared<VersionFrameCollection>();
        base->StoreFrameIfNeeeded(fSource, 1);
        ASSERT_EQ(base->fFrames.size(), 1u);
        // The pointer is shared with the bank, so a test that changes fBanked changes the stored
        // base frame itself, without storing it again.
        fBanked = base->fFrames[0];
        base->fKeep = 1;
        // Both versions get the same collection object, not a copy for each. A change to its frame
        // is seen from DE and from IT.
        for (const char* version : {"DE", "IT"}) Bank().StoreBaseAsset(Slot(version), base);
        // Alerts raised while the fixture was being built are dropped, so Alerts() reports only
        // what the test itself caused.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        HeadlessUser::Get().ClearRecord();
        PlacedVersionsTest::TearDown();
    }

    // Places a marker frame and gives it the two labels the tests depend on: the slot tag ties it
    // to 1::::1, and the script label is the name under which the bank stores and matches it.
    UIDRef SlotFrame(const char* layer, const char* key, const char* name, int32 n = 0)
    {
        const UIDRef frame = PlaceMarker(layer, key, "Name", "Markets", n);
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        label->SetTag(PMString("TBVersionSlotTag"), PMString("1::::1"));
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString(name));
        return frame;
    }
    static VersionSlot Slot(const char* version) { return VersionSlot(PMString(version), PMString("1::::1")); }
    static VersionFrameID ID(const char* version, const char* name = "Price")
    {
        return VersionFrameID(Slot(version), PMString(name), 1);
    }
    VersionFrameCollectionBank& Bank() const { return Data()->GetAssetBank(); }
    // Tells two states apart: "none" means the slot has no override collection, while an empty
    // string means it has one with no frames in it. Otherwise each name is followed by a space, in
    // stored order.
    std::string Overrides(const char* version) const
    {
        const VersionFrameCollectionPtr collection = Bank().FindOverrideAsset(Slot(version));
        if (!collection) return "none";
        std::string names;
        for (const VersionFramePtr& frame : collection->fFrames) names += Text(frame->fName) + " ";
        return names;
    }
    PlaceHolderContainerData* Placeholder(const char* version, const char* name = "Price") const
    {
        return Data()->FindPlaceHolder(ID(version, name));
    }
    std::string Alerts() const
    {
        std::string shown;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            shown += alert.fText.GetUTF8String() + ";";
        return shown;
    }

    UIDRef fSource;
    VersionFramePtr fBanked;
};

TEST_F(OverridesTest, StoredItemsMergeByNameAndPositionOrReplaceTheSlotsOverrides)
{
    const UIDRef price = SlotFrame("IT", "IT1", "Price", 1);
    const UIDRef photo = SlotFrame("IT", "IT1", "Photo", 2);
    std::vector<VersionFramePtr> stored;
    // The returned collection is held on purpose. Storing again must build a new collection and
    // leave this one with its single frame, so that whoever still holds the old one, such as an
    // undo step, sees no change.
    const VersionFrameCollectionPtr first = Bank().StoreOverride2(UIDList(photo), Slot("IT"), kFalse, stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0]->fOverride);
    const PMPoint photoPoint = stored[0]->fPosition;

    // A deleted "Price" comes back with the frame that replaces it; "Photo" keeps its place.
    Bank().fEmptyOverrides.push_back(ID("IT"));
    // "Price" is noted as deleted in IT just before it is stored. Storing a frame of that name
    // must take the note away, or the slot would hold the frame and call it deleted at once.
    stored.clear();
    UIDList both(price);
    both.Append(photo.GetUID());
    Bank().StoreOverride2(UIDList(price), Slot("IT"), kFalse, stored);
    EXPECT_FALSE(Bank().IsEmptyOverride(ID("IT")));
    EXPECT_EQ(Overrides("IT"), "Photo Price ");
    EXPECT_EQ(first->fFrames.size(), 1u) << "the earlier collection is left as it was";

    // The same frame again replaces it and stands where the replaced one stood.
    const VersionFramePtr before = Bank().FindOverrideAsset(Slot("IT"))->fFrames[0];
    // The stored frame is moved by hand to a place its source item does not have. If storing
    // "Photo" again took the position from the item, (7, 9) and spread 3 would be lost, and the
    // check on photoPoint shows that the two really differ.
    before->fPosition = PMPoint(7, 9);
    before->fSpreadIndex = 3;
    stored.clear();
    Bank().StoreOverride2(UIDList(photo), Slot("IT"), kFalse, stored);
    EXPECT_EQ(Overrides("IT"), "Photo Price ");
    const VersionFramePtr after = Bank().FindOverrideAsset(Slot("IT"))->fFrames[0];
    // The replacement is a new frame object that takes over the old one's place in the list, its
    // position and its spread index.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->fPosition, PMPoint(7, 9));
    EXPECT_EQ(after->fSpreadIndex, 3);
    EXPECT_NE(photoPoint, PMPoint(7, 9));

    stored.clear();
    Bank().StoreOverride2(UIDList(price), Slot("IT"), kTrue, stored);
    EXPECT_EQ(Overrides("IT"), "Price ") << "replacing starts from nothing";
}

TEST_F(OverridesTest, RemovingTheLastOverrideFrameLeavesAnEmptyCollectionAndUndoesWhole)
{
    std::vector<VersionFramePtr> stored;
    Bank().StoreOverride2(UIDList(SlotFrame("IT", "IT1", "Price", 1)), Slot("IT"), kFalse, stored);
    const UIDRef placed = stored[0]->fSourceItem;
    // Storing fills only the bank. The refresh has to run before FindContainer() can give the
    // container for the placed frame.
    Refresh();
    TBContainerData* real = Data()->FindContainer(placed);
    ASSERT_TRUE(real);
    ASSERT_TRUE(real->IsOverride(*Data()));

    // A frame that is no override: false, and no step.
    const int32 steps = Steps();
    TBContainerData* base = Data()->FindContainer(fSource);
    ASSERT_TRUE(base);
    EXPECT_FALSE(Data()->ExecuteRemoveOverrideCmd(base));
    EXPECT_EQ(Steps(), steps);

    EXPECT_TRUE(Data()->ExecuteRemoveOverrideCmd(real));
    // The expected text is "", not "none": the last frame is gone but the collection stays.
    // Removing by selection, tested further down, drops the collection as well.
    EXPECT_EQ(Overrides("IT"), "") << "the slot keeps an empty collection";
    EXPECT_FALSE(placed.ExistsInDB());
    ASSERT_TRUE(Placeholder("IT"));
    EXPECT_FALSE(Placeholder("IT")->IsOverride(*Data())) << "the base frame stands for the slot again";

    // Bank and page item were changed in one step, so a single undo must bring back both the
    // stored "Price" and its placed frame.
    Undo();
    EXPECT_EQ(Overrides("IT"), "Price ") << "the document's collection comes back with the one undo";
    EXPECT_TRUE(placed.ExistsInDB());
}

TEST_F(OverridesTest, AFrameDeletedTwiceIsNotedOnceAndEachChangeIsAStep)
{
    const int32 steps = Steps();
    EXPECT_TRUE(Data()->ExecuteAddEmptyOverrideCmd(ID("IT")));
    // The second call adds nothing to the list, which keeps one entry, yet it succeeds and counts
    // as a step of its own. Two calls therefore give steps + 2.
    EXPECT_TRUE(Data()->ExecuteAddEmptyOverrideCmd(ID("IT")));
    EXPECT_EQ(Bank().fEmptyOverrides.size(), 1u);
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_TRUE(Data()->ExecuteRemoveEmptyOverrideCmd(ID("IT")));
    EXPECT_FALSE(Data()->IsEmptyOverride(ID("IT")));
    Undo();
    EXPECT_TRUE(Data()->IsEmptyOverride(ID("IT")));
}

TEST_F(OverridesTest, ThePreviewIconDeletesAPlacedBaseFrameAndBringsItBackEachInOneStep)
{
    Refresh();
    ASSERT_EQ(Error(), "");
    TBContainerData* real = Data()->FindContainer(fSource);
    ASSERT_TRUE(real);
    ASSERT_TRUE(Placeholder("DE"));
    const int32 steps = Steps();
    // What the icon does depends on the container it gets. A placed base frame is deleted and
    // noted as an empty override, a deleted placeholder is placed again, and a present placeholder
    // is only noted as deleted.
    EXPECT_TRUE(fVersions->HandleImagePreviewDeleteAddIcon(real));
    EXPECT_FALSE(fSource.ExistsInDB());
    EXPECT_TRUE(Data()->IsEmptyOverride(ID("DE")));
    EXPECT_EQ(Steps(), steps + 1);
    // The placeholder is looked up again after the change instead of being kept from before,
    // because its state must come from the new containers.
    ASSERT_TRUE(Placeholder("DE"));
    EXPECT_TRUE(Placeholder("DE")->fIsDeleted);

    Undo();
    EXPECT_TRUE(fSource.ExistsInDB()) << "frame and bank come back with one undo";
    EXPECT_FALSE(Data()->IsEmptyOverride(ID("DE")));
    // The redo puts the deletion back, and the refresh brings the containers in line with it
    // before the placeholder is asked for.
    Redo();
    Refresh();

    // The deleted placeholder's icon places the frame again and forgets the deletion.
    EXPECT_TRUE(fVersions->HandleImagePreviewDeleteAddIcon(Placeholder("DE")));
    EXPECT_EQ(Alerts(), "");
    EXPECT_FALSE(Data()->IsEmptyOverride(ID("DE")));
    // One step is the deletion and one the placing. The undo and redo in between cancel out and
    // add nothing to the count.
    EXPECT_EQ(Steps(), steps + 2);
    // The frame is looked for by its slot, as the test does not expect it to return under the UID
    // in fSource.
    UIDList frames(fDocument.GetDataBase());
    fVersions->GetFramesOccupyingSlot(Slot("DE"), frames, kFalse);
    EXPECT_EQ(frames.Length(), 1);

    // A present placeholder's icon notes it as deleted.
    ASSERT_TRUE(Placeholder("IT"));
    EXPECT_TRUE(fVersions->HandleImagePreviewDeleteAddIcon(Placeholder("IT")));
    EXPECT_TRUE(Data()->IsEmptyOverride(ID("IT")));
}

TEST_F(OverridesTest, AFrameThatCannotComeBackIsAFailureAfterItsAlertAndStaysDeleted)
{
    Bank().fEmptyOverrides.push_back(ID("IT"));
    Refresh();
    ASSERT_TRUE(Placeholder("IT"));
    ASSERT_TRUE(Placeholder("IT")->fIsDeleted);
    // Spread index 7 is one the document cannot offer, so the banked frame cannot be placed.
    // Setting it through fBanked reaches IT as well, since the base collection is shared.
    fBanked->fSpreadIndex = 7;
    const int32 steps = Steps();
    EXPECT_FALSE(fVersions->HandleImagePreviewDeleteAddIcon(Placeholder("IT")));
    // The user is told by an alert and the caller by the false result. The note of the deletion
    // must survive and no step may be left, or an undo would have nothing real to take back.
    EXPECT_NE(Alerts().find("internal error"), std::string::npos) << Alerts();
    EXPECT_TRUE(Data()->IsEmptyOverride(ID("IT"))) << "a failed step leaves what was there";
    EXPECT_EQ(Steps(), steps);
}

TEST_F(OverridesTest, TheSelectionsOverridesAreRemovedWithTheirPlacedFramesInOneStep)
{
    std::vector<VersionFramePtr> stored;
    Bank().StoreOverride2(UIDList(SlotFrame("IT", "IT1", "Photo", 1)), Slot("IT"), kFalse, stored);
    const UIDRef placed = stored[0]->fSourceItem;
    // The slot now has both kinds of override: a stored frame "Photo" and a note that "Price" is
    // deleted. One removal has to clear both, and one undo has to restore both.
    Bank().fEmptyOverrides.push_back(ID("IT"));
    Refresh();
    EXPECT_FALSE(fVersions->SelectionHasOverrides()) << "nothing selected";
    // A slot alone is not enough and neither is a version without overrides. Only slot and version
    // together name a place in the bank where overrides can be found.
    fVersions->SetSelectedSlots({PMString("1::::1")});
    EXPECT_FALSE(fVersions->SelectionHasOverrides()) << "no version selected";
    fVersions->SetSelectedVersions(PMString("DE"), kTrue, kTrue);
    EXPECT_FALSE(fVersions->SelectionHasOverrides()) << "DE has none";
    fVersions->SetSelectedVersions(PMString("IT"), kFalse, kTrue);
    ASSERT_TRUE(fVersions->SelectionHasOverrides());

    const int32 steps = Steps();
    EXPECT_EQ(fVersions->RemoveOverridesFromSelection(), kSuccess);
    // Here the whole collection goes, so the answer is "none" and not the empty string left when
    // single frames are removed.
    EXPECT_EQ(Overrides("IT"), "none");
    EXPECT_FALSE(Data()->IsEmptyOverride(ID("IT")));
    EXPECT_FALSE(placed.ExistsInDB());
    EXPECT_FALSE(fVersions->SelectionHasOverrides());
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    EXPECT_TRUE(placed.ExistsInDB());
    EXPECT_EQ(Overrides("IT"), "Photo ");
    EXPECT_TRUE(Data()->IsEmptyOverride(ID("IT")));

    // Nothing to remove still succeeds.
    fVersions->ClearSelectedSlots();
    EXPECT_EQ(fVersions->RemoveOverridesFromSelection(), kSuccess);
}

// A slot's occupants with their threads: every frame of a story once, even when two of its
// frames are containers of the slot.
TEST_F(OverridesTest, ASlotsOccupantsListEachFrameOfAThreadOnce)
{
    InterfacePtr<ITextModel> story(Story(fSource));
    ASSERT_TRUE(story);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(0));
    // Passing the UID of the story adds the new frame to fSource's thread. The second frame is
    // then tagged for the slot, while the third is left untagged and belongs to it only through
    // the text.
    const UIDRef second = StoryUtils::CreateTextFrame(page, PMRect(200, 36, 260, 90), ::GetUIDRef(story).GetUID());
    const UIDRef third = StoryUtils::CreateTextFrame(page, PMRect(300, 36, 360, 90), ::GetUIDRef(story).GetUID());
    ASSERT_TRUE(second.GetDataBase() && third.GetDataBase());
    InterfacePtr<IScriptLabel> label(second, IID_ISCRIPTLABEL);
    label->SetTag(PMString("TBVersionSlotTag"), PMString("1::::1"));
    Refresh();
    UIDList frames(fDocument.GetDataBase());
    fVersions->GetFramesOccupyingSlot(Slot("DE"), frames, kFalse);
    EXPECT_EQ(frames.Length(), 2) << "the two tagged frames";
    // With kTrue the threads are followed. Both tagged frames lead to the same three-frame story,
    // which must give 3 and not 6, and the list still filled from the call before must not add to
    // the count either.
    fVersions->GetFramesOccupyingSlot(Slot("DE"), frames, kTrue);
    ASSERT_EQ(frames.Length(), 3);
    EXPECT_GE(frames.Location(third.GetUID()), 0);
}

// The panel selects a slot's frames or a container's, and reads the versions and slots of
// selected frames back.
TEST_F(OverridesTest, SlotFramesAndContainersAreSelectedAndReadBack)
{
    Refresh();
    // An unrelated item is selected first. If the slot's frame were merely added to the selection,
    // the length would be 2.
    Utils<ISelectionUtils>()->SelectItems(UIDList(PageItemOnFirstPage()));
    const auto selected = [] {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        return selection->GetSelectedItems();
    };
    EXPECT_FALSE(fVersions->SelectSlotFrames(Slot("IT"))) << "nothing placed in IT";
    ASSERT_TRUE(fVersions->SelectSlotFrames(Slot("DE")));
    UIDList items = selected();
    ASSERT_EQ(items.Length(), 1) << "the selection is replaced";
    EXPECT_EQ(items[0], fSource.GetUID());

    K2Vector<PMString> versions, slots;
    // Versions and slots are added to what the lists already hold, so "kept" must still stand
    // before "DE".
    versions.push_back(PMString("kept"));
    // The second item belongs to no slot. It must be passed over without adding an empty version
    // or slot to the lists.
    items.Append(PageItemOnFirstPage(3).GetUID());
    fVersions->GetSelectedVersionAndSlots(items, versions, slots);
    EXPECT_EQ(Join(versions) + "| " + Join(slots), "kept DE | 1::::1 ");

    Utils<ISelectionUtils>()->SelectItems(UIDList(PageItemOnFirstPage(2)));
    fVersions->MakeContainerSelection(fVersions->FindContainer(fSource));
    items = selected();
    ASSERT_EQ(items.Length(), 1);
    EXPECT_EQ(items[0], fSource.GetUID());
}

}  // namespace
