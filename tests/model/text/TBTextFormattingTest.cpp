// Attributes, styles and paragraph settings applied to story ranges by name and value.

#include "TextProjectFixture.h"

#include "TBID.h"
#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "layout/ISwatchList.h"
#include "objectmodel/ObjectModel.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrUID.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

namespace {

// The tests here call TBTextUtils on a story made by MakeStory and then read the result back from
// the story's own attribute strands, so a wrong value cannot hide behind the utility that wrote
// it. ModeAt and UIDAt return a sentinel where no local override exists, which keeps "no override"
// apart from an override whose value is 0. Calls that must be refused are bracketed by two Dump()
// texts, and equal texts prove that nothing was changed or added. Indexes count each "\r" as one
// character, and the story's final paragraph mark takes one more.
class TBTextFormattingTest : public TextProjectFixture {
protected:
    TBTextFormattingTest() : TextProjectFixture("formatting") {}

    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    // The local override of `cls` at `at` read through `iid`, or -1 when there is none.
    int32 ModeAt(int32 at, ClassID cls, PMIID iid, ClassID strand = kCharAttrStrandBoss) const
    {
        // The strand is used without a check, so pass one that the story has: character attributes
        // by default, paragraph attributes on request.
        InterfacePtr<IAttributeStrand> runs(static_cast<IAttributeStrand*>(fStory->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
        const auto list = runs->GetLocalOverrides(at);
        // A position without overrides gives no list, and a list may lack this class; both end as
        // a null value and so as -1.
        InterfacePtr<ITextAttrInt16> value(list ? static_cast<ITextAttrInt16*>(list->QueryByClassID(cls, iid)) : nullptr);
        return value ? value->Get() : -1;
    }
    UID UIDAt(int32 at, ClassID cls, ClassID strand = kCharAttrStrandBoss) const
    {
        InterfacePtr<IAttributeStrand> runs(static_cast<IAttributeStrand*>(fStory->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
        const auto list = runs->GetLocalOverrides(at);
        InterfacePtr<ITextAttrUID> value(list ? static_cast<ITextAttrUID*>(list->QueryByClassID(cls, IID_ITEXTATTRUID))
                                              : nullptr);
        // Character colour and paragraph shading are both stored as swatch UIDs, so a test can
        // compare the result directly with FindSwatch.
        return value ? value->Get() : kInvalidUID;
    }
    // Each call builds a new list holding a single point size, so no two ApplyOverrides calls
    // share one.
    static boost::shared_ptr<AttributeBossList> Size(double points)
    {
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(TestAttributes::PointSize(points));
        return list;
    }
};

TEST_F(TBTextFormattingTest, OverridesAreRefusedOutsideTheStoryAndOnlyOneMeansOn)
{
    // Four letters and the final mark make indexes 0 to 4 valid, and start + length may be at most
    // 5.
    ASSERT_NO_FATAL_FAILURE(MakeStory("abcd"));  // total length 5
    // Each refused row breaks one rule. For instance, 3 + 3 = 6 is past 5, although its start is
    // valid, while 4 + 1 = 5 just fits.
    const struct {
        int32 fStart;
        int32 fLength;
        ClassID fStrand;
        bool fEmpty;
        ErrorCode fResult;
    } cases[] = {
        {0, 5, kCharAttrStrandBoss, false, kSuccess},   // the whole story, final mark included
        {4, 1, kCharAttrStrandBoss, false, kSuccess},   // length 1 at the last index
        {3, 3, kCharAttrStrandBoss, false, kFailure},   // reaching past the end
        {5, 1, kCharAttrStrandBoss, false, kFailure},
        {-1, 2, kCharAttrStrandBoss, false, kFailure},
        {0, 0, kCharAttrStrandBoss, false, kFailure},
        {0, 2, kTextStoryBoss, false, kFailure},        // no attribute strand
        {0, 2, kParaAttrStrandBoss, true, kFailure},    // nothing to apply
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBTextUtils::ApplyOverrides(fStory, c.fStart, c.fLength,
                                              c.fEmpty ? boost::make_shared<AttributeBossList>() : Size(9), c.fStrand),
                  c.fResult)
            << c.fStart << "+" << c.fLength;
    // The six refusals are reported by return value alone; the global error code is still clear
    // for the calls that follow.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // Underline is switched on for 0 and 1, then given 2 at index 1. Only the value 1 means on,
    // and the result there is an explicit 0, not a removed override, which ModeAt would show as
    // -1.
    TBTextUtils::ApplyUnderline(fStory, 0, 2, 1);
    TBTextUtils::ApplyUnderline(fStory, 1, 1, 2);
    EXPECT_EQ(ModeAt(0, kTextAttrUnderlineBoss, IID_ITEXTATTRUNDERLINEMODE), 1);
    EXPECT_EQ(ModeAt(1, kTextAttrUnderlineBoss, IID_ITEXTATTRUNDERLINEMODE), 0) << "2 means off";
    // Superscript and subscript share one position attribute, so the later call replaces the
    // earlier. Indexes 0 to 2 become 1, then index 1 becomes 2 and index 2 goes back to 0, which
    // gives {1, 2, 0}.
    TBTextUtils::ApplySuperScript(fStory, 0, 3, 1);
    TBTextUtils::ApplySubScript(fStory, 1, 1, 1);
    TBTextUtils::ApplySuperScript(fStory, 2, 1, 0);
    const int32 positions[] = {1, 2, 0};
    for (int32 at = 0; at < 3; ++at)
        EXPECT_EQ(ModeAt(at, kTextAttrPositionBoss, IID_ITEXTATTRPOSITIONMODE), positions[at]) << at;

    TBTextUtils::ApplySmall(fStory, 0, 4, 1);
    TBTextUtils::ApplySmall(fStory, 2, 3, 0);  // beyond ApplyOverrides' bounds, still cleared
    // Index 1 lies before the cleared range and keeps its mode. Index 2 is in both ranges and
    // loses the override altogether, unlike underline, where off is stored as 0.
    EXPECT_EQ(ModeAt(1, kTextAttrCapitalBoss, IID_ITEXTATTRCAPITALMODE), 1);
    EXPECT_EQ(ModeAt(2, kTextAttrCapitalBoss, IID_ITEXTATTRCAPITALMODE), -1) << "off removes the override";

    // Only index 1 is passed, yet the value is read at index 0: a paragraph setting spreads to the
    // whole paragraph around the range.
    TBTextUtils::ApplyJustifyParagraph(fStory, 1, 1, 2);
    EXPECT_EQ(ModeAt(0, kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT, kParaAttrStrandBoss), 2)
        << "the whole paragraph";
}

TEST_F(TBTextFormattingTest, SwatchesByNameOrColourValueColourTextAndShadeParagraphs)
{
    // "red" is 0 to 2, its mark is 3 and "blue" is 4 to 7, so the ranges below colour one word in
    // one go and the other in two halves.
    ASSERT_NO_FATAL_FAILURE(MakeStory("red\rblue"));
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 0, 3, Str("#ff0000")), kSuccess);
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 4, 2, Str("c100M0Y0K0")), kSuccess);
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 6, 2, Str("#ff0000")), kSuccess) << "the swatch again";
    // Taken after the three successful calls, so the comparison below also shows that a refused
    // name or value leaves no new swatch behind.
    const std::string before = Dump();
    // This is neither a swatch in the document nor a colour value, so there is nothing to make a
    // swatch from.
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 0, 1, Str("Lilac")), kFailure);
    // Four hex digits are refused; the accepted form above has six.
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 0, 1, Str("#ff00")), kFailure);
    EXPECT_EQ(TBTextUtils::ApplySwatchToText(fStory, 0, 1, Str("C0M100Y0K0")), kFailure) << "a colour starts with c";
    EXPECT_EQ(TBTextUtils::SetParaShading(fStory, 0, Str("c0m0y0k200")), kFailure) << "no such percentage";
    EXPECT_EQ(Dump(), before);

    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(DB()));
    // Three calls with two different values leave two swatches: a value creates its swatch once
    // and finds it again by name.
    ASSERT_EQ(swatches->GetSwatchCount(), 2);
    // The new swatch is named with the value exactly as it was written, mixed case included, which
    // is why these lookups repeat the same strings.
    const UID red = swatches->FindSwatch(Str("#ff0000"));
    EXPECT_EQ(UIDAt(0, kTextAttrColorBoss), red);
    EXPECT_EQ(UIDAt(6, kTextAttrColorBoss), red);
    EXPECT_EQ(UIDAt(4, kTextAttrColorBoss), swatches->FindSwatch(Str("c100M0Y0K0")));
    EXPECT_NE(before.find("swatch uid " + std::to_string(red.Get()) + " \"#ff0000\" rgb 255 0 0"), std::string::npos)
        << before;

    // Index 5 is inside "blue", so the shading must show at that paragraph's start, 4, and not in
    // the paragraph at 0.
    EXPECT_EQ(TBTextUtils::SetParaShading(fStory, 5, Str("#ff0000")), kSuccess);
    EXPECT_EQ(UIDAt(4, kTextAttrShadingColorBoss, kParaAttrStrandBoss), red) << "the paragraph holding the index";
    EXPECT_FALSE(UIDAt(0, kTextAttrShadingColorBoss, kParaAttrStrandBoss).IsValid());
}

