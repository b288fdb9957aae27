// Story text changes and the merge by differences that keeps unchanged characters' formatting.

#include "ModelHostTest.h"

#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/ITextModel.h"

#include <string>
#include <vector>

namespace {

// Writes each entry as (equal, deleted, inserted). An entry means: keep that many characters, then
// drop some of the old text, then add some of the new.
std::string Entries(const TBTextUtils::DiffList& list)
{
    std::string out;
    for (const TBTextUtils::Diff& d : list)
        out += "(" + std::to_string(d.fEqual) + "," + std::to_string(d.fDeleted) + "," + std::to_string(d.fInserted) + ")";
    return out;
}

// In "abX" to "abbX" the new b could go on either side of the old one. The expected (1,0,1)(2,0,0)
// keeps "a", inserts a b and then keeps "bX", which is the leftmost choice. For the fox, "The
// quick " is kept, b dropped, r kept, and "own" exchanged for "ed".
TEST(TBTextUtilsDiff, EntriesRebuildTheNewTextWithChangesAsFarLeftAsPossible)
{
    const struct {
        std::u16string fOld;
        std::u16string fNew;
        const char* fExpected;
    } cases[] = {
        {u"same", u"same", "(4,0,0)"},
        {u"", u"new", "(0,0,3)"},
        {u"old", u"", "(0,3,0)"},
        {u"abX", u"abbX", "(1,0,1)(2,0,0)"},
        {u"hello world", u"hello there world", "(5,0,6)(6,0,0)"},
        {u"The quick brown fox", u"The quick red fox", "(10,1,0)(1,3,2)(4,0,0)"},
    };
    for (const auto& c : cases) {
        // The caller owns the list that Diff16 returns, so it goes into a unique_ptr.
        std::unique_ptr<TBTextUtils::DiffList> list(TBTextUtils::Diff16(static_cast<int32>(c.fOld.size()), c.fOld.data(),
                                                                       static_cast<int32>(c.fNew.size()), c.fNew.data()));
        ASSERT_TRUE(list);
        // The narrowing from UTF-16 to char for the message works because the old texts here are
        // plain ASCII.
        EXPECT_EQ(Entries(*list), c.fExpected) << std::string(c.fOld.begin(), c.fOld.end());
        // Whatever the entries, they rebuild the new text from the old.
        std::u16string rebuilt;
        // o walks the old text and n the new. Kept characters advance both, deleted ones o alone
        // and inserted ones n alone. The order within the loop matters: inserted text is read from
        // where the kept part ends.
        size_t o = 0;
        size_t n = 0;
        for (const TBTextUtils::Diff& d : *list) {
            rebuilt.append(c.fOld, o, static_cast<size_t>(d.fEqual));
            o += static_cast<size_t>(d.fEqual + d.fDeleted);
            n += static_cast<size_t>(d.fEqual);
            rebuilt.append(c.fNew, n, static_cast<size_t>(d.fInserted));
            n += static_cast<size_t>(d.fInserted);
        }
        EXPECT_TRUE(rebuilt == c.fNew);
    }

    const std::u16string oldText = u"The quick brown fox";
    const std::u16string newText = u"The quick red fox";
    TBTextUtils::ReplacementList replacements;
    ASSERT_TRUE(TBTextUtils::TextDiff(static_cast<int32>(oldText.size()), oldText.data(),
                                      static_cast<int32>(newText.size()), newText.data(), replacements));
    ASSERT_EQ(replacements.size(), 2u);
    EXPECT_EQ(replacements[0].fPosition, 10);
    EXPECT_EQ(replacements[0].fLength, 1);
    EXPECT_TRUE(replacements[0].fText.Units().empty());
    // Positions allow for the replacements before them: "own" starts at 12 in the old text, but at
    // 11 once the b is gone. The list is therefore meant to be applied from first to last.
    EXPECT_EQ(replacements[1].fPosition, 11);
    EXPECT_EQ(replacements[1].fLength, 3);
    EXPECT_TRUE(replacements[1].fText.Units() == u"ed");
    TBTextUtils::ReplacementList none;
    // Equal texts give false, which here means that there is nothing to replace.
    EXPECT_FALSE(TBTextUtils::TextDiff(4, u"same", 4, u"same", none));
}

// One of the table option attributes: a story can hold an attribute character with it.
constexpr ClassID kTestTableAttrBoss = kTBRowTypeAttrBoss;

// The fixture remembers the story built last, and Dump and DB refer to that one. A test that
// builds a story without MakeStory has to set fStory itself before calling them.
class TBTextUtilsEditTest : public ModelHostTest {
protected:
    // A story of `text` whose runs are given by `runs` (start, length, bold).
    ITextModel* MakeStory(const WideString& text, std::vector<std::pair<int32, int32>> bold = {},
                          std::vector<int32> tableAttributes = {})
    {
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 400, 200), text);
        // Each pair in `bold` is a start and a length, while each entry in `tableAttributes` is
        // the position of a single character.
        for (const auto& [start, length] : bold) builder.Run(start, length, {TestAttributes::FontStyle("Bold")});
        for (int32 at : tableAttributes) {
            InterfacePtr<IPMUnknown> attribute(CreateObject(kTestTableAttrBoss, IID_IINTDATA));
            // A function that returns a value cannot use ASSERT, so a failed creation is reported
            // and the building goes on.
            EXPECT_TRUE(attribute);
            builder.Run(at, 1, {attribute});
        }
        // The builder is local to this call, so the document and story references are kept in the
        // fixture for later use.
        fDocument = builder.Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        return story.forget();
    }

    std::string Dump() const { return DocumentDumper::DumpStory(fStory); }
    IDataBase* DB() const { return fStory.GetDataBase(); }

    UIDRef fDocument;
    UIDRef fStory;
};

