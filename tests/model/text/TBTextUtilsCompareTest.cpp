// Range comparison with anchored items, and the customer's rule spacing between stacked
// anchored frames.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "tables/TableAnchorUtils.h"
#include "objectmodel/Utils.h"
#include "text/ConditionUtils.h"
#include "text/IAnchoredObjectData.h"
#include "text/IHyperlinkUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <string>

namespace {

// A test describes its pages and frames on fBuilder, calls Build, and only then asks for stories
// or anchors items, since those calls need the built document.
class TBTextUtilsCompareTest : public ModelHostTest {
protected:
    TBTextUtilsCompareTest() : ModelHostTest("textcompare") {}

    // Stories are numbered in the order their frames were added, the first being 0.
    InterfacePtr<ITextModel> Story(int32 n) const
    {
        return InterfacePtr<ITextModel>(fBuilder.GetStory(n), IID_ITEXTMODEL);
    }

    // ASSERT macros return without a value, so they need a void function. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, as the return does not end the test itself.
    void Build() { ASSERT_NE(fBuilder.Build(), UIDRef::gNull); }

    // Moves the inline anchored at `at` of story `n` by (x, y) from its column's corner.
    void Offset(int32 n, int32 at, double x, double y)
    {
        // The owned item strand maps a text position to the item anchored there, so an item must
        // already be anchored at `at`.
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(Story(n)->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        const UIDRef anchor(fBuilder.GetStory(n).GetDataBase(), items->GetOwnedUID(at));
        InterfacePtr<IAnchoredObjectData> current(anchor, IID_IANCHOREDOBJECTDATA);
        ASSERT_TRUE(current);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss, UIDList(anchor)));
        InterfacePtr<IAnchoredObjectData> data(command, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<IIntData> mask(command, IID_IINTDATA);
        // The command starts from the item's present data, so that the settings other than the two
        // offsets carry their current values. The mask then names the two offsets as what changes.
        data->CopyFrom(current);
        data->SetXOffset(PMReal(x));
        data->SetYOffset(PMReal(y));
        mask->Set(IAnchoredObjectData::kChangeXOffset | IAnchoredObjectData::kChangeYOffset);
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    // Reads the spacing in effect at the story's first character. The answer -1.0 means that no
    // such attribute was found, which no real result in these tests can be mistaken for.
    double RuleSpacing(int32 n) const
    {
        InterfacePtr<ITextAttrRealNumber> value(static_cast<ITextAttrRealNumber*>(StyleUtils::QueryEffectiveAttribute(
            Story(n), 0, kTextAttrRuleSpacingBoss, IID_ITEXTATTRREALNUMBER)));
        return value ? ToDouble(value->Get()) : -1.0;
    }

    // Processes a hyperlink command and answers what it made.
    static UIDRef Made(ICommand* made)
    {
        // Takes over the reference that the creating call returned, so the command is released on
        // the early return too. A null command counts as a failure, and callers compare the result
        // with gNull.
        InterfacePtr<ICommand> command(made);
        if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
        return command->GetItemListReference().GetRef(0);
    }

    // Links [start, end) of story 0 to `destination`.
    void Link(int32 start, int32 end, const UIDRef& destination)
    {
        Utils<IHyperlinkUtils> hyperlinks;
        // A link takes two commands: the first makes a source from the text range, the second ties
        // that source to the destination. The source has to exist first, because its reference
        // goes into the second.
        const UIDRef source = Made(hyperlinks->CreateTextSourceCmd(fBuilder.GetStory(0), start, end, "link"));
        ASSERT_NE(source, UIDRef::gNull);
        ASSERT_NE(Made(hyperlinks->CreateHyperlinkCmd(source, destination.GetUID(), "link")), UIDRef::gNull);
    }

    DocumentBuilder fBuilder;
};

}  // namespace

TEST_F(TBTextUtilsCompareTest, CharactersCompareWithoutZeroWidthOnesExceptAtTheEnd)
{
    fBuilder.Pages(1);
    // The ranges below count UTF-16 units, zero-width ones included: "ab" is 0-2, "a FEFF b" 3-6,
    // "ab 200B" 7-10, "ac" 11-13, and the last group with two zero-width characters 14-18.
    AddStory(fBuilder, u"ab a\uFEFFb ab\u200B ac a\u200B\uFEFFb", {}, 36);
    ASSERT_NO_FATAL_FAILURE(Build());
    InterfacePtr<ITextModel> story = Story(0);
    struct Case {
        int32 aStart, aEnd, bStart, bEnd;
        bool equal;
    } cases[] = {
        {0, 2, 3, 6, true},     // ab and a FEFF b
        {0, 2, 7, 10, false},   // ab and ab 200B: left over at the end
        {0, 2, 11, 13, false},  // ab and ac
        {3, 6, 14, 18, true},   // both with zero-width characters inside
        {0, 2, 0, 1, false},    // a and ab
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBTextUtils::CompareTextRanges({story, c.aStart, c.aEnd}, {story, c.bStart, c.bEnd}) != kFalse,
                  c.equal)
            << c.aStart << "-" << c.aEnd << " against " << c.bStart << "-" << c.bEnd;
}

TEST_F(TBTextUtilsCompareTest, AnchoredFramesCompareTheirTextToAnyDepthAndTablesAlwaysDiffer)
{
    fBuilder.Pages(1);
    // The placeholders sit at 1, 5 and 9, so the three groups are 0-3, 4-7 and 8-11. Story 0 is
    // this one; the frames added next hold stories 1 to 3, and the small ones stories 4 to 6.
    AddStory(fBuilder, u"x\uFFFCy|x\uFFFCy|x\uFFFCy", {}, 36);
    fBuilder.TextFrame(0, PMRect(0, 0, 200, 100), WideString(std::u16string_view(u"same\uFFFC")));
    fBuilder.TextFrame(0, PMRect(0, 0, 200, 100), WideString(std::u16string_view(u"same\uFFFC")));
    fBuilder.TextFrame(0, PMRect(0, 0, 200, 100), WideString(std::u16string_view(u"same\uFFFC")));
    fBuilder.TextFrame(0, PMRect(0, 0, 60, 20), "deep");
    fBuilder.TextFrame(0, PMRect(0, 0, 60, 20), "deep");
    fBuilder.TextFrame(0, PMRect(0, 0, 60, 20), "DEEP");
    ASSERT_NO_FATAL_FAILURE(Build());
    for (int32 i = 0; i < 3; ++i) {
        // For i = 0, the "deep" frame 4 goes into story 1 at position 4, just after "same", and
        // then frame 1 goes into story 0 at position 1. Positions stay as they were, which the
        // ranges below rely on.
        ASSERT_NO_FATAL_FAILURE(Anchor(fBuilder.GetStory(1 + i), fBuilder.GetFrame(4 + i), 4));
        ASSERT_NO_FATAL_FAILURE(Anchor(fBuilder.GetStory(0), fBuilder.GetFrame(1 + i), 1 + 4 * i));
    }
    InterfacePtr<ITextModel> story = Story(0);
    EXPECT_TRUE(TBTextUtils::CompareTextRanges({story, 0, 3}, {story, 4, 7}));
    // The outer text is the same "same" in both, so the difference lies two levels down.
    EXPECT_FALSE(TBTextUtils::CompareTextRanges({story, 0, 3}, {story, 8, 11}));  // "deep" against "DEEP"
    EXPECT_FALSE(TBTextUtils::CompareTextRanges({story, 0, 3}, {story, 0, 1}));

    // Two identical tables in identical text still differ.
    const UIDRef text = fBuilder.GetStory(0);
    // The later place comes first. The table put at 11 moves to 12 when the second goes in at 3,
    // hence the ranges 3-4 and 12-13 below.
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(text, 11, 1, 1), UIDRef::gNull);
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(text, 3, 1, 1), UIDRef::gNull);
    EXPECT_FALSE(TBTextUtils::CompareTextRanges({story, 3, 4}, {story, 12, 13}));
    // The same two ranges pass when the text alone is compared, so it is the tables that make the
    // full comparison fail.
    EXPECT_TRUE(TBTextUtils::CompareTextRangesCompareText({story, 3, 4}, {story, 12, 13}));
}

