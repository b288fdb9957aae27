// Attribute runs: applying, merging equal neighbours (through a plug-in's comparer where
// there is one), inheriting on insert, and reading attributes back.

#include "TextTestFixture.h"

#include "testing/TestAttributes.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"

#include <random>
#include <string>
#include <vector>

namespace {

PMString Str(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

class AttributeRunTest : public TextTest {
protected:
    // The strand comes back as an untyped interface. The cast is valid because the same interface
    // ID was asked for; the two must be changed together.
    InterfacePtr<IAttributeStrand> Strand() const
    {
        return InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    }
};

TEST_F(AttributeRunTest, EqualNeighboursMergeAndDifferentOnesSplit)
{
    MakeStory("Hello world");
    // The two ranges touch at 5 and carry the same size, so they must come out as one run of 11.
    // The final paragraph mark, at index 11, was not covered and keeps a run without attributes.
    ASSERT_EQ(Apply(0, 5, {TestAttributes::PointSize(12)}), kSuccess);
    ASSERT_EQ(Apply(5, 6, {TestAttributes::PointSize(12)}), kSuccess);
    EXPECT_EQ(Runs(), "run 0 11: 0x1B03 12 pt\nrun 11 1: none\n");

    // Bold on 3 and 4 cuts the run in three. The middle piece keeps its 12 pt, since applying one
    // attribute leaves those of other classes alone.
    ASSERT_EQ(Apply(3, 2, {TestAttributes::FontStyle(Str("Bold"))}), kSuccess);
    EXPECT_EQ(Runs(),
              "run 0 3: 0x1B03 12 pt\n"
              "run 3 2: 0x1B03 12 pt; 0xF08001 font style Bold\n"
              "run 5 6: 0x1B03 12 pt\n"
              "run 11 1: none\n");

    // Deleting the middle run leaves two equal neighbours: one run again.
    ASSERT_EQ(Delete(3, 2), kSuccess);
    EXPECT_EQ(Runs(), "run 0 9: 0x1B03 12 pt\nrun 9 1: none\n");

    // A range running past the end is cut there; the final mark takes attributes too.
    ASSERT_EQ(Apply(4, 20, {TestAttributes::PointSize(9.5)}), kSuccess);
    EXPECT_EQ(Runs(), "run 0 4: 0x1B03 12 pt\nrun 4 6: 0x1B03 9.5 pt\n");
    // Index 10 equals the length, so it lies just past the mark at 9. A start there is refused,
    // whereas a range that merely ends too far is cut.
    EXPECT_EQ(Apply(10, 1, {TestAttributes::PointSize(8)}), kFailure) << "starts outside the story";
    EXPECT_EQ(Apply(0, 0, {TestAttributes::PointSize(8)}), kFailure) << "empty range";
}

TEST_F(AttributeRunTest, InsertedTextTakesTheAttributesOfTheCharacterBefore)
{
    MakeStory("abcd");
    ASSERT_EQ(Apply(0, 2, {TestAttributes::PointSize(12)}), kSuccess);
    // At 2 the character before is "b" with 12 pt, so "XY" becomes 12 pt although "c" after it has
    // none. At 0 there is no character before and "<" takes the size of what follows: 5 characters
    // at 12 pt, then "cd" and the mark.
    ASSERT_EQ(Insert(2, "XY"), kSuccess);
    ASSERT_EQ(Insert(0, "<"), kSuccess);
    EXPECT_EQ(Text(), "<003C>abXYcd<000D>");
    EXPECT_EQ(Runs(), "run 0 5: 0x1B03 12 pt\nrun 5 3: none\n");
}

TEST_F(AttributeRunTest, PlugInComparerDecidesWhatIsEqualElseAllDataCounts)
{
    MakeStory("abcdefgh");
    // The comparer of kTestAttrBoss does not count the note, so notes "a" and "b" with value 1 are
    // equal and merge. kPlainTestAttrBoss has no comparer: there the differing note keeps two runs
    // apart.
    ASSERT_EQ(Apply(0, 2, {MakeTestAttr(kTestAttrBoss, 1, "a")}), kSuccess);
    ASSERT_EQ(Apply(2, 2, {MakeTestAttr(kTestAttrBoss, 1, "b")}), kSuccess);
    ASSERT_EQ(Apply(4, 2, {MakeTestAttr(kPlainTestAttrBoss, 1, "a")}), kSuccess);
    ASSERT_EQ(Apply(6, 2, {MakeTestAttr(kPlainTestAttrBoss, 1, "b")}), kSuccess);
    EXPECT_EQ(Runs(),
              "run 0 4: 0x7E01 value 1 note a\n"
              "run 4 2: 0x7E02 value 1 note a\n"
              "run 6 2: 0x7E02 value 1 note b\n"
              "run 8 1: none\n");

    // A different value does split the run. The piece at 2 still shows note "a" although "b" was
    // applied there: the merge kept one attribute for the whole run, and splitting does not bring
    // the other back.
    ASSERT_EQ(Apply(1, 1, {MakeTestAttr(kTestAttrBoss, 2)}), kSuccess);
    EXPECT_EQ(Runs(),
              "run 0 1: 0x7E01 value 1 note a\n"
              "run 1 1: 0x7E01 value 2 note \n"
              "run 2 2: 0x7E01 value 1 note a\n"
              "run 4 2: 0x7E02 value 1 note a\n"
              "run 6 2: 0x7E02 value 1 note b\n"
              "run 8 1: none\n");
}

TEST_F(AttributeRunTest, StrandAnswersRunsAndAttributesOverRanges)
{
    MakeStory("abcdef");
    // Six letters and the mark make 7 positions in three runs: 12 pt on 0 and 1, 12 pt and Bold on
    // 2 and 3, nothing on 4 to 6.
    ASSERT_EQ(Apply(0, 4, {TestAttributes::PointSize(12)}), kSuccess);
    ASSERT_EQ(Apply(2, 2, {TestAttributes::FontStyle(Str("Bold"))}), kSuccess);
    InterfacePtr<IAttributeStrand> strand = Strand();
    ASSERT_TRUE(strand);
    EXPECT_EQ(strand->GetLength(), 7);
    EXPECT_EQ(strand->GetRunCount(), 3);

    int32 length = 0, start = 0;
    // The length counts from the position asked for, not from the run's start. Position 3 lies in
    // the run 2 to 3, so 1 character is left while the start is reported as 2.
    boost::shared_ptr<AttributeBossList> overrides = strand->GetLocalOverrides(3, &length, &start);
    ASSERT_TRUE(overrides);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(overrides->CountBosses(), 2);
    // A run without overrides gives a null list, but its length is still filled in: 2 from
    // position 5 to the end.
    EXPECT_FALSE(strand->GetLocalOverrides(5, &length, &start)) << "a run without overrides";
    EXPECT_EQ(length, 2);
    // Position 7 is past the end, which also gives null. The length 0 and start -1 are what tell
    // this from a run without overrides.
    EXPECT_FALSE(strand->GetLocalOverrides(7, &length, &start));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(strand->GetRunLength(1), 1);
    EXPECT_EQ(strand->GetRunStart(1), 0);

    // Read in place, the same run answers without a copy: the strand's own attributes.
    length = start = 0;
    const AttributeBossList* peeked = strand->PeekLocalOverrides(3, &length, &start);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(start, 2);
    EXPECT_TRUE(peeked->IsEqual(*overrides));
    // Asking both objects for IID_IBOSS makes the pointers comparable: the same pointer means the
    // peeked list holds the very attribute that the strand answers with.
    InterfacePtr<IPMUnknown> own(peeked->QueryByClassID(kTextAttrFontStyleBoss, IID_IBOSS));
    InterfacePtr<IPMUnknown> byClass(strand->QueryAttributeByClass(3, 1, kTextAttrFontStyleBoss, IID_IBOSS));
    EXPECT_EQ(own.get(), byClass.get());
    // Here peeking differs from GetLocalOverrides: a run without overrides gives an empty list,
    // and null is left to mean a position past the end.
    const AttributeBossList* plain = strand->PeekLocalOverrides(5, &length, &start);
    ASSERT_TRUE(plain) << "a run without overrides has an empty list";
    EXPECT_EQ(plain->CountBosses(), 0);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(start, 4);
    EXPECT_FALSE(strand->PeekLocalOverrides(7, &length, &start));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(start, -1);

    // Changing the copy handed out changes nothing in the story.
    overrides->ClearAllOverrides();
    EXPECT_EQ(Runs(), "run 0 2: 0x1B03 12 pt\nrun 2 2: 0x1B03 12 pt; 0xF08001 font style Bold\nrun 4 3: none\n");

    // The flag tells whether the whole range has the same value for this class. It is true for the
    // size from 0 to 3 although two runs lie there, since they differ in font style and not in
    // size.
    bool16 same = kFalse;
    InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
        strand->QueryAttributeByClass(0, 4, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER, &same)));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Get(), 12.0);
    EXPECT_TRUE(same);
    // The answer is taken from the start of the range. Position 0 has no font style, so nothing is
    // returned even though 2 and 3 are Bold, and the flag is false.
    InterfacePtr<IPMUnknown> none(strand->QueryAttributeByClass(0, 4, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING, &same));
    EXPECT_FALSE(none);
    EXPECT_FALSE(same);
    InterfacePtr<ITextAttrString> style(static_cast<ITextAttrString*>(
        strand->QueryAttributeByClass(2, 2, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING, &same)));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->Get().GetUTF8String(), "Bold");
    EXPECT_TRUE(same);
    InterfacePtr<IPMUnknown> sizeAfter(strand->QueryAttributeByClass(3, 3, kTextAttrPointSizeBoss, IID_IBOSS, &same));
    EXPECT_FALSE(same) << "12 pt, then none";
}

