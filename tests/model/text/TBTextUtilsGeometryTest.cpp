// Paragraph spacing, trailing returns, the bounds of composed text and anchored items, the
// cell ranges of an inline table and the reduction of a range to its anchored item.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBTextUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "objectmodel/Utils.h"
#include "tables/ITableLayout.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentDumper.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <string>

namespace {

// Each test describes its pages in a local `DocumentBuilder` and passes it to `Build`, which
// creates the document and keeps the first story in `fStory` for `Text` and `SpaceBefore`. The
// builder comes in by reference because tests go on asking it for further stories and frames.
// Edits are checked by reading the story back, and geometry by comparing rectangles.
class TBTextUtilsGeometryTest : public ModelHostTest {
protected:
    TBTextUtilsGeometryTest() : ModelHostTest("textgeometry") {}

    void Build(DocumentBuilder& builder)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fBuilder = &builder;
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    // Reads the whole story, closing return included, so expected strings end in `<000D>` even
    // where the test's text has no return. Without an argument it reads `fStory`.
    std::string Text(ITextModel* story = nullptr) const
    {
        ITextModel* s = story ? story : fStory.get();
        return DocumentDumper::EscapeText(s->GetText(0, s->TotalLength()));
    }

    // Reads the value in effect at an index. A missing attribute gives -1.0, so it can't be
    // mistaken for a spacing of zero.
    double SpaceBefore(int32 at) const
    {
        InterfacePtr<ITextAttrRealNumber> value(static_cast<ITextAttrRealNumber*>(
            StyleUtils::QueryEffectiveAttribute(fStory, at, kTextAttrSpaceBeforeBoss, IID_ITEXTATTRREALNUMBER)));
        return value ? ToDouble(value->Get()) : -1.0;
    }

    UIDRef fDocument;
    DocumentBuilder* fBuilder = nullptr;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsGeometryTest, TrailingReturnsAreRemovedAndTheLengthFollows)
{
    // `length` goes in as the range's length and comes back shortened by the returns removed. In
    // the first case the returns at 3 and 4 go and 5 becomes 3. In the last, the range holds b and
    // one return, so only that return goes; the next one lies outside and stays. The call succeeds
    // even when there is nothing to remove.
    struct Case {
        const char16_t* text;
        int32 start, length;
        const char* after;
        int32 newLength;
    } cases[] = {
        {u"abc\r\rz", 0, 5, "abcz<000D>", 3},
        {u"abc\rz", 0, 3, "abc<000D>z<000D>", 3},  // no return ends the range
        {u"\r\r\rz", 0, 3, "z<000D>", 0},           // all returns
        {u"ab\r\rz", 1, 2, "ab<000D>z<000D>", 1},    // never past the range's start
    };
    for (const Case& c : cases) {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(0, 0, 200, 100), WideString(std::u16string_view(c.text)));
        ASSERT_NO_FATAL_FAILURE(Build(builder));
        int32 length = c.length;
        EXPECT_TRUE(Utils<ITBTextUtils>()->RemoveReturnsAtEndOfTextRange(fStory, c.start, length));
        EXPECT_EQ(Text(), c.after) << Text();
        EXPECT_EQ(length, c.newLength);
    }
}

TEST_F(TBTextUtilsGeometryTest, SpaceBeforeIsSetAndIncrementedPerParagraphAndUndoes)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 200, 100), "one\rtwo");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    Utils<ITBTextUtils> utils;

    // Any index inside a paragraph addresses all of it: "two" starts at 4, is changed through 5
    // and is read back at 4 and 6. The first paragraph goes from 6.0 to 3.5 without touching the
    // second.
    EXPECT_EQ(utils->IncrementParaAttrSpaceBefore(fStory, 5, 4.0), kSuccess);  // none set counts as 0
    EXPECT_DOUBLE_EQ(SpaceBefore(4), 4.0);
    EXPECT_EQ(utils->SetParaAttrSpaceBefore(fStory, 1, 6.0), kSuccess);
    EXPECT_EQ(utils->IncrementParaAttrSpaceBefore(fStory, 2, -2.5), kSuccess);
    EXPECT_DOUBLE_EQ(SpaceBefore(0), 3.5);
    EXPECT_DOUBLE_EQ(SpaceBefore(6), 4.0);

    // Each call is an undo step of its own, so one undo takes back only the -2.5 and leaves the
    // 6.0 set before it.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_DOUBLE_EQ(SpaceBefore(0), 6.0);
    EXPECT_EQ(utils->SetParaAttrSpaceBefore(nullptr, 0, 1.0), kFailure);
}

TEST_F(TBTextUtilsGeometryTest, TextBoundsUniteTheComposedCharactersOnly)
{
    // 12 pt: "ab" is 12 wide on a 14.4 line; the 30-point frame shows two lines.
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 30, 30), "ab cd efghij klmn");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    Utils<ITBTextUtils> utils;

    PMRect one, two;
    ASSERT_TRUE(utils->GetTextBounds(fStory, 0, 2, one));
    EXPECT_NEAR(ToDouble(one.Width()), 12.0, 1e-9);
    EXPECT_NEAR(ToDouble(one.Height()), 14.4, 1e-9);
    // From "cd" over the second line into the overset third: the composed part only.
    ASSERT_TRUE(utils->GetTextBounds(fStory, 3, 14, two));
    EXPECT_NEAR(ToDouble(two.Top()), ToDouble(one.Top()), 1e-9);
    EXPECT_NEAR(ToDouble(two.Height()), 28.8, 1e-9);
    EXPECT_NEAR(ToDouble(two.Left()), ToDouble(one.Left()), 1e-9);  // "efghij" starts the second line

    // Filled beforehand to show that a range with no composed character, here the overset "klmn",
    // both answers false and resets the rectangle.
    PMRect none(1, 2, 3, 4);
    EXPECT_FALSE(utils->GetTextBounds(fStory, 13, 4, none));
    EXPECT_EQ(none, PMRect());
    PMRect single;
    EXPECT_TRUE(GetCharBounds(fStory, 1, single));
    EXPECT_NEAR(ToDouble(single.Left() - one.Left()), 6.0, 1e-9);
}

