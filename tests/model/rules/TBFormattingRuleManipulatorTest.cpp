// The rule arranger's frame list: collecting a placed rule's frames by filter, finding one by
// name, sorting, row detection, and committing positions as one undo step.

#include "RuleFramesFixture.h"

#include "FailingCommand.h"
#include "ITBRuleFrameArranger.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/Utils.h"

#include <memory>

namespace {

// The rule "Card": a title text frame with a badge anchored in its story, a picture, and
// an inner group of an empty frame and a price frame.
class TBFormattingRuleManipulatorTest : public RuleFramesFixture {
protected:
    TBFormattingRuleManipulatorTest() : RuleFramesFixture("rulemanipulator") {}

    void SetUp() override
    {
        // SetUp reports failures with ASSERT, which leaves just the function it stands in, so this
        // wrapper is needed to stop here as well when the base fixture fails.
        ASSERT_NO_FATAL_FAILURE(RuleFramesFixture::SetUp());
        fTitle = fBuilder.GetFrame(0);
        Label(fTitle, "Title");
        fPhoto = Picture(PMRect(110, 0, 160, 40), "Photo");
        fSwatch = Frame(PMRect(110, 50, 160, 90), "Swatch");
        fPrice = fBuilder.GetFrame(1);
        Label(fPrice, "Price");
        // The coordinates given here are not where the badge ends up: anchoring on the next line
        // puts it into the title's story. Tests therefore ask Bounds(fBadge) for its place instead
        // of repeating 300, 300.
        fBadge = Frame(PMRect(300, 300, 310, 310), "Badge");
        Anchor(fBuilder.GetStory(0), fBadge, 0);
        // The inner group has to exist before the outer one, which takes it as a member. The
        // nesting gives the walk its order: the group itself, then its members, with an anchored
        // frame straight after the frame whose story holds it.
        fInner = Group({fPrice, fSwatch}, "Inner");
        fRule = Group({fTitle, fPhoto, fInner}, "Card");
    }