// A strand of many runs kept in step with a model of the text and of one point size per
// character (0: none) through edits that split, join and remove runs far apart and across
// many runs at once, and taken back and done again as one step.
TEST_F(AttributeRunTest, AStrandOfManyRunsFollowsEditsAcrossItAndUndoesThem)
{
    MakeStory(std::string(699, 'a').c_str());
    // One entry per character, the final mark included: 699 letters and the mark make 700. The
    // vector and the text string must be edited alongside the story in each step below.
    std::vector<int> sizes(700, 0);
    std::u16string text = std::u16string(699, u'a') + u'\r';
    // Builds from the sizes the text that Runs() should give, with each run as long as possible. A
    // strand that leaves two equal neighbours unmerged therefore fails the comparison too.
    const auto expected = [&sizes] {
        std::string runs;
        for (size_t start = 0, end = 0; start < sizes.size(); start = end) {
            while (end < sizes.size() && sizes[end] == sizes[start]) ++end;
            runs += "run " + std::to_string(start) + " " + std::to_string(end - start) + ": " +
                    (sizes[start] ? "0x1B03 " + std::to_string(sizes[start]) + " pt" : std::string("none")) + "\n";
        }
        return runs;
    };
    // Cuts the range at the end of the model just as the strand cuts it. A fatal assertion in here
    // leaves the lambda and not the test; the comparison after each step then stops it.
    const auto apply = [&](int32 start, int32 length, int size) {
        ASSERT_EQ(Apply(start, length, {TestAttributes::PointSize(size)}), kSuccess);
        std::fill(sizes.begin() + start, sizes.begin() + std::min<size_t>(start + length, sizes.size()), size);
    };
    // Sizes cycle through 8, 9 and 10, so no two neighbours are equal and the strand starts with
    // 700 runs, counting the mark's.
    for (int32 i = 0; i < 699; ++i) apply(i, 1, 8 + i % 3);
    const std::string start = Runs();
    ASSERT_EQ(start, expected());

    // The setup above stays outside the sequence, so the single undo at the end takes back the 150
    // steps and not the sizes set before.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // The seed is constant and the standard defines this generator's output, so a step number in a
    // failure message names the same edit on the next run.
    std::mt19937 random(21);
    for (int step = 0; step < 150; ++step) {
        const auto length = static_cast<int32>(sizes.size());
        // Lies between 0 and length - 2, so an edit does not start at the final mark. The refill
        // at the end of the loop keeps more than 200 characters, so the divisor is not zero.
        const int32 at = static_cast<int32>(random() % static_cast<uint32>(length - 1));
        switch (random() % 3) {
        case 0: {
            const int32 count = 1 + static_cast<int32>(random() % 300);
            // Cut so that the final mark stays. At least one character is left to remove, since
            // the position is before the mark.
            const int32 removed = std::min(count, length - 1 - at);
            ASSERT_EQ(Delete(at, removed), kSuccess);
            sizes.erase(sizes.begin() + at, sizes.begin() + at + removed);
            text.erase(static_cast<size_t>(at), static_cast<size_t>(removed));
            break;
        }
        case 1:
            ASSERT_EQ(Insert(at, "xyz"), kSuccess);
            // Inserted text takes the attributes before it; at the start, those of what follows.
            sizes.insert(sizes.begin() + at, 3, sizes[static_cast<size_t>(at > 0 ? at - 1 : 0)]);
            text.insert(static_cast<size_t>(at), u"xyz");
            break;
        default:
            // Up to 40 characters, which near the end may run past the mark and exercise the
            // cutting. With sizes from 8 to 10 the new range often equals a neighbour and has to
            // merge with it.
            apply(at, 1 + static_cast<int32>(random() % 40), 8 + static_cast<int>(random() % 3));
            break;
        }
        ASSERT_EQ(Runs(), expected()) << "step " << step;
        ASSERT_EQ(fStory->GetText(0, fStory->TotalLength()).Units(), text) << "step " << step;
        if (sizes.size() > 200) continue;
        // Deletions outrun the rest: the story grows again, in runs of the first character's size.
        ASSERT_EQ(Insert(0, std::string(400, 'b').c_str()), kSuccess);
        // Insertion at 0 takes the size of the first character, read here before the model grows.
        // The 400 letters then join that character's run.
        sizes.insert(sizes.begin(), 400, sizes[0]);
        text.insert(0, std::u16string(400, u'b'));
    }
    const std::string done = Runs();
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Runs(), start);
    EXPECT_EQ(fStory->GetText(0, fStory->TotalLength()).Units(), std::u16string(699, u'a') + u'\r');
    // Redo must reach the last step's state in one go, checked in the runs as well as in the text.
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Runs(), done);
    EXPECT_EQ(fStory->GetText(0, fStory->TotalLength()).Units(), text);
}

