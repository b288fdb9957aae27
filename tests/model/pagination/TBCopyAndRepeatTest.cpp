// Copy and repeat: a tagged line copied behind itself once per child of a group, each copy
// populated for its child by a product template, the line itself removed; one undo step;
// a cancel or a failed copy keeps what was made and the line, answering 1.

#include "ProductTemplateFixture.h"

#include "../FailingCommand.h"

#include "TBCopyAndRepeat.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

namespace {

class TBCopyAndRepeatTest : public ProductTemplateFixture {
protected:
    TBCopyAndRepeatTest() : ProductTemplateFixture("copyandrepeat") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProductTemplateFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildTemplate({"Items:\r<<Name>> at <<Price>>\rEnd"}));
        ASSERT_EQ(Drawn(0), "Items:|[] at []|End");
    }
    // Repeats the tagged line (with its return) for `group`.
    ErrorCode Repeat(ITBProductGroupWrapper* group)
    {
        return TBCopyAndRepeat::Repeat(InDesign::TextRange(fStory.get(), 7, 9), group);
    }
};

TEST_F(TBCopyAndRepeatTest, EachChildGetsAPopulatedCopyAndTheLineGoesInOneUndoStep)
{
    ASSERT_EQ(Repeat(Group({0, 1, 2})), kSuccess);
    EXPECT_EQ(Drawn(0), "Items:|[Lamp] at [49.90]|[Desk] at [99.00]|[Chair] at [20.00]|End");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(0), "Items:|[] at []|End");
    EXPECT_FALSE(CmdUtils::CanUndo(DB()));

    // No children: the line alone goes.
    ASSERT_EQ(Repeat(Group({})), kSuccess);
    EXPECT_EQ(Drawn(0), "Items:|End");
}

TEST_F(TBCopyAndRepeatTest, ACancelKeepsTheCopiesMadeAndTheLine)
{
    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBVovoCopyingTextKey"), 2);
    EXPECT_EQ(Repeat(Group({0, 1, 2, 0, 1})), 1);
    EXPECT_EQ(Drawn(0), "Items:|[] at []|[Lamp] at [49.90]|[Desk] at [99.00]|End");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(0), "Items:|[] at []|End") << "one step";
}

TEST_F(TBCopyAndRepeatTest, AFailedCopyKeepsTheLineAndAnswersOne)
{
    {
        // The second copy's text cannot be inserted.
        FailingCommand refuse(kInsertTextCmdBoss, 0);
        ASSERT_EQ(Repeat(Group({0})), kSuccess);
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        const int32 perCopy = refuse.Seen();
        ASSERT_GT(perCopy, 0);
        FailingCommand second(kInsertTextCmdBoss, perCopy + 1);
        EXPECT_EQ(Repeat(Group({0, 1, 2})), 1);
    }
    EXPECT_EQ(Drawn(0), "Items:|[] at []|[Lamp] at [49.90]|End");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

}  // namespace