    UIDRef fTitle, fPhoto, fSwatch, fPrice, fBadge, fInner, fRule;
};

TEST_F(TBFormattingRuleManipulatorTest, TheFilterSelectsByFrameKindOrByARegularExpressionOverLabels)
{
    struct Case {
        const char* fFilter;
        const char* fLabels;
    };
    // The empty filter keeps groups as well as frames. "image*" and "text*" are kind words, found
    // in any case and inside longer text, and "image*" covers both the picture and the empty
    // frame. Other text is a regular expression over the labels, where case counts: "^P" finds
    // Photo and Price, "^p" finds nothing. A malformed pattern such as "(" selects nothing.
    const Case cases[] = {
        {"", "Card Title Badge Photo Inner Price Swatch"},
        {"IMAGE*", "Badge Photo Swatch"},
        {"all image* frames", "Badge Photo Swatch"},
        {"Text*", "Title Price"},
        {"image*text*", ""},
        {"^P", "Photo Price"},
        {"^p", ""},
        {"e$", "Title Badge Price"},
        {"(", ""},
    };
    // One manipulator serves all the cases, so each call also has to replace the frames the call
    // before it collected.
    TBFormattingRuleManipulator manipulator;
    for (const Case& c : cases) {
        // An empty selection still returns true, as for "^p" and "(". The result tells whether the
        // rule could be walked, not whether a frame was found.
        EXPECT_TRUE(manipulator.GetGroupChildFrames(fRule, kFalse, PMString(c.fFilter)));
        EXPECT_EQ(Labels(manipulator), c.fLabels) << "filter \"" << c.fFilter << "\"";
    }
    // The second argument asks for sorting. The same seven items come back in label order instead
    // of walk order, so index 0 is now the badge and no longer the rule's own group.
    EXPECT_TRUE(manipulator.GetGroupChildFrames(fRule, kTrue, PMString()));
    EXPECT_EQ(Labels(manipulator), "Badge Card Inner Photo Price Swatch Title") << "sorted by label";
    EXPECT_EQ(manipulator.GetFrame(0)->fItem, fBadge);
    EXPECT_EQ(manipulator.GetFrame(0)->fBounds, Bounds(fBadge));

    // A null rule returns false, and the seven records left by the previous call must be gone as
    // well, so that a caller who ignores the result finds no stale frames.
    EXPECT_FALSE(manipulator.GetGroupChildFrames(UIDRef::gNull, kFalse, PMString()));
    EXPECT_EQ(manipulator.GetFrameCount(), 0);
}

TEST_F(TBFormattingRuleManipulatorTest, AFrameIsFoundByItsNameInAnyCaseTheFirstMetForASharedOne)
{
    TBFormattingRuleManipulator manipulator;
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("card")), fRule) << "the rule item by its own name";
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("CARD")), fRule);
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("pHoTo")), fPhoto);
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("Badge")), fBadge) << "anchored frames too";
    // The whole name has to match: "Phot" is the start of "Photo" and still finds nothing. Unlike
    // the filter's regular expressions, this search takes no part of a label.
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("Phot")), UIDRef::gNull);
    EXPECT_EQ(manipulator.FindFrameByName(UIDRef::gNull, PMString("card")), UIDRef::gNull);
    EXPECT_EQ(manipulator.GetFrameItemBounds(fRule, PMString("price")), Bounds(fPrice));
    // An unknown name gives an empty rectangle, so a caller can't tell from the value alone a
    // missing frame from one with empty bounds.
    EXPECT_EQ(manipulator.GetFrameItemBounds(fRule, PMString("none")), PMRect());
    EXPECT_EQ(manipulator.FindItemByName(UIDRef::gNull, PMString("card")), nullptr);

    // Three frames now share the name in different cases. The picture wins because the walk
    // reaches it before it enters the inner group, where the price frame and the swatch are.
    Label(fSwatch, "price");
    Label(fPhoto, "PRICE");
    EXPECT_EQ(manipulator.FindFrameByName(fRule, PMString("Price")), fPhoto) << "met first in the walk";
}

TEST_F(TBFormattingRuleManipulatorTest, TheUtilityBossFlowsAPlacedRulesFramesWithinARectangle)
{
    Utils<ITBRuleFrameArranger> arranger;
    ASSERT_TRUE(arranger);
    const PMRect rect(500, 500, 800, 600);
    const int32 steps = Steps();
    // Both text frames are 100 wide and 40 high. Price starts at the rectangle's left edge and
    // ends at 600; with the gap of 10, Title starts at 610 and ends at 710, well inside the right
    // edge at 800.
    EXPECT_TRUE(
        arranger->AlignFramesWithin(fRule, PMString("text*"), rect, 10.0, 10.0, PMString("left-right"), 1, kFalse));
    // Two frames moved, yet the count of undo steps grows by one, so a single undo takes the whole
    // arrangement back.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Bounds(fPrice), PMRect(500, 500, 600, 540)) << "by label: Price before Title";
    EXPECT_EQ(Bounds(fTitle), PMRect(610, 500, 710, 540));

    // The snapshot is taken after the successful run. The three refused calls that follow must
    // leave the document exactly like this, including the last one, where frames were found but do
    // not fit.
    const std::string dump = Dump();
    // A filter that selects no frame is a failure here, whereas GetGroupChildFrames returns true
    // for an empty selection.
    EXPECT_FALSE(
        arranger->AlignFramesWithin(fRule, PMString("^none"), rect, 0.0, 0.0, PMString("left-right"), 1, kFalse));
    EXPECT_FALSE(
        arranger->AlignFramesWithin(UIDRef::gNull, PMString(), rect, 0.0, 0.0, PMString("left-right"), 1, kFalse));
    EXPECT_FALSE(arranger->AlignFramesWithin(fRule, PMString("text*"), PMRect(500, 500, 550, 530), 0.0, 0.0,
                                             PMString("left-right"), 1, kFalse))
        << "the second frame does not fit below the first";
    EXPECT_EQ(Dump(), dump);
}

