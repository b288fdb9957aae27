// XML-tagged text filled from one record: tags naming a field, with one leading character
// too, receive its content; the rest stay or are emptied; locked stories stay.

#include "selection/SelectionSuiteFixture.h"

#include "ITBTagUtils.h"

#include "../FailingCommand.h"
#include "text/TextIDs.h"
#include "user/HeadlessUser.h"

#include "text/IXMLUtils.h"

namespace {

class TBTagUtilsXMLTagsTest : public TBSelectionSuiteTest {
protected:
    static void Tag(const UIDRef& story, int32 start, int32 end, const char* tag)
    {
        InterfacePtr<ICommand> command(
            Utils<IXMLUtils>()->CreateTagTextCmd(story, start, end, PMString(tag), IXMLUtils::AttributeList()));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess) << tag;
    }

    // "aa bb c dd" tagged Price, XPrice, Q and Other; a second story "ee" tagged Price.
    void BuildTagged()
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 500, 200), "aa bb c dd")
                        .TextFrame(0, PMRect(36, 220, 500, 500), "ee")
                        .Build();
        fStory = builder.GetStory(0);
        fCellStory = builder.GetStory(1);
        // From the end, so that the earlier ranges stay where they are.
        Tag(fStory, 8, 10, "Other");
        Tag(fStory, 6, 7, "Q");
        Tag(fStory, 3, 5, "XPrice");
        Tag(fStory, 0, 2, "Price");
        Tag(fCellStory, 0, 2, "Price");
    }

    // The story without its element markers.
    static std::string Text(const UIDRef& storyRef)
    {
        std::string text = Shown(storyRef);
        std::erase(text, '|');
        return text;
    }

    int32 Update(bool16 deleteUnmatched)
    {
        return Utils<ITBTagUtils>()->UpdateXMLTags(fDocument, fProject, Record("TB-200"), deleteUnmatched);
    }
};

TEST_F(TBTagUtilsXMLTagsTest, FieldTagsReceiveTheRecordsContent)
{
    BuildTagged();
    const std::string second = Shown(fCellStory);
    ASSERT_NO_FATAL_FAILURE(LockStory(fCellStory));
    EXPECT_EQ(Update(kFalse), 0);
    EXPECT_EQ(Text(fStory), "26.00 26.00 c dd") << Shown(fStory);
    EXPECT_EQ(Shown(fCellStory), second) << "a locked story stays";

    ASSERT_NO_FATAL_FAILURE(LockStory(fCellStory, kFalse));
    EXPECT_EQ(Update(kTrue), 0);
    EXPECT_EQ(Text(fStory), "26.00 26.00  ") << "unmatched tags are emptied, a one-character one too";
    EXPECT_EQ(Text(fCellStory), "26.00");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// A story whose filling fails takes back what the stories before it got: one step or none,
// and the user hears of it.
TEST_F(TBTagUtilsXMLTagsTest, AStoryThatFailsTakesTheWholeUpdateBack)
{
    BuildTagged();
    const std::string first = Shown(fStory), second = Shown(fCellStory);
    HeadlessUser::Get().ClearRecord();
    int32 result = 0;
    {
        FailingCommand refuse(kDeleteTextCmdBoss, 5);
        result = Update(kTrue);
    }
    EXPECT_NE(result, 0);
    EXPECT_EQ(Shown(fStory), first);
    EXPECT_EQ(Shown(fCellStory), second);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

}  // namespace