// A deletion cuts or takes whole the runs it covers and merges the two it leaves side by side
// when they are equal; each one, undone and redone on its own, gives back the runs as they were.
TEST_F(AttributeRunTest, ADeletionOfRunsCutOrWholeUndoesAndRedoesExactly)
{
    // Four runs of three characters, sized 8, 9, 8 and 10, and the mark's after them. The two runs
    // of 8 with one run between them are what lets a deletion bring equal neighbours together.
    const std::vector<int> pattern = {8, 8, 8, 9, 9, 9, 8, 8, 8, 10, 10, 10};
    MakeStory(std::string(pattern.size(), 'a').c_str());
    for (size_t i = 0; i < pattern.size(); ++i)
        ASSERT_EQ(Apply(static_cast<int32>(i), 1, {TestAttributes::PointSize(pattern[i])}), kSuccess);
    // Takes the sizes by value, because it adds the mark's entry and must leave the caller's
    // vector as it is.
    const auto runsOf = [](std::vector<int> sizes) {
        sizes.push_back(0);  // the final mark
        std::string runs;
        for (size_t start = 0, end = 0; start < sizes.size(); start = end) {
            while (end < sizes.size() && sizes[end] == sizes[start]) ++end;
            runs += "run " + std::to_string(start) + " " + std::to_string(end - start) + ": " +
                    (sizes[start] ? "0x1B03 " + std::to_string(sizes[start]) + " pt" : std::string("none")) + "\n";
        }
        return runs;
    };
    const std::string start = Runs();
    ASSERT_EQ(start, runsOf(pattern));
    // Positions refer to the pattern above. For example, 7 characters from 1 leave the first 8 and
    // the last 8 of the two equal runs, which become one run of 2; all 12 from 0 leave the mark
    // alone, "run 0 1: none".
    const struct {
        int32 fAt, fCount;
        const char* fWhat;
    } cases[] = {
        {4, 1, "inside one run"},
        {3, 3, "a whole run between equal ones, which merge"},
        {6, 3, "a whole run between different ones"},
        {0, 3, "the first run"},
        {9, 3, "the last run before the final mark"},
        {2, 2, "the tail of one run and the head of the next"},
        {1, 7, "cut runs on both sides, equal, with a whole one between"},
        {5, 4, "a cut run, then a whole one, before a different run"},
        {3, 6, "two whole runs between different ones"},
        {0, 12, "every run but the final mark's"},
    };
    // Each round works on the untouched pattern: the undo at its end restores the story for the
    // next case. Undoing a second time also shows that a redone deletion can be taken back.
    for (const auto& c : cases) {
        std::vector<int> sizes = pattern;
        sizes.erase(sizes.begin() + c.fAt, sizes.begin() + c.fAt + c.fCount);
        ASSERT_EQ(Delete(c.fAt, c.fCount), kSuccess) << c.fWhat;
        EXPECT_EQ(Runs(), runsOf(sizes)) << c.fWhat;
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(Runs(), start) << c.fWhat << ", undone";
        ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(Runs(), runsOf(sizes)) << c.fWhat << ", redone";
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    }
}