// Returns the field with one reference that belongs to the caller, who puts it into an
// InterfacePtr. The definition's own reference is dropped once the field has it, leaving the field
// to keep it alive.
ITBField* NewField(ITBFieldDefinition::eFieldType type)
{
    auto* definition = new TBFieldDefinition();
    definition->AddRef();
    definition->SetType(type);
    auto* field = new TBField("Price", "");
    field->AddRef();
    field->SetFieldDefinition(definition);
    definition->Release();
    return field;
}

TEST_F(TBTextUtilsEditTest, FieldMergeIsOneUndoStepThatKeepsFormattingAndReplacesNumbersWhole)
{
    // "10.00" is at 6-11 and the bold "EUR" at 12-15. Both amounts have five characters, so the
    // runs can be expected to stay at the same positions.
    InterfacePtr<ITextModel> story(MakeStory(WideString("Price 10.00 EUR"), {{12, 3}}));
    ASSERT_TRUE(story);
    const std::string before = Dump();
    // Taken after the story is built, so that the building does not count and the merge must add
    // exactly one step.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    InterfacePtr<ITBField> field(NewField(ITBFieldDefinition::kNumeric));

    ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, 15, field, PMString("Price 12.50 EUR"), kFalse));
    EXPECT_EQ(story->GetText(0, 15).GetUTF8String(), "Price 12.50 EUR");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    const std::string after = Dump();
    EXPECT_NE(after.find("Bold"), std::string::npos) << after;
    // "EUR" still bold, alone: the run boundaries are where they were.
    EXPECT_EQ(after, [&] {
        // The expected dump is the old one with the amount exchanged, so a moved run boundary or a
        // lost attribute anywhere else in the story makes the test fail.
        std::string expected = before;
        const size_t at = expected.find("10.00");
        if (at != std::string::npos) expected.replace(at, 5, "12.50");
        return expected;
    }()) << after;

    // One undo has to bring back both text and formatting, however many changes the merge was made
    // of.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);

    // Here false means no change rather than an error, and the step count must stay where the undo
    // left it.
    EXPECT_FALSE(TBTextUtils::FieldSensitiveMerge(story, 0, 15, field, PMString("Price 10.00 EUR"), kFalse))
        << "equal text: nothing to do";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
}

