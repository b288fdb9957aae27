// The clean-up story command removes orphaned and nested field markers and leaves complete
// fields, their counts and the story's final paragraph mark alone.

#include "PlacedFieldFixture.h"

#include <gtest/gtest.h>

namespace {

class TBCleanupStoryCmdTest : public PlacedFieldFixture {
protected:
    TBCleanupStoryCmdTest() : PlacedFieldFixture("cleanupstory") {}

    void Marker(int32 at, ITBTagBoundsAttrData::eBoundsType type, int32 record, const char* field)
    {
        ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertFieldMarker(fStory.get(), at, type, fProject.get(), Record(record),
                                                               Record(record)->GetFieldByName(PMString(field)), 0));
    }
    // "]a[La[]mp]b[": Lamp placed, a nested pair inside it, an orphan at each end.
    void Damage()
    {
        ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
        Marker(4, ITBTagBoundsAttrData::eFieldEnd, 0, "Price");
        Marker(4, ITBTagBoundsAttrData::eFieldStart, 0, "Price");
        Marker(10, ITBTagBoundsAttrData::eFieldStart, 1, "Name");
        Marker(0, ITBTagBoundsAttrData::eFieldEnd, 1, "Price");
        ASSERT_EQ(Drawn(), "]a[La[]mp]b[");
    }
    ErrorCode Cleanup(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        return CmdUtils::ProcessCommand(command);
    }
};

TEST_F(TBCleanupStoryCmdTest, RemovesOrphanedAndNestedMarkersOfTheWholeStory)
{
    Damage();
    ASSERT_EQ(Cleanup(Utils<ITBCommands>()->QueryTBCleanupStoryCmd(fStory->GetUIDRef())), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);
    EXPECT_EQ(fStory->GetChar(fStory->TotalLength() - 1), u'\r');

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(), "]a[La[]mp]b[");
}

// Cut at its end, Lamp's start marker would look like an orphan.
TEST_F(TBCleanupStoryCmdTest, ARangeCuttingAFieldReachesItsEndMarker)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    Marker(8, ITBTagBoundsAttrData::eFieldStart, 1, "Name");
    ASSERT_EQ(Drawn(), "a[Lamp]b[");
    ASSERT_EQ(Cleanup(Utils<ITBCommands>()->QueryTBCleanupStoryCmd(fStory->GetUIDRef(), 0, 4)), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b[") << "the orphan outside the range stays";
    ASSERT_EQ(Cleanup(Utils<ITBCommands>()->QueryTBCleanupStoryCmd(fStory->GetUIDRef(), 0, 9)), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");
}

}  // namespace