// Paragraph runs stay on the paragraphs' bounds through edits far apart that add, join and
// remove paragraphs, undone and redone as one step.
TEST_F(AttributeRunTest, ParagraphRunsKeepToTheMarksThroughEditsFarApart)
{
    std::string start;
    // Each paragraph is two letters and a mark, so paragraph i begins at 3 * i, which the setup
    // loop below relies on.
    for (int i = 0; i < 300; ++i) start += "ab\r";
    MakeStory(start.c_str());
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    ASSERT_TRUE(paragraphs);
    // The range is a single character, yet the paragraph strand has to apply the size to the whole
    // paragraph around it. A run that began or ended at that character would break the check on
    // marks.
    const auto applyToParagraph = [this](int32 at, int size) {
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(TestAttributes::PointSize(size));
        return Run(Commands()->ApplyCmd(at, 1, list, kParaAttrStrandBoss));
    };
    // Alternating between 8 and 9 keeps neighbouring paragraphs from merging, so the strand starts
    // with some 300 runs.
    for (int32 i = 0; i < 300; ++i) ASSERT_EQ(applyToParagraph(3 * i, 8 + i % 2), kSuccess);
    // Every run of the paragraph strand ends just after a paragraph mark (or at the end).
    const auto runsKeepToMarks = [&] {
        const std::u16string text = fStory->GetText(0, fStory->TotalLength()).Units();
        // Moves from run to run, since the length asked for at a run's start is the whole run. The
        // character just before each new start must be a mark; the end of the text needs no such
        // check.
        for (int32 at = 0; at < static_cast<int32>(text.size());) {
            at += paragraphs->GetRunLength(at);
            if (at < static_cast<int32>(text.size()) && text[static_cast<size_t>(at - 1)] != u'\r') return false;
        }
        // With few runs the check on marks would pass with little to look at, for instance if all
        // paragraphs had merged into one, so a minimum number of runs is required as well.
        return paragraphs->GetRunCount() > 100;
    };
    ASSERT_TRUE(runsKeepToMarks());
    const std::string before = Runs();

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    std::mt19937 random(7);
    for (int step = 0; step < 120; ++step) {
        const int32 length = fStory->TotalLength();
        // Alternately near the start and near the end, so every edit moves the marks between.
        const int32 at = step % 2 ? static_cast<int32>(random() % 50) : length - 1 - static_cast<int32>(random() % 50);
        switch (random() % 4) {
        case 0:
            // The mark in the middle splits the paragraph it lands in, and both parts must then
            // end their runs on marks.
            ASSERT_EQ(Insert(at, "xy\rz"), kSuccess);
            break;
        case 1:
            // May take a mark away and so join two paragraphs whose sizes differ; the run bound
            // that stood there has to go with it. The count is cut so that the story's final mark
            // is not deleted.
            ASSERT_EQ(Delete(at, std::min(1 + static_cast<int32>(random() % 5), length - 1 - at)), kSuccess);
            break;
        case 2:
            ASSERT_EQ(Insert(at, "pq"), kSuccess);
            break;
        default:
            ASSERT_EQ(applyToParagraph(at, 8 + static_cast<int>(random() % 3)), kSuccess);
            break;
        }
        // Checked after each step and not just at the end, because a misplaced bound could be
        // hidden again by a later edit.
        ASSERT_TRUE(runsKeepToMarks()) << "step " << step;
    }
    const std::string done = Runs();
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Runs(), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Runs(), done);
}