// Records the caller adds, without page items.
void Add(FormattingRuleGroupManipulator& list, const char* label, PMReal left, PMReal top, PMReal height,
         PMReal width = 10.0)
{
    // Height comes before width in the parameters, and both are added to the left top corner to
    // give the right and bottom edges. The null item marks a record that has no page item behind
    // it.
    list.AddFrame(
        new FormattingRuleSplineItem(PMRect(left, top, left + width, top + height), UIDRef::gNull, PMString(label)));
}

// Gives the list as "label:row" pairs in list order, so one string checks both the sort and the
// row numbers. "b:1 a:2" means that b comes first and that the two are on different rows.
std::string Rows(const FormattingRuleGroupManipulator& list)
{
    std::string rows;
    for (int32 i = 0; i < list.GetFrameCount(); ++i)
        rows += (i ? " " : "") + std::string(list.GetFrame(i)->fLabel.GetUTF8String()) + ":" +
                std::to_string(list.GetFrame(i)->fRow);
    return rows;
}

TEST(TBFormattingRuleManipulatorRows, VisualOrderAndRowsFollowTheMiddleHalfOfEachFrame)
{
    struct Case {
        const char* fName;
        std::vector<std::array<double, 4>> fFrames;  // left, top, height, width
        const char* fRows;
        const char* fCounts;
    };
    // The middle half of a frame at top 0 with height 40 is 10 to 30. One at top 10 with the same
    // height has 20 to 40; the two overlap and share row 1. In the second case the bands are 25 to
    // 75 and 120 to 220, so there are two rows, although b sorts first for being further left.
    const Case cases[] = {
        {"tops 0, 10, 200", {{0, 0, 40, 10}, {20, 10, 40, 10}, {40, 200, 40, 10}}, "a:1 b:1 c:2", "2 1"},
        {"the lower one further left sorts first", {{50, 0, 100, 10}, {0, 70, 200, 10}}, "b:1 a:2", "1 1"},
        {"a frame of no height inside a band shares its row", {{0, 0, 40, 10}, {20, 20, 0, 10}}, "a:1 b:1", "2"},
        {"one no band meets is a row of its own",
         {{0, 0, 40, 10}, {20, 100, 0, 10}, {40, 5, 40, 10}},
         "a:1 c:1 b:2",
         "2 1"},
        {"same line by lefts", {{30, 0, 20, 10}, {0, 2, 20, 10}, {15, 1, 20, 10}}, "b:1 c:1 a:1", "3"},
        {"a column", {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 40, 10, 10}}, "a:1 b:2 c:3", "1 1 1"},
    };
    for (const Case& c : cases) {
        TBFormattingRuleManipulator list;
        // Labels are given in the order of adding, so a letter out of place in the result shows
        // what the sort moved. The buffer may change between calls because Add builds its own
        // PMString from it.
        char label[2] = "a";
        for (const auto& f : c.fFrames) {
            Add(list, label, f[0], f[1], f[2], f[3]);
            ++label[0];
        }
        // Sorting has to come first: rows are numbered from 1 along the list as it stands. In the
        // second case b gets row 1 although it lies lower than a.
        list.SortByTopLeft();
        list.CalculateAllFramesRowPositions();
        EXPECT_EQ(Rows(list), c.fRows) << c.fName;
        K2Vector<int> counts;
        list.GetNumberOfFramesPerRow(counts);
        std::string text;
        for (int n : counts) text += (text.empty() ? "" : " ") + std::to_string(n);
        EXPECT_EQ(text, c.fCounts) << c.fName;
    }

    TBFormattingRuleManipulator byName;
    for (const char* name : {"b", "A", "c"}) Add(byName, name, 0, 0, 10);
    byName.Sort();
    // The rows are still 0 because CalculateAllFramesRowPositions has not run on this list. Sort
    // goes by label and leaves the row numbers alone.
    EXPECT_EQ(Rows(byName), "A:0 b:0 c:0") << "not case-sensitive";
    EXPECT_EQ(byName.GetBoundsOfInternalItems(), PMRect(0, 0, 10, 10));
}