TEST_F(TBTextFormattingTest, StylesAreFoundByTheNamesUsersSee)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("one\rtwo"));
    // Two character styles are both called Bold, one in a group and one outside, so only the path
    // in the name can tell them apart.
    const UID group = StyleUtils::CreateStyleGroup(DB(), IStyleInfo::kCharacterStyle, Str("Group"));
    const UID bold = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle, Str("Bold"), group);
    const UID plain = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle, Str("Bold"));
    const UID heading = StyleUtils::CreateStyle(DB(), IStyleInfo::kParagraphStyle, Str("Heading"),
                                                StyleUtils::CreateStyleGroup(DB(), IStyleInfo::kParagraphStyle,
                                                                             Str("Titles")));
    ASSERT_TRUE(bold.IsValid() && plain.IsValid() && heading.IsValid());

    EXPECT_TRUE(TBTextUtils::ApplyCharacterStyle(fStory, WideString("Group:Bold"), 0, 2));
    EXPECT_TRUE(TBTextUtils::ApplyCharacterStyle(fStory, WideString("Bold"), 2, 1));
    // "Group:Bold" covers 0 and 1 and must give the grouped style; plain "Bold" at 2 must give the
    // one without a group.
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), bold);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 2), plain);
    const std::string styled = Dump();
    // An empty name, an unknown one and the "no style" entry count as success and leave the
    // earlier styles in place.
    for (const char* nothing : {"", "Missing", "[No character style]"})
        EXPECT_TRUE(TBTextUtils::ApplyCharacterStyle(fStory, WideString(nothing), 0, 3)) << nothing;
    // Here the style exists, so the negative length alone causes the failure.
    EXPECT_FALSE(TBTextUtils::ApplyCharacterStyle(fStory, WideString("Bold"), 0, -1));
    EXPECT_EQ(Dump(), styled) << "nothing to apply changes nothing";

    // Index 5 is in "two", which starts at 4; the style reaches the start of that paragraph and
    // not "one".
    EXPECT_EQ(TBTextUtils::ApplyParagraphStyle(fStory, 5, WideString("Titles:Heading"), kTrue, kFalse, kTrue),
              kSuccess);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 4), heading);
    EXPECT_NE(StyleUtils::GetParagraphStyle(fStory, 0), heading);
    const std::string applied = Dump();
    // An unknown paragraph style is reported with its own error code, whereas ApplyCharacterStyle
    // accepts an unknown name silently.
    EXPECT_EQ(TBTextUtils::ApplyParagraphStyle(fStory, 0, WideString("Titles:Missing"), kTrue, kFalse, kTrue),
              kTBStyleNotFoundErr);
    EXPECT_EQ(Dump(), applied);
}