TEST_F(AttributeRunTest, AttributeBossListKeepsOneCopyPerClass)
{
    MakeStory("");
    InterfacePtr<IPMUnknown> size = TestAttributes::PointSize(10);
    AttributeBossList list;
    // Applied in the order test attribute, size, font style, but listed by class ID: 0x1B03,
    // 0x7E01, 0xF08001, the IDs that the run dumps show.
    list.ApplyAttribute(MakeTestAttr(kTestAttrBoss, 3));
    list.ApplyAttribute(size);
    list.ApplyAttribute(TestAttributes::FontStyle(Str("Italic")));
    ASSERT_EQ(list.CountBosses(), 3);
    EXPECT_EQ(list.GetClassN(0), kTextAttrPointSizeBoss) << "in class order";
    EXPECT_EQ(list.GetClassN(1), kTestAttrBoss);
    EXPECT_EQ(list.GetClassN(2), kTextAttrFontStyleBoss);

    // The list keeps a copy: the caller's attribute stays the caller's.
    InterfacePtr<ITextAttrRealNumber>(size, IID_ITEXTATTRREALNUMBER)->Set(99);
    InterfacePtr<ITextAttrRealNumber> kept(
        static_cast<ITextAttrRealNumber*>(list.QueryByClassID(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    EXPECT_EQ(kept->Get(), 10.0);

    // The class is already in the list, so 11 takes the place of 10 and the count stays 3.
    list.ApplyAttribute(TestAttributes::PointSize(11));
    EXPECT_EQ(list.CountBosses(), 3) << "replaced, not added";
    // The caller owns the duplicate. Index 0 below is the point size, as classes are in order, so
    // setting it to 12 makes the copy differ from the list's 11.
    std::unique_ptr<AttributeBossList> copy(list.Duplicate());
    EXPECT_TRUE(copy->IsEqual(list));
    InterfacePtr<ITextAttrRealNumber>(static_cast<ITextAttrRealNumber*>(copy->QueryBossN(0, IID_ITEXTATTRREALNUMBER)))
        ->Set(12);
    EXPECT_FALSE(copy->IsEqual(list)) << "a duplicate owns its attributes";

    AttributeBossList remove;
    // The size is 1 here and 12 in the copy. It is removed all the same, because clearing goes by
    // class and not by value.
    remove.ApplyAttribute(TestAttributes::PointSize(1));
    copy->ClearOverrides(&remove);
    EXPECT_FALSE(copy->ContainsAttribute(kTextAttrPointSizeBoss));
    // Clears a single class by its ID, which leaves the font style alone in the copy; asking for a
    // cleared class then gives null.
    copy->ClearOverride(kTestAttrBoss);
    EXPECT_EQ(copy->CountBosses(), 1);
    EXPECT_TRUE(copy->ContainsAttribute(kTextAttrFontStyleBoss));
    EXPECT_EQ(copy->QueryByClassID(kTestAttrBoss, IID_ITESTATTRDATA), nullptr);
}
