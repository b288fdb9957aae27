// Placed counts through deletions the text command hooks do not see: whole stories, marker
// characters deleted by the plug-in's own repairs, and tracking switched off.

#include "PlacedFieldFixture.h"

#include "ITBTagUtils.h"
#include "TBTextUtils.h"

#include "objectmodel/IRangeData.h"
#include "text/ITextUtils.h"

#include <gtest/gtest.h>

namespace {

class TBDeleteTrackingTest : public PlacedFieldFixture {
protected:
    TBDeleteTrackingTest() : PlacedFieldFixture("deletetracking") {}

    // A story no frame shows, "abc" with Name of K1, Price of K1 and Name of K2 placed in it.
    void StoryOfThreeFields()
    {
        const UIDRef made = Utils<ITextUtils>()->CreateNewStory(DB());
        ASSERT_NE(made, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(made, IID_ITEXTMODEL);
        ASSERT_EQ(Run(Commands()->InsertCmd(0, boost::shared_ptr<WideString>(new WideString(std::u16string(u"abc"))))),
                  kSuccess);
        ASSERT_EQ(PlaceField(1, "Name", 2), kSuccess);
        ASSERT_EQ(PlaceField(0, "Price", 1), kSuccess);
        ASSERT_EQ(PlaceField(0, "Name", 0), kSuccess);
        ASSERT_EQ(Counts(), (std::vector<int32>{1, 1, 1}));
    }
    std::vector<int32> Counts() const { return {Placed(0, "Name"), Placed(0, "Price"), Placed(1, "Name")}; }
    ErrorCode DeleteStory() { return Run(Utils<ITextUtils>()->QueryDeleteStoryCmd(fStory->GetUIDRef())); }
};

TEST_F(TBDeleteTrackingTest, DeletingAStoryLowersEveryFieldInItInOneStepAndUndoRestoresThem)
{
    ASSERT_NO_FATAL_FAILURE(StoryOfThreeFields());
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    ASSERT_EQ(DeleteStory(), kSuccess);
    fStory = InterfacePtr<ITextModel>();
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0}));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 1, 1}));
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Counts(), (std::vector<int32>{0, 0, 0}));
}

TEST_F(TBDeleteTrackingTest, SuspensionsNestAndDeletionsWhileSuspendedMoveNothing)
{
    ASSERT_NO_FATAL_FAILURE(StoryOfThreeFields());
    Utils<ITBTagUtils> tags;
    tags->SuspendPlaceCountTracking();
    tags->SuspendPlaceCountTracking();
    tags->ResumePlaceCountTracking();
    EXPECT_TRUE(tags->IsPlaceCountTrackingSuspended()) << "two suspends need two resumes";
    ASSERT_EQ(DeleteStory(), kSuccess);
    fStory = InterfacePtr<ITextModel>();
    tags->ResumePlaceCountTracking();
    EXPECT_FALSE(tags->IsPlaceCountTrackingSuspended());
    EXPECT_EQ(Counts(), (std::vector<int32>{1, 1, 1}));
}

TEST_F(TBDeleteTrackingTest, TheDeleteFieldMarkerCommandTakesOneStoryAndPassesFailuresOn)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp]b");
    InterfacePtr<ICommand> two(Utils<ITBCommands>()->QueryTBDeleteFieldMarkerCmd(fStory->GetUIDRef(), 1, 1));
    UIDList stories(fStory->GetUIDRef());
    stories.Append(fStory->GetUIDRef().GetUID());
    two->SetItemList(stories);
    EXPECT_NE(Run(two.forget()), kSuccess);
    EXPECT_EQ(Drawn(), "a[Lamp]b");

    // Past the story's end the inner delete fails, and so does the command.
    EXPECT_NE(Run(Utils<ITBCommands>()->QueryTBDeleteFieldMarkerCmd(fStory->GetUIDRef(), 500, 1)), kSuccess);

    // A marker character deleted through it neither counts nor takes the field.
    EXPECT_TRUE(TBTextUtils::DeleteMarkerChar(fStory->GetUIDRef(), 1));
    EXPECT_EQ(Drawn(), "aLamp]b");
    EXPECT_EQ(Placed(0, "Name"), 1);
}

}  // namespace
