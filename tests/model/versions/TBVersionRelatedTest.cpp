// Related selection: the frames that show the same item in any version, through the common
// fields of their records (field-based) or through their slot tags (frame-based).

#include "PlacedVersionsFixture.h"

#include "layout/FrameUtils.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"

#include <set>

namespace {

class RelatedTest : public PlacedVersionsTest {
protected:
    void Select(const UIDRef& frame) const { ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(frame))); }
    // A set, so that the comparisons do not depend on the order in which the frames were selected.
    std::set<UID> Selected() const
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        const UIDList items = selection->GetSelectedItems();
        std::set<UID> uids;
        for (int32 i = 0; i < items.Length(); ++i) uids.insert(items[i]);
        return uids;
    }
    // A frame on the layer tagged with the slot ("" leaves it untagged).
    UIDRef Tagged(const char* layer, const char* slot, int32 n)
    {
        // The layer must exist and be the active one before the frame is made, because
        // PageItemOnFirstPage is not told which layer to use.
        EXPECT_TRUE(Layer(layer));
        EXPECT_TRUE(Layout()->SetActiveLayer(fDocument, PMString(layer)));
        const UIDRef frame = PageItemOnFirstPage(n);
        if (*slot)
            InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionSlotTag"), PMString(slot));
        return frame;
    }
};

TEST_F(RelatedTest, FieldBasedFramesWhoseRecordsAgreeOnEveryCommonFieldAreSelectedTogether)
{
    // DE1 and FR1 agree on page and position, 1 and 1, and differ in name and version; DE2 is at
    // position 2. The first two are therefore related and the third is not.
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe FR", "FR", "1", "1"}, {"DE2", "Sofa", "DE", "1", "2"}});
    const UIDRef de = PlaceMarker("DE", "DE1", "Name", "Markets", 0);
    const UIDRef fr = PlaceMarker("FR", "FR1", "Name", "Markets", 1);
    const UIDRef other = PlaceMarker("DE", "DE2", "Name", "Markets", 2);
    Refresh();
    // Starting from the unrelated frame shows that SelectRelated replaces the selection and does
    // not add to it.
    Select(other);
    fVersions->SelectRelated(de);
    EXPECT_EQ(Selected(), (std::set<UID>{de.GetUID(), fr.GetUID()})) << "the names differ, the slot does not";

    // Without common fields no two records agree: the selection stays.
    Data()->SetCommonFieldNames({});
    // No refresh is needed after the change: the common fields are read when SelectRelated runs.
    // An empty list matches nothing, not even the given frame itself, and with nothing found the
    // old selection is kept.
    Select(other);
    fVersions->SelectRelated(de);
    EXPECT_EQ(Selected(), (std::set<UID>{other.GetUID()}));
}

TEST_F(RelatedTest, FrameBasedEveryTaggedSlotsFramesAreSelected)
{
    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe FR", "FR", "1", "1"}, {"DE2", "Sofa", "DE", "1", "2"}});
    const UIDRef de = Tagged("DE", "1::::1", 0);
    const UIDRef fr = Tagged("FR", "1::::1", 1);
    const UIDRef sofa = Tagged("DE", "1::::2", 2);
    // Without a slot tag this frame belongs to no slot, so it drops out of the selection although
    // it is both selected and passed in.
    const UIDRef loose = Tagged("DE", "", 3);
    Refresh();
    ASSERT_EQ(Error(), "");
    Select(loose);
    fVersions->SelectRelated(loose);
    // Sofa stands in another slot and is selected all the same: this mode gathers the frames of
    // all tagged slots, not only those of one.
    EXPECT_EQ(Selected(), (std::set<UID>{de.GetUID(), fr.GetUID(), sofa.GetUID()})) << "the item given plays no part";
}

TEST_F(RelatedTest, FrameBasedWithoutTaggedFramesKeepsTheSelection)
{
    Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
    Add({{"DE1", "Lampe", "DE", "1", "1"}});
    const UIDRef loose = Tagged("DE", "", 0);
    Refresh();
    Select(loose);
    fVersions->SelectRelated(loose);
    // Finding no frames leaves the selection alone instead of clearing it, as in the field-based
    // case.
    EXPECT_EQ(Selected(), (std::set<UID>{loose.GetUID()}));
}

}  // namespace