TEST_F(TBTextFormattingTest, ParagraphsAndParagraphSettings)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("ab\rcd\r\ref"));  // total length 10
    // The end is the index of the paragraph's mark, and the mark belongs to the paragraph it
    // closes, so 2 gives 0 to 2. The empty paragraph at 6 gives an empty range, and the final mark
    // at 9 belongs to "ef".
    const struct {
        int32 fAt;
        int32 fStart;
        int32 fEnd;
    } paragraphs[] = {{0, 0, 2}, {2, 0, 2}, {4, 3, 5}, {6, 6, 6}, {8, 7, 9}, {9, 7, 9}};
    for (const auto& p : paragraphs) {
        const RangeData found = TBTextUtils::FindSurroundingParagraph(fStory, p.fAt);
        EXPECT_EQ(found.Start(), p.fStart) << p.fAt;
        EXPECT_EQ(found.End(), p.fEnd) << p.fAt;
    }

    EXPECT_EQ(TBTextUtils::SetKeepWithNextAttribute(fStory, RangeData(3, 4), 0), kSuccess);
    EXPECT_EQ(ModeAt(3, kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16, kParaAttrStrandBoss), 0)
        << "0 lines is an explicit override";
    EXPECT_EQ(ModeAt(0, kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16, kParaAttrStrandBoss), -1);
    EXPECT_EQ(TBTextUtils::SetAutoLeadingAttr(fStory, RangeData(0, 2)), kSuccess);
    // Taken after both successful settings, so it also holds the automatic leading, which is
    // stored as -1 and looked for below.
    const std::string before = Dump();
    EXPECT_EQ(TBTextUtils::SetAutoLeadingAttr(fStory, RangeData(8, 12)), kFailure) << "past the story's end";
    EXPECT_EQ(TBTextUtils::SetKeepWithNextAttribute(fStory, RangeData(9, 11), 2), kFailure);
    // The range starts on a valid index but ends at 11 in a story of length 10; it is refused
    // whole, not cut to fit.
    EXPECT_EQ(TBTextUtils::ClearKeepWithNextAttribute(fStory, RangeData(7, 11)), kFailure) << "past the story's end";
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(before.find("leading -1"), std::string::npos) << before;

    // Clearing takes only keep-with-next off the paragraphs the range touches.
    ASSERT_EQ(TBTextUtils::SetKeepWithNextAttribute(fStory, RangeData(7, 8), 3), kSuccess);
    // This puts a second paragraph attribute beside keep-with-next at 3, so that a clear which
    // dropped the whole override list would be noticed.
    ASSERT_EQ(TBTextUtils::SetParaAttrSpaceBefore(fStory, 3, PMReal(6)), kSuccess);
    // The range is given with its larger index first and must still reach the paragraph that holds
    // 3 and 4.
    EXPECT_EQ(TBTextUtils::ClearKeepWithNextAttribute(fStory, RangeData(4, 1)), kSuccess);
    EXPECT_EQ(ModeAt(3, kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16, kParaAttrStrandBoss), -1);
    InterfacePtr<IAttributeStrand> runs(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const auto kept = runs->GetLocalOverrides(3);
    EXPECT_TRUE(kept && InterfacePtr<IPMUnknown>(kept->QueryByClassID(kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)))
        << "space before stays";
    EXPECT_EQ(ModeAt(7, kTextAttrKeepWithNextBoss, IID_ITEXTATTRINT16, kParaAttrStrandBoss), 3) << "another paragraph";
}

