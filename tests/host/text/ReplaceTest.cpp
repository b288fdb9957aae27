// Replacing text: one range, or a list of replacements applied as one change, with the
// attributes the new text takes; paragraph attributes following the edits.

#include "StyleFixture.h"

#include "text/ITextAttributeUtils.h"
#include "text/ITextUtils.h"

#include "objectmodel/Utils.h"

namespace {

using Replacements = ITextModelCmds::ReplacementList;

// A length of 0 makes the entry an insertion, and an empty text makes it a deletion.
ITextModel::SingleReplacementInfo Entry(int32 position, int32 length, const char* text)
{
    return ITextModel::SingleReplacementInfo{position, length, WideString(text)};
}

}  // namespace

// The two helpers run the two forms of ReplaceCmd, one range or a list, and hand back the error
// code so that tests can expect failures too.
class ReplaceTest : public StyleTest {
protected:
    // The text goes in as a shared string, but overrides is a plain pointer, so the caller's list
    // must outlive the call. Null means no overrides.
    ErrorCode Replace(int32 start, int32 length, const char* text, bool16 keep = kTrue,
                      const AttributeBossList* overrides = nullptr)
    {
        return Run(Commands()->ReplaceCmd(start, length, boost::make_shared<WideString>(text), overrides, keep));
    }
    ErrorCode ReplaceAll(std::initializer_list<ITextModel::SingleReplacementInfo> entries)
    {
        auto list = boost::make_shared<Replacements>(entries);
        return Run(Commands()->ReplaceCmd(list));
    }
};

TEST_F(ReplaceTest, ReplacedTextTakesTheFirstReplacedCharactersAttributesOrThoseBefore)
{
    // Each row replaces at start and gives the runs expected afterwards. With keep, "XY" copies
    // the first replaced character: at 1 that is the plain "b", though "c" is 9 pt. Without keep,
    // or with length 0, it copies the character before start: at 4 that is the 9 pt "d", so the
    // run grows from 2 to 4 characters.
    struct Case {
        const char* name;
        int32 start;
        int32 length;
        bool16 keep;
        const char* runs;
    };
    // "abcdef": "ab" none, "cd" 9 pt, "ef" none; "XY" replaces part of it.
    const Case cases[] = {
        {"keep, from the 9 pt run", 2, 2, kTrue, "run 0 2: none\nrun 2 2: 0x1B03 9 pt\nrun 4 3: none\n"},
        {"keep, from the plain run", 1, 2, kTrue, "run 0 3: none\nrun 3 1: 0x1B03 9 pt\nrun 4 3: none\n"},
        {"like an insertion", 4, 1, kFalse, "run 0 2: none\nrun 2 4: 0x1B03 9 pt\nrun 6 2: none\n"},
        {"keep with nothing replaced", 4, 0, kTrue, "run 0 2: none\nrun 2 4: 0x1B03 9 pt\nrun 6 3: none\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new story for each row, since the expected runs count from an unedited "abcdef".
        MakeStory("abcdef");
        ASSERT_EQ(Apply(2, 2, {TestAttributes::PointSize(9)}), kSuccess);
        ASSERT_EQ(Replace(c.start, c.length, "XY", c.keep), kSuccess);
        EXPECT_EQ(Runs(), c.runs);
        EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(), "Replace Text");
    }
}

TEST_F(ReplaceTest, ReplaceChecksItsRangeAndAppliesOverrides)
{
    MakeStory("Hello world");
    // The story has 12 characters, with the final mark at 11, so 6 + 6 reaches one too far while
    // the length of 5 used below stops just before it.
    EXPECT_EQ(Replace(6, 6, "x"), kFailure) << "would take the final mark";
    EXPECT_EQ(Replace(12, 0, "x"), kFailure) << "outside the story";
    EXPECT_EQ(Replace(-1, 1, "x"), kFailure);
    EXPECT_EQ(Text(), "Hello world<000D>");
    const AttributeBossList bold = List({TestAttributes::FontStyle(Str("Bold"))});
    ASSERT_EQ(Replace(6, 5, "there", kTrue, &bold), kSuccess);
    EXPECT_EQ(Text(), "Hello there<000D>");
    // The override covers only the five new characters; the final mark stays in a run of its own.
    EXPECT_EQ(Runs(), "run 0 6: none\nrun 6 5: 0xF08001 font style Bold\nrun 11 1: none\n");
    ASSERT_EQ(Replace(0, 5, ""), kSuccess) << "nothing in place of it: a deletion";
    EXPECT_EQ(Text(), " there<000D>");
}