TEST_F(TBTextUtilsEditTest, NumericFieldDigitsNeverMatchOthersDo)
{
    // Each character of "12.50" has its own point size (10 to 14): a kept character keeps it.
    const struct {
        ITBFieldDefinition::eFieldType fType;
        const char* fNew;
        const char* fRuns;
    } cases[] = {
        {ITBFieldDefinition::kNumeric, "13.75",
         "  run 0 2: 0x1B03 10 pt\n  run 2 1: 0x1B03 12 pt\n  run 3 2: 0x1B03 13 pt\n"},
        {ITBFieldDefinition::kAlpha, "13.75",
         "  run 0 1: 0x1B03 10 pt\n  run 1 1: 0x1B03 11 pt\n  run 2 2: 0x1B03 12 pt\n  run 4 1: 0x1B03 13 pt\n"},
    };
    for (const auto& c : cases) {
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 400, 200), WideString("12.50"));
        for (int32 i = 0; i < 5; ++i) builder.Run(i, 1, {TestAttributes::PointSize(10 + i)});
        // Assigned directly because this story is not made by MakeStory, and Dump reads fStory.
        fDocument = builder.Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        InterfacePtr<ITBField> field(NewField(c.fType));
        ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, 5, field, PMString(c.fNew), kFalse));
        EXPECT_EQ(story->GetText(0, 5).GetUTF8String(), c.fNew);
        const std::string dump = Dump();
        EXPECT_NE(dump.find(c.fRuns), std::string::npos) << dump;
    }
}

// Texts that begin alike, repeated characters making more than one shortest edit possible:
// the characters kept are those the difference routine keeps, each with its own point size.
TEST_F(TBTextUtilsEditTest, MergeKeepsTheSameCharactersWhateverTheTextsBeginWith)
{
    const struct {
        const char* fOld;
        const char* fNew;
        const char* fRuns;
    } cases[] = {
        {"aab", "ab",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 12 pt;2 1: none;"},
        {"aaaa", "aa",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 11 pt;2 1: none;"},
        {"xyxy", "xy",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 11 pt;2 1: none;"},
        {"abab", "abXab",
         "0 1: 0x1B03 10 pt;1 2: 0x1B03 11 pt;3 1: 0x1B03 12 pt;4 1: 0x1B03 13 pt;5 1: none;"},
        {"ab", "abab",
         "0 1: 0x1B03 10 pt;1 3: 0x1B03 11 pt;4 1: none;"},
        {"abcabc", "abcbc",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 11 pt;2 1: 0x1B03 12 pt;3 1: 0x1B03 14 pt;4 1: 0x1B03 15 pt;5 1: none;"},
        {"Pr 1001", "Pr 9001",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 11 pt;2 1: 0x1B03 12 pt;3 1: 0x1B03 13 pt;4 1: 0x1B03 14 pt;"
         "5 1: 0x1B03 15 pt;6 1: 0x1B03 16 pt;7 1: none;"},
        {"abba", "abab",
         "0 1: 0x1B03 10 pt;1 1: 0x1B03 11 pt;2 2: 0x1B03 13 pt;4 1: none;"},
    };
    for (const auto& c : cases) {
        const std::string old = c.fOld;
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 400, 200), WideString(c.fOld));
        for (int32 i = 0; i < static_cast<int32>(old.size()); ++i) builder.Run(i, 1, {TestAttributes::PointSize(10 + i)});
        fDocument = builder.Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, static_cast<int32>(old.size()), nullptr,
                                                     PMString(c.fNew), kFalse));
        // TotalLength counts the closing paragraph mark, which is left out here.
        EXPECT_EQ(story->GetText(0, story->TotalLength() - 1).GetUTF8String(), c.fNew);
        std::string runs;
        const std::string dump = Dump();
        // Collects the rest of each line that follows "  run ", six characters long, so that the
        // complete list of runs is compared and an extra run cannot go unnoticed.
        for (size_t at = dump.find("  run "); at != std::string::npos; at = dump.find("  run ", at + 1))
            runs += dump.substr(at + 6, dump.find('\n', at) - at - 6) + ";";
        EXPECT_EQ(runs, c.fRuns) << c.fOld << " to " << c.fNew;
    }
}

TEST_F(TBTextUtilsEditTest, MergeAtTheRightCharactersBesideAPageNumberAndBeforeTheFirst)
{
    // The page number is a single character, U+0018, so the text is 7 characters long, and 8 after
    // the first merge. A miscount there would put the change one place off.
    const std::u16string text = u"p\u0018 of 9";
    InterfacePtr<ITextModel> story(MakeStory(WideString(std::u16string_view(text))));
    ASSERT_TRUE(story);
    ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, 7, nullptr, PMString(u"p\u0018 of 12"), kFalse));
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())), "p<0018> of 12<000D>");

    // Inserting before the first character is a case of its own, as nothing stands to its left.
    ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, 8, nullptr, PMString(u"Xp\u0018 of 12"), kFalse));
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())), "Xp<0018> of 12<000D>");
}