TEST(TBFormattingRuleManipulatorRows, AnOrderThatIsNotTransitiveStillSortsInsideTheList)
{
    // Each frame shares a line with its neighbours but not with those further off.
    TBFormattingRuleManipulator list;
    // Tops are 6 apart and heights are 10, so frame 0 (0 to 10) overlaps frame 1 (6 to 16) but not
    // frame 2 (12 to 22). The lefts jump about between 0 and 100. A standard sort may run outside
    // its range when its comparison is not a consistent order.
    for (int i = 0; i < 500; ++i) Add(list, "f", (i * 37) % 101, i * 6.0, 10.0);
    list.SortByTopLeft();
    list.CalculateAllFramesRowPositions();
    EXPECT_EQ(list.GetFrameCount(), 500);
    // No particular order is expected for such a list. What must hold is that no record is lost
    // and that each has been given a row, since 0 means none.
    for (int32 i = 0; i < list.GetFrameCount(); ++i) EXPECT_GT(list.GetFrame(i)->fRow, 0);
}

TEST_F(TBFormattingRuleManipulatorTest, CommittedPositionsMoveEveryFrameInOneStepOrNoneAtAll)
{
    const UIDRef frames[] = {fTitle, fPhoto, fSwatch, fPrice, fRule};
    const PMRect before[] = {Bounds(fTitle), Bounds(fPhoto), Bounds(fSwatch), Bounds(fPrice), Bounds(fRule)};
    // Fills a list with the same targets for the failing and the good run. The offsets 500, 510,
    // 520 and 530 differ, so a position given to the wrong frame would show. The last record has
    // no page item and must be passed over without making the commit fail.
    auto fill = [&](TBFormattingRuleManipulator& list) {
        for (int i = 0; i < 4; ++i) {
            PMRect moved = before[i];
            moved.MoveRel(0.0, 500.0 + 10.0 * i);
            list.AddFrame(new FormattingRuleSplineItem(moved, frames[i], PMString()));
        }
        list.AddFrame(new FormattingRuleSplineItem(PMRect(1, 2, 3, 4), UIDRef::gNull, PMString("skipped")));
    };
    const std::string dump = Dump();
    const int32 steps = Steps();
    {
        // Lets the third transform command fail. The object lives in this block alone, so the
        // second run below meets no failure.
        FailingCommand failing(kTransformPageItemsCmdBoss, 3);
        TBFormattingRuleManipulator list;
        fill(list);
        EXPECT_FALSE(list.ProcessMoveSplines());
        // A count of 3 shows that two moves had gone through before the failure, so there was
        // something to roll back, and that the fourth was not tried.
        EXPECT_EQ(failing.Seen(), 3);
    }
    EXPECT_EQ(Dump(), dump) << "the third of the moves failed: none has moved";
    EXPECT_EQ(Steps(), steps);
    // The error must not stay set after the rollback, because a pending global error keeps later
    // commands from being processed.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    TBFormattingRuleManipulator list;
    fill(list);
    EXPECT_TRUE(list.ProcessMoveSplines());
    EXPECT_EQ(Steps(), steps + 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bounds(frames[i]), list.GetFrame(i)->fBounds) << i;
    EXPECT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), dump);

    TBFormattingRuleManipulator empty;
    EXPECT_TRUE(empty.ProcessMoveSplines());
    // The undo above brought the step count back to its starting value, so any step added by the
    // empty list would show here.
    EXPECT_EQ(Steps(), steps) << "nothing to move, no step";
}