TEST_F(TBTextUtilsGeometryTest, AnchoredFrameBoundsReachIntoNestedFramesAndTheLowestWins)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"a\uFFFCb", {}, 36);
    builder.TextFrame(0, PMRect(36, 200, 336, 500), WideString(std::u16string_view(u"inner \uFFFC")));
    builder.TextFrame(0, PMRect(36, 520, 86, 540), "deepest");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    // The inner frame is anchored first, at the placeholder after "inner ", and then its host is
    // anchored into the outer story. The rectangles come back in nesting order, the host before
    // the frame inside it.
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(1), builder.GetFrame(2), 6));
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(0), builder.GetFrame(1), 1));
    Utils<ITBTextUtils> utils;

    K2Vector<PMRect> rects;
    utils->GetAnchoredObjectRects(fStory, 0, 3, rects);
    ASSERT_EQ(rects.size(), 2u);
    Utils<IGeometryFacade> geometry;
    EXPECT_EQ(rects[0], geometry->GetItemBounds(builder.GetFrame(1), Transform::PasteboardCoordinates(),
                                                Geometry::kPathBounds));
    EXPECT_EQ(rects[1], geometry->GetItemBounds(builder.GetFrame(2), Transform::PasteboardCoordinates(),
                                                Geometry::kPathBounds));

    // The lowest rectangle is the one with the greatest bottom, and `Left` serves to tell which
    // was picked. Bottoms of 100 and 100.000000001 count as equal and the earlier entry wins; 101
    // is a real difference, so the one added later takes over. An empty list gives an empty
    // rectangle.
    K2Vector<PMRect> lows{PMRect(0, 0, 1, 100), PMRect(5, 0, 6, 100.000000001), PMRect(7, 0, 8, 50)};
    EXPECT_EQ(utils->GetAnchoredObjectRects_FindLowestRect(lows).Left(), 0.0);
    lows.push_back(PMRect(9, 0, 10, 101));
    EXPECT_EQ(utils->GetAnchoredObjectRects_FindLowestRect(lows).Left(), 9.0);
    K2Vector<PMRect> empty;
    EXPECT_EQ(utils->GetAnchoredObjectRects_FindLowestRect(empty), PMRect());
}

TEST_F(TBTextUtilsGeometryTest, ARangeIsReducedToItsFirstAnchoredItem)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"x\uFFFCmid\uFFFCend!", {}, 36);
    AddStory(builder, u"first", {}, 200);
    AddStory(builder, u"second", {}, 400);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(0), builder.GetFrame(1), 1));
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(0), builder.GetFrame(2), 5));

    TBTextUtils::TextRange anchor;
    PMString field("left over");
    // The end, 10, is exclusive, so the last character in range is the "!" at 9. The placeholder
    // at 1 is kept and 2 to 8 are deleted, second anchor included; the x before the first anchor
    // stays. `field` starts filled to prove that it gets cleared.
    ASSERT_TRUE(TBTextUtils::ReduceTextRangeToSingleAnchoredItem({fStory, 0, 10}, anchor, field));
    EXPECT_EQ(anchor.fStart, 1);
    EXPECT_EQ(anchor.fEnd, 2);
    EXPECT_TRUE(field.empty());  // no frame is tagged
    // Everything after the first anchor up to the range's last character is gone.
    EXPECT_EQ(Text(), "x<FFFC>!<000D>");

    // These indexes refer to the shortened text, where 2 and 3 are "!" and the closing return.
    // With no anchor among them the answer is false.
    EXPECT_FALSE(TBTextUtils::ReduceTextRangeToSingleAnchoredItem({fStory, 2, 4}, anchor, field));
}

TEST_F(TBTextUtilsGeometryTest, TableCellRangesComeSortedAndAMissingTableAnswersTwo)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(0, 0, 300, 300), "x");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 1, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    const UID anchor = layout->GetAnchorUID();

    // The entry already in the list shows that ranges are added to what is there and the whole
    // list is sorted: two by two cells plus this one make five, and it comes last because the
    // cells start below 100.
    K2Vector<RangeData> ranges{RangeData(100, 101)};
    ASSERT_EQ(TBTextUtils::GetTableCellRanges(fDocument.GetDataBase(), anchor, ranges), kSuccess);
    ASSERT_EQ(ranges.size(), 5u);
    for (size_t i = 1; i < ranges.size(); ++i) EXPECT_LT(ranges[i - 1].Start(), ranges[i].Start());
    EXPECT_EQ(ranges[0].Start(), ranges[0].End());  // an empty cell: its terminator left out
    EXPECT_EQ(ranges.back(), RangeData(100, 101));

    // The lookup goes by the anchor's UID; the table's own UID finds no table and gives 2, not
    // `kSuccess`.
    EXPECT_EQ(TBTextUtils::GetTableCellRanges(fDocument.GetDataBase(), table.GetUID(), ranges), 2);
}
