// The tag map: placed markers of the versioned data source become instances of their family
// members, held by the containers of their frames, and relinking by version repoints a
// placed field to its counterpart.

#include "PlacedVersionsFixture.h"

#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBRelinkRecordsTagProcessor.h"

#include "layout/IDocument.h"

namespace {

// Places field markers on the layers of a versioned document, refreshes the version data and
// checks what it registered for them. The placed items flow from frame to container to instance,
// and each instance is listed under the record whose key its marker carries. SetUp gives two slots
// with a German and a French record each, so a key of one version has a counterpart in the other.
// A test places its markers first and refreshes afterwards, since the lookups answer from what the
// last refresh collected.
class TagMapTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"},
             {"FR1", "Lampe FR", "FR", "1", "1"},
             {"DE2", "Sofa", "DE", "2", "1"},
             {"FR2", "Canape", "FR", "2", "1"}});
    }
};

TEST_F(TagMapTest, MarkersOnVersionLayersRegisterOneInstanceEach)
{
    const UIDRef de = PlaceMarker("DE", "DE1", "Name", "Markets", 0);
    const UIDRef fr = PlaceMarker("FR", "FR1", "Name", "Markets", 1);
    // DE2 gets two markers, and neither may count: this one names the data source Other, the next
    // one sits on a layer that is locked before the refresh.
    PlaceMarker("DE", "DE2", "Name", "Other", 2);
    ASSERT_TRUE(Layer("Locked"));
    PlaceMarker("Locked", "DE2", "Name", "Markets", 3);
    Lock("Locked");
    Refresh();
    // Asked first, so that a missing instance below comes from its marker and not from a refresh
    // that failed.
    ASSERT_EQ(Error(), "");

    EXPECT_EQ(Instances("DE1"), "DE:DE1 FR:FR1 ");
    EXPECT_EQ(Instances("DE2"), "no member") << "another data source's marker and a locked layer's register nothing";
    const TBRefCountedList<TBContainerData>& containers = fVersions->GetContainers();
    // Four markers were placed but only two count, so a container is made for a frame with a
    // registered marker and not for the other frames.
    ASSERT_EQ(containers.Length(), 2);
    EXPECT_EQ(containers.GetAt(0)->fFrame, de);
    EXPECT_EQ(Text(containers.GetAt(0)->fLayerName), "DE");
    EXPECT_EQ(containers.GetAt(1)->fFrame, fr);
    EXPECT_EQ(containers.GetAt(1)->fInstances.Length(), 1);
    EXPECT_EQ(fVersions->FindContainer(fr), containers.GetAt(1));
    EXPECT_EQ(fVersions->FindContainer(UIDRef::gNull), nullptr);

    // The slot's placed instances, and the next refresh starts afresh.
    TBRefCountedList<ITBRecord> records;
    TBRefCountedList<VersionedInstance> instances;
    // FR1 was added with page 1 and position 1, the pair written in the slot's text, so its one
    // placed marker is the one instance found.
    EXPECT_TRUE(fVersions->GetSlotInfo(VersionSlot(PMString("FR"), PMString("1::::1")), records, instances));
    EXPECT_EQ(instances.Length(), 1);
    // Nothing is placed in between: a refresh that added to the old lists would show four
    // instances under DE1 and four containers.
    Refresh();
    EXPECT_EQ(Instances("DE1"), "DE:DE1 FR:FR1 ");
    EXPECT_EQ(fVersions->GetContainers().Length(), 2);
}

TEST_F(TagMapTest, TwoMarkersInOneFrameAreOneContainer)
{
    const UIDRef frame = PlaceMarker("DE", "DE1");
    InterfacePtr<ITextModel> story(Story(frame));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    // The inserted characters take the indexes 3 to 5, behind the first marker. The zero-width
    // ones at 3 and 5 carry the start and end of the second field, and the y at 4 is its content.
    InterfacePtr<ICommand> insert(
        commands->InsertCmd(3, boost::make_shared<WideString>(std::u16string(u"\uFEFFy\uFEFF"))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    for (const auto& [at, type] :
         {std::pair{3, ITBTagBoundsAttrData::eFieldStart}, {5, ITBTagBoundsAttrData::eFieldEnd}})
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Markets"), PMString("DE2"),
                                                                PMString("Name"), 0, 1));
    Refresh();
    ASSERT_EQ(fVersions->GetContainers().Length(), 1);
    EXPECT_EQ(fVersions->GetContainers().GetAt(0)->fInstances.Length(), 2);
    EXPECT_EQ(Text(fVersions->GetContainers().GetAt(0)->fFrameName), "Name-Name");
}

TEST_F(TagMapTest, RelinkingByVersionRepointsAPlacedFieldToItsCounterpart)
{
    const UIDRef frame = PlaceMarker("DE", "DE1");
    Refresh();
    PMString key("DE1");
    // The key is read and written: DE1 goes in and the key of the French record of the same slot
    // comes out.
    ASSERT_TRUE(fVersions->GetRelink(PMString("FR"), PMString("Markets"), key, PMString("Name")));
    EXPECT_EQ(Text(key), "FR1");
    PMString counterpart;
    EXPECT_TRUE(fVersions->_GetKeyForVersionOfRecord(nullptr, fProject->FindRecord(PMString("DE1")), PMString("FR"),
                                                     counterpart));
    EXPECT_EQ(Text(counterpart), "FR1");

    TBRelinkRecordsTagProcessor relink(PMString("Markets"), TBRefCountedList<ITBRecord>());
    relink.SetVersionRelink(PMString("FR"));
    {
        // The sequence begins as failed and is set to success after the processor has run, so
        // leaving the block early ends it as failed. The block closes the sequence before the
        // marker is read again.
        TBAbortableCmdSequenceContext sequence(kFailure);
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        Utils<ITBUtils>()->DoTagProcessor(document, &relink);
        sequence.SetState(kSuccess);
    }
    EXPECT_EQ(MarkerKey(frame), "FR1");
}

}  // namespace