TEST_F(TBFormattingRuleManipulatorTest, RefreshingReadsBoundsAndLabelsBackFromTheDocument)
{
    TBFormattingRuleManipulator list;
    list.AddFrame(new FormattingRuleSplineItem(fPhoto, PMString("mine")));
    list.AddFrame(new FormattingRuleSplineItem(PMRect(1, 2, 3, 4), UIDRef::gNull, PMString("kept")));
    // This call renews the bounds but leaves the label "mine". UpdateInternalFrameList(kTrue)
    // below also reads the label, which becomes "Photo". The record without a page item keeps its
    // own values through both.
    list.UpdateInternelBoundingRects();
    EXPECT_EQ(list.GetFrame(0)->fBounds, Bounds(fPhoto));
    EXPECT_EQ(Labels(list), "mine kept");
    list.UpdateInternalFrameList(kTrue);
    EXPECT_EQ(Labels(list), "Photo kept");
    EXPECT_EQ(list.GetFrame(1)->fBounds, PMRect(1, 2, 3, 4));

    // Asking for row 1 of a list without rows creates row 0 too, hence the count of 2. Row 0 stays
    // empty, and its bounds are an empty rectangle.
    FormattingRuleFrameRow* row = list.GetOrCreateRow(1);
    EXPECT_EQ(list.GetRowCount(), 2);
    // The row owns this item, and the test writes through the pointer. Its bounds start empty, so
    // the swatch's real bounds can have come from the document alone.
    FormattingRuleSplineItem* copy = row->GetOrCreateItem(0);
    *copy = FormattingRuleSplineItem(PMRect(), fSwatch, PMString("s"));
    list.UpdateRowsIntenalFrameList();
    EXPECT_EQ(copy->fBounds, Bounds(fSwatch));
    EXPECT_EQ(list.GetRow(0)->GetBounds(), PMRect());
}

TEST(FormattingRuleFrameRowTest, RowAlignmentsMoveTheWholeRowAcross)
{
    const PMRect target(0, 0, 100, 50);
    struct Case {
        const char* fName;
        void (FormattingRuleFrameRow::*fAlign)(const PMRect&);
        double fFirst, fSecond;
    };
    // Two frames 20 wide at 10 and 40 (the row spans 10 to 60).
    const Case cases[] = {
        {"left", &FormattingRuleFrameRow::AlignLeftWithin, 0, 30},
        {"right", &FormattingRuleFrameRow::AlignRightWithin, 50, 80},
        {"centre: half the spare width from where it stands", &FormattingRuleFrameRow::AlignCenterWithin, 35, 65},
        {"justified: the first stays", &FormattingRuleFrameRow::AlignJustifiedWithin, 10, 90},
    };
    for (const Case& c : cases) {
        FormattingRuleFrameRow row;
        // Item 1 is asked for before item 0 on purpose: creating an item at an index has to fill
        // the places before it.
        row.GetOrCreateItem(1)->fBounds = PMRect(40, 5, 60, 15);
        row.GetOrCreateItem(0)->fBounds = PMRect(10, 0, 30, 10);
        (row.*c.fAlign)(target);
        // Tops stay at 0 and 5: the alignments work across the page and do not level the frames of
        // a row.
        EXPECT_EQ(row.GetAt(0)->fBounds, PMRect(c.fFirst, 0, c.fFirst + 20, 10)) << c.fName;
        EXPECT_EQ(row.GetAt(1)->fBounds, PMRect(c.fSecond, 5, c.fSecond + 20, 15)) << c.fName;
    }
    FormattingRuleFrameRow one;
    one.GetOrCreateItem(0)->fBounds = PMRect(10, 0, 30, 10);
    // With a single frame there is no space between frames to share out, so justifying leaves it
    // where it is, even though the target is wider.
    one.AlignJustifiedWithin(target);
    EXPECT_EQ(one.GetAt(0)->fBounds, PMRect(10, 0, 30, 10));
    EXPECT_EQ(FormattingRuleFrameRow().GetBounds(), PMRect());
}

}  // namespace