TEST_F(TBTextFormattingTest, ARangeIsAllTheSameWhenItsOverridesAndStyleAre)
{
    ASSERT_NO_FATAL_FAILURE(MakeStory("abcdef"));
    // Sizes are now 9 pt at 0 to 2, none at 3 and 14 pt at 4; the gap at 3 decides several cases
    // below.
    TBTextUtils::ApplyOverrides(fStory, 0, 3, Size(9), kCharAttrStrandBoss);
    TBTextUtils::ApplyOverrides(fStory, 4, 1, Size(14), kCharAttrStrandBoss);
    const struct {
        int32 fStart;
        int32 fLength;
        bool fSame;
    } cases[] = {
        {0, 3, true},   // one run
        {1, 3, true},   // the overrides end at a character without any: not compared further
        {2, 1, true},   // nothing to compare
        {3, 3, true},   // no overrides at the start
        {2, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBTextUtils::IsTextRangeStyleAllTheSame(fStory, c.fStart, c.fLength) != kFalse, c.fSame)
            << c.fStart << "+" << c.fLength;
    // Filling the gap at 3 makes 2 to 4 read 9, 14, 14, so the comparison no longer stops at a
    // bare character and finds the difference.
    TBTextUtils::ApplyOverrides(fStory, 3, 1, Size(14), kCharAttrStrandBoss);
    EXPECT_FALSE(TBTextUtils::IsTextRangeStyleAllTheSame(fStory, 2, 3)) << "9 pt then 14 pt";
    // The range 0 to 2 counted as the same in the first case, so the style applied to index 1 is
    // what makes the answer change.
    const UID style = StyleUtils::CreateStyle(DB(), IStyleInfo::kCharacterStyle, Str("Small"));
    ASSERT_TRUE(TBTextUtils::ApplyCharacterStyle(fStory, WideString("Small"), 1, 1));
    EXPECT_FALSE(TBTextUtils::IsTextRangeStyleAllTheSame(fStory, 0, 3)) << "another character style";
    (void)style;
}

}  // namespace