TEST_F(ReplaceTest, AListOfReplacementsIsOneChangeAtTheOriginalPositions)
{
    MakeStory("The cat sat on the mat");
    IDataBase* db = fDocument.GetDataBase();
    ASSERT_EQ(Apply(4, 3, {TestAttributes::PointSize(20)}), kSuccess);
    // Out of order; positions name the text before any change; two insertions at one
    // position keep their list order.
    ASSERT_EQ(ReplaceAll({Entry(19, 3, "rug"), Entry(4, 3, "dog"), Entry(0, 0, "["), Entry(0, 0, "("), Entry(8, 4, ""),
                          Entry(22, 0, "!")}),
              kSuccess);
    EXPECT_EQ(Text(), "[(The dog on the rug!<000D>");
    // "dog" moves from 4 to 6 behind the two inserted brackets and still has the 20 pt of "cat".
    EXPECT_EQ(Runs(), "run 0 6: none\nrun 6 3: 0x1B03 20 pt\nrun 9 13: none\n")
        << "the new word takes the replaced word's attributes";
    // One step for the point size and one for the whole list, so a single undo restores all six
    // places.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 2);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Text(), "The cat sat on the mat<000D>");
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(Text(), "[(The dog on the rug!<000D>");
}

TEST_F(ReplaceTest, ABadEntryFailsTheWholeListAndChangesNothing)
{
    struct Case {
        const char* name;
        std::vector<ITextModel::SingleReplacementInfo> entries;
    };
    // In the first row, 0 to 2 and 2 to 3 share character 2. The next two rows begin with an entry
    // that is valid alone, so unchanged text shows that nothing was applied before the bad one was
    // found.
    const Case cases[] = {
        {"overlapping entries", {Entry(0, 3, "x"), Entry(2, 2, "y")}},
        {"an entry taking the final mark", {Entry(0, 1, "x"), Entry(5, 2, "")}},
        {"an entry outside the story", {Entry(0, 1, "x"), Entry(9, 0, "y")}},
        {"a negative length", {Entry(2, -1, "x")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStory("Hello");
        auto list = boost::make_shared<Replacements>(c.entries.begin(), c.entries.end());
        EXPECT_EQ(Run(Commands()->ReplaceCmd(list)), kFailure);
        EXPECT_EQ(Text(), "Hello<000D>");
        // Holds only because MakeStory leaves no undo step and a failed command adds none.
        EXPECT_FALSE(CmdUtils::CanUndo(fDocument.GetDataBase()));
    }
    MakeStory("Hello");
    EXPECT_EQ(Run(Commands()->ReplaceCmd(boost::make_shared<Replacements>())), kSuccess) << "an empty list is fine";
}

TEST_F(ReplaceTest, ParagraphOverridesFollowTheParagraphs)
{
    MakeStory("One\rTwo\rThree");
    // The list holds an 18 pt size; the strand named in the command is what makes it a paragraph
    // override.
    auto centred = boost::make_shared<AttributeBossList>(List({TestAttributes::PointSize(18)}));
    ASSERT_EQ(Run(Commands()->ApplyCmd(5, 1, centred, kParaAttrStrandBoss)), kSuccess);
    // Applying to the one character at 5 covers its whole paragraph, 4 to 7, mark included.
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 4: 0x1B03 18 pt\nrun 8 6: none\n");
    // A replacement across a paragraph mark joins the paragraphs under the first one's.
    ASSERT_EQ(Replace(6, 4, "o-Th"), kSuccess);
    EXPECT_EQ(Text(), "One<000D>Two-Three<000D>");
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 10: 0x1B03 18 pt\n");
    // Position 7 is now the hyphen; turning it into a mark splits the paragraph again.
    ASSERT_EQ(ReplaceAll({Entry(7, 1, "\r")}), kSuccess);
    EXPECT_EQ(Text(), "One<000D>Two<000D>Three<000D>");
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 10: 0x1B03 18 pt\n") << "both halves of a split paragraph keep it";
    // The story is 14 characters long, so 20 lies outside it.
    ASSERT_EQ(Run(Commands()->ApplyCmd(20, 1, centred, kParaAttrStrandBoss)), kFailure);
}

TEST_F(ReplaceTest, AttributeUtilitiesPickTheStrandFromTheAttribute)
{
    MakeStory("One\rTwo");
    Utils<ITextAttributeUtils> utils;
    ASSERT_TRUE(utils);
    // The cast relies on the interface ID passed in the same call, so the two must name the same
    // interface.
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(utils->CreateTextAttribute(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    ASSERT_TRUE(size);
    size->Set(15);
    // No strand is passed. Only "n" changes, not its paragraph, which shows that the character
    // strand was chosen.
    ASSERT_EQ(Run(utils->QueryApplyAttributeCmd(fStory, 1, 1, size)), kSuccess);
    EXPECT_EQ(Runs(), "run 0 1: none\nrun 1 1: 0x1B03 15 pt\nrun 2 6: none\n") << "a character attribute";
    const AttributeBossList list = List({TestAttributes::PointSize(7)});
    // Here the strand is given, and an empty range at 5 is enough to reach the whole second
    // paragraph.
    ASSERT_EQ(Run(utils->QueryApplyAttributesCmd(fStory, 5, 0, list, kParaAttrStrandBoss)), kSuccess);
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 4: 0x1B03 7 pt\n");
    // One command over all 8 characters, final mark included, empties both strands.
    ASSERT_EQ(Run(utils->QueryClearOverridesCmd(fStory, 0, 8)), kSuccess);
    EXPECT_EQ(ParaRuns(), "run 0 8: none\n");
    EXPECT_EQ(Runs(), "run 0 8: none\n");
}