TEST_F(TBTextUtilsCompareTest, HyperlinksCompareByWhereTheyLead)
{
    fBuilder.Pages(1);
    AddStory(fBuilder, u"ab ab ab ab ab", {}, 36);
    ASSERT_NO_FATAL_FAILURE(Build());
    IDataBase* db = fBuilder.GetStory(0).GetDataBase();
    Utils<IHyperlinkUtils> hyperlinks;
    const UIDRef shop = Made(hyperlinks->CreateURLDestinationCmd(db, "Shop", "https://example.com/"));
    // Same URL as "Shop" under another name, to show that an equal address is not enough for two
    // links to be equal.
    const UIDRef store = Made(hyperlinks->CreateURLDestinationCmd(db, "Store", "https://example.com/"));
    const UIDRef other = Made(hyperlinks->CreateURLDestinationCmd(db, "Other", "https://example.org/"));
    ASSERT_NE(shop, UIDRef::gNull);
    ASSERT_NE(store, UIDRef::gNull);
    ASSERT_NE(other, UIDRef::gNull);
    // The five words start at 0, 3, 6, 9 and 12. The last stays unlinked for the case of a link
    // against none.
    ASSERT_NO_FATAL_FAILURE(Link(0, 2, shop));
    ASSERT_NO_FATAL_FAILURE(Link(3, 5, shop));
    ASSERT_NO_FATAL_FAILURE(Link(6, 8, store));
    ASSERT_NO_FATAL_FAILURE(Link(9, 11, other));

    InterfacePtr<ITextModel> story = Story(0);
    struct Case {
        int32 bStart;
        bool equal;
        const char* why;
    } cases[] = {
        {3, true, "linked alike"},
        {6, false, "a differently named destination with the same URL"},
        {9, false, "another destination"},
        {12, false, "one hyperlink against none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TBTextUtils::CompareTextRanges({story, 0, 2}, {story, c.bStart, c.bStart + 2}) != kFalse, c.equal)
            << c.why;
    }
}

// Text hidden by a condition sits at one U+FEFF of its story; ranges compare what it hides.
TEST_F(TBTextUtilsCompareTest, HiddenConditionalTextComparesByItsCharacters)
{
    fBuilder.Pages(1);
    // The parts to hide are "AA" at 1, "A FEFF A" at 6 and "AB" at 12, which is why the middle one
    // is three characters long and the others two.
    AddStory(fBuilder, u"xAAy xA\uFEFFAy xABy xy", {}, 36);
    ASSERT_NO_FATAL_FAILURE(Build());
    const UIDRef storyRef = fBuilder.GetStory(0);
    const auto run = [](ICommand* made) {
        InterfacePtr<ICommand> command(made);
        return command && CmdUtils::ProcessCommand(command) == kSuccess ? command->GetItemListReference().GetRef(0)
                                                                        : UIDRef::gNull;
    };
    const UIDRef hidden = run(ConditionUtils::CreateConditionCmd(storyRef.GetDataBase()));
    ASSERT_NE(hidden, UIDRef::gNull);
    // The condition is already invisible when it is applied, so each range shrinks to one
    // character at once. The groups end up at 0-3, 4-7 and 8-11, and the plain "xy" at 12-14.
    ASSERT_NE(run(ConditionUtils::CreateSetConditionVisibleCmd(hidden, kFalse)), UIDRef::gNull);
    // From the end, so that the earlier positions still hold.
    for (int32 start : {12, 6, 1})
        ASSERT_NE(run(ConditionUtils::CreateApplyConditionsCmd(storyRef, start, start == 6 ? 3 : 2,
                                                               {hidden.GetUID()}, kTrue)),
                  UIDRef::gNull)
            << start;

    // Now x FEFF y, four times, the last one with nothing hidden.
    InterfacePtr<ITextModel> story = Story(0);
    struct Case {
        int32 bStart, bEnd;
        bool equal;
        const char* why;
    } cases[] = {
        {4, 7, true, "the same hidden characters, zero-width ones ignored"},
        {8, 11, false, "other hidden characters"},
        {12, 14, false, "hidden text against none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBTextUtils::CompareTextRanges({story, 0, 3}, {story, c.bStart, c.bEnd}) != kFalse, c.equal)
            << c.why;
}

TEST_F(TBTextUtilsCompareTest, StackedFramesGetHalfTheGapAndThreeQuartersOfAPoint)
{
    // Frames 40 high stacked below each other: gaps of 10, 60 and 61 points; the fifth frame
    // stands apart to the right; the last is never changed. Each is inline in a line of its
    // own, 40 points high, and moved from there by its offset.
    fBuilder.Pages(1);
    // The placeholders are at 0, 2, 4, 6 and 8 with a return between them, so item i is at 2 * i.
    // This frame holds story 0, and the five small ones stories 1 to 5.
    fBuilder.TextFrame(0, PMRect(36, 36, 564, 700), WideString(std::u16string_view(u"\uFFFC\r\uFFFC\r\uFFFC\r\uFFFC\r\uFFFC")));
    for (int32 i = 0; i < 5; ++i) fBuilder.TextFrame(0, PMRect(0, 0, 100, 40), "text");
    ASSERT_NO_FATAL_FAILURE(Build());
    // Wanted tops of the frames. Line i already starts at 40 * i, so the offsets come to 0, 10,
    // 70, 131 and 140. With 40 for the height, the first gap is 50 - 40 = 10 and the third 251 -
    // 190 = 61.
    const double tops[] = {0, 50, 150, 251, 300};
    for (int32 i = 0; i < 5; ++i) {
        ASSERT_NO_FATAL_FAILURE(Anchor(fBuilder.GetStory(0), fBuilder.GetFrame(1 + i), 2 * i));
        // Has to follow the anchoring, as Offset looks the item up by its place in the text.
        ASSERT_NO_FATAL_FAILURE(Offset(0, 2 * i, i == 4 ? 20 : 0, tops[i] - 40 * i));
    }
    EXPECT_TRUE(TBTextUtils::ProcessPelmontRuleSpacing(Story(0)));
    EXPECT_DOUBLE_EQ(RuleSpacing(1), 5.75);
    // Half of 60 is exactly 30 and still counts, so the limit includes 30 and is tested before the
    // 0.75 is added.
    EXPECT_DOUBLE_EQ(RuleSpacing(2), 30.75);
    EXPECT_DOUBLE_EQ(RuleSpacing(3), -1.0);  // half of 61 is more than 30
    EXPECT_DOUBLE_EQ(RuleSpacing(4), -1.0);  // the next frame's left edge differs
    EXPECT_DOUBLE_EQ(RuleSpacing(5), -1.0);  // the last frame
}