TEST_F(TBTextUtilsEditTest, PreservedWhiteSpaceStaysOnlyWhenTheOptionsAreHonoured)
{
    for (bool16 honour : {kTrue, kFalse}) {
        // Built anew for each pass, because the pass that ignores the options removes the tab.
        InterfacePtr<ITextModel> story(MakeStory(WideString("a\tb")));
        InterfacePtr<ITBField> field(NewField(ITBFieldDefinition::kAlpha));
        ITBTextOptions* options = field->GetFieldDefinition()->GetTextOptionsPtr();
        options->SetUpdatesPreserveWhitespace(kTrue);
        options->SetUpdateWhiteSpaceMetaList(PMString("^t"));
        // The merge answers true in both passes, even where the preserved tab leaves the story
        // reading as before.
        ASSERT_TRUE(TBTextUtils::FieldSensitiveMerge(story, 0, 3, field, PMString("ab"), honour));
        EXPECT_EQ(story->GetText(0, story->TotalLength() - 1).GetUTF8String(), honour ? "a\tb" : "ab");
    }
}

TEST_F(TBTextUtilsEditTest, BetterReplaceKeepsTableAttributeCharactersAndIsAllOrNothing)
{
    const std::u16string text = u"ab\uFEFFcd";
    InterfacePtr<ITextModel> story(MakeStory(WideString(std::u16string_view(text)), {}, {2}));
    ASSERT_TRUE(story);
    // Both are passed in as the range to replace and come back as the range of the new text.
    int32 start = 0;
    int32 length = 5;
    ASSERT_TRUE(TBTextUtils::BetterReplaceText(story, boost::shared_ptr<WideString>(new WideString("XYZ")), start, length));
    // The character at 2 carries the table attribute and survives, while the text on both sides of
    // it goes. The new text follows it, so the range comes back as 1 and 3.
    EXPECT_TRUE(story->GetText(0, story->TotalLength()).Units() == u"\uFEFFXYZ\r");
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 3);

    // An empty range is a place to insert at.
    start = 2;
    length = 0;
    ASSERT_TRUE(
        TBTextUtils::BetterReplaceText(story, boost::shared_ptr<WideString>(new WideString("-")), start, length));
    EXPECT_TRUE(story->GetText(0, story->TotalLength()).Units() == u"\uFEFFX-YZ\r");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 1);

    // A range reaching past the story's end fails at its last piece: nothing changes.
    const std::string before = Dump();
    start = 0;
    // The story now has 6 characters with its closing mark, so the range reaches to 9.
    length = story->TotalLength() + 3;
    EXPECT_FALSE(TBTextUtils::BetterReplaceText(story, boost::shared_ptr<WideString>(new WideString("Q")), start, length));
    // After a failure the caller's range is left as it was, so it still fits the unchanged story.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBTextUtilsEditTest, InsertDeleteReplaceReportEveryFailureAndLeaveNoErrorBehind)
{
    InterfacePtr<ITextModel> story(MakeStory(WideString("abc")));
    ASSERT_TRUE(story);
    // Deleting nothing counts as a success.
    EXPECT_TRUE(TBTextUtils::DeleteText(story, 1, 0));
    // The text goes from "abc" to "axybc", and the next deletion leaves "xybc".
    EXPECT_TRUE(TBTextUtils::InsertText(story, PMString("xy"), 1));
    EXPECT_TRUE(TBTextUtils::DeleteText(story, 0, 1));
    const std::u16string whole = u"NEW";
    // The range takes in the closing paragraph mark, which cannot be replaced and is left in
    // place.
    EXPECT_TRUE(TBTextUtils::ReplaceText(story, whole.data(), 3, 0, story->TotalLength()));
    EXPECT_TRUE(story->GetText(0, story->TotalLength()).Units() == u"NEW\r") << "the final mark stays";

    // The story is 4 characters long with its mark, so each of these three calls reaches or starts
    // past the end.
    EXPECT_FALSE(TBTextUtils::DeleteText(story, 2, 10));
    EXPECT_FALSE(TBTextUtils::InsertText(story, PMString("z"), 99));
    EXPECT_FALSE(TBTextUtils::ReplaceText(story, boost::shared_ptr<WideString>(new WideString("z")), 50, 1));
    // A failed call has to clear the global error as well as answer false, or the error would
    // still be set for whatever runs next.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_TRUE(story->GetText(0, story->TotalLength()).Units() == u"NEW\r");
}

}  // namespace
