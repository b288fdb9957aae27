// Finding the rule around a place in a document: the record of a rule-set story that a text
// position starts in, reached from table cells and frames anchored in it, and the rule item
// above a page item, reached across anchored frames.

#include "RulesSuiteFixture.h"

#include "tables/TableAnchorUtils.h"

namespace {

using TBFormattingRulesUtilsTest = RulesSuiteFixture;

struct RangeCase {
    const char* fWhere;
    int32 fStart, fLength;
    int32 fRuleStart, fRuleLength;
};

TEST_F(TBFormattingRulesUtilsTest, ARuleSetStoryGivesTheWholeRecordTheRangeStartsIn)
{
    const RangeCase cases[] = {
        {"caret in Sofa", 14, 0, 11, 8},
        {"from Sofa into Lamp: the first record, not the group around both", 14, 8, 11, 8},
        {"all of Pan", 4, 3, 2, 7},
        {"caret in Lamp", 22, 0, 19, 8},
    };
    Utils<ITBFormattingRulesUtils> utils;
    ASSERT_TRUE(utils);
    for (const RangeCase& c : cases) {
        int32 start = c.fStart, length = c.fLength;
        InterfacePtr<ITextModel> story(utils->QueryRuleTextRange(fStory, start, length));
        EXPECT_EQ(story.get(), fStory.get()) << c.fWhere;
        EXPECT_EQ(start, c.fRuleStart) << c.fWhere;
        EXPECT_EQ(length, c.fRuleLength) << c.fWhere;
    }
}

// Text before the first record lies in no record: it has no rule, and the record after it is
// not taken for its own.
TEST_F(TBFormattingRulesUtilsTest, APositionOutsideEveryRecordGivesNoRule)
{
    ASSERT_EQ(InsertText(0, "Intro "), kSuccess);
    Utils<ITBFormattingRulesUtils> utils;
    for (const int32 at : {0, 3, 5}) {
        int32 start = at, length = 0;
        EXPECT_FALSE(InterfacePtr<ITextModel>(utils->QueryRuleTextRange(fStory, start, length))) << at;
        EXPECT_EQ(start, at);
        EXPECT_EQ(length, 0);
    }
    int32 start = 6 + 14, length = 0;
    InterfacePtr<ITextModel> story(utils->QueryRuleTextRange(fStory, start, length));
    EXPECT_EQ(story.get(), fStory.get()) << "a caret in Sofa still finds its record";
    EXPECT_EQ(start, 6 + 11);
    EXPECT_EQ(length, 8);
}

TEST_F(TBFormattingRulesUtilsTest, ACellOfAStoryAnchoredInARuleSetStoryGivesTheRecordAroundTheAnchor)
{
    const UIDRef frame = NewFrame(PMRect(36, 400, 300, 500), "Inner");
    InterfacePtr<ITextModel> inner(StoryOf(frame));
    ASSERT_TRUE(inner);
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(inner->GetUIDRef(), 0, 1, 1), UIDRef::gNull);
    ASSERT_NO_FATAL_FAILURE(Anchor(fStory, frame, 22));  // inside "Lamp": TB-200 now [19, 28)
    const int32 cell = inner->GetPrimaryStoryThreadSpan();
    ASSERT_GT(inner->TotalLength(), cell) << "the cell's text follows the story's own";

    Utils<ITBFormattingRulesUtils> utils;
    int32 start = cell, length = 0;
    InterfacePtr<ITextModel> story(utils->QueryRuleTextRange(inner, start, length));
    EXPECT_EQ(story.get(), fStory.get());
    EXPECT_EQ(start, 19);
    EXPECT_EQ(length, 9);

    // From the frame itself: out to its anchor first.
    start = 0, length = 0;
    story = InterfacePtr<ITextModel>(utils->QueryRuleTextRange(frame, start, length));
    EXPECT_EQ(story.get(), fStory.get());
    EXPECT_EQ(start, 19);
    EXPECT_EQ(length, 9);
}

TEST_F(TBFormattingRulesUtilsTest, AStoryOutsideEveryRuleGivesNothing)
{
    const UIDRef frame = NewFrame(PMRect(36, 400, 300, 500), "Plain text");
    InterfacePtr<ITextModel> plain(StoryOf(frame));
    Utils<ITBFormattingRulesUtils> utils;
    int32 start = 2, length = 3;
    EXPECT_FALSE(InterfacePtr<ITextModel>(utils->QueryRuleTextRange(plain, start, length)));
    start = 0, length = 0;
    EXPECT_FALSE(InterfacePtr<ITextModel>(utils->QueryRuleTextRange(frame, start, length)));
    EXPECT_EQ(utils->GetRuleForTextRange(plain), UIDRef::gNull);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    EXPECT_EQ(utils->FindRuleSpline(hierarchy), UIDRef::gNull);
}

TEST_F(TBFormattingRulesUtilsTest, AFrameAnchoredInARuleItemsStoryFindsThatRuleItem)
{
    const UIDRef rule = NewFrame(PMRect(36, 400, 300, 500), "Card");
    ASSERT_NO_FATAL_FAILURE(NameRule(rule, "Living Card"));
    const UIDRef anchored = NewFrame(PMRect(320, 400, 400, 450), "Inner");
    ASSERT_NO_FATAL_FAILURE(Anchor(StoryOf(rule), anchored, 0));

    Utils<ITBFormattingRulesUtils> utils;
    InterfacePtr<IHierarchy> hierarchy(anchored, IID_IHIERARCHY);
    EXPECT_EQ(utils->FindRuleSpline(hierarchy), rule);
    EXPECT_EQ(utils->GetRuleForTextRange(StoryOf(anchored)), rule);
    EXPECT_EQ(utils->FindRuleSpline(InterfacePtr<IHierarchy>(rule, IID_IHIERARCHY)), rule) << "a rule item is its own";
    EXPECT_EQ(utils->GetRuleForTextRange(StoryOf(rule)), rule);
}

}  // namespace
