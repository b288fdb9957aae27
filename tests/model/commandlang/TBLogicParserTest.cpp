// The logic parser on stories: blocks kept or deleted for a record, its errors (each leaving
// the story as it was), undo with the caller's step, and the Lua step.

#include "LogicParserFixture.h"

#include "TBProductWrapper.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"

namespace {

// A record of a relational data source: fields it lacks compare as empty texts, and numbers
// may meet texts.
class RelationalRecordWrapper : public TBProductWrapper {
public:
    using TBProductWrapper::TBProductWrapper;
    // Only the reported type differs from the base class, so whatever the relational test sees
    // differently comes from GetType alone.
    int32 GetType() const override { return kRelationalRecordWrapper; }
};

class LogicParserTest : public LogicParserFixture {
protected:
    // Parses the story made of `text` for record `index`: the story after it, or
    // "error N" with the story as it is after the failure.
    std::string ParseFor(int32 index, const std::string& text, ITBProductGroupWrapper* wrapper = nullptr)
    {
        // The story has to be filled first, because the parser's range is taken from TextLength()
        // when it is constructed.
        MakeStory(text);
        // Held in a local declared before the parser, so that the wrapper outlives it. It is made
        // even when the caller passes a wrapper, which then takes precedence over the index.
        TBRefCountedPtr<ITBProductGroupWrapper> own = Wrapper(index);
        TBLogicParser parser(wrapper ? wrapper : own.get(), fStory.get(), 0, TextLength(), nullptr);
        const int32 error = parser.Parse();
        // The story's text goes into the result, so that one string comparison catches both a
        // wrong code and a story left half edited.
        if (error != 0) return "error " + std::to_string(error) + ": " + StoryText();
        EXPECT_EQ(parser.GetLength(), TextLength());
        return StoryText();
    }
};

TEST_F(LogicParserTest, BlocksKeepTheBranchThatApplies)
{
    // Prices compare as numbers: 49.90 satisfies >= 49.9 but not <= 49.899. Equality ignores case,
    // so 'abc' matches ABC, while CONTAINS respects it and finds no 'b' there. Nothing contains
    // the empty text. Where a tag ends its line, the tag's whole line goes with its return: for
    // ABC "Intro", "Kept" and "Outro" remain as three lines without a blank one between them.
    const struct {
        int32 fRecord;
        const char* fText;
        const char* fExpected;
    } cases[] = {
        // Record 0: Name ABC, Price 12. Record 1: Name Oak Desk, Price 49.90.
        {0, "Price: @@if {Price} > 30@@dear@@else@@cheap@@endif@@ today", "Price: cheap today"},
        {1, "Price: @@if {Price} > 30@@dear@@else@@cheap@@endif@@ today", "Price: dear today"},
        {1, "@@if {Price} >= 49.9@@yes@@endif@@", "yes"},
        {1, "@@if {Price} <= 49.899@@yes@@endif@@", ""},
        {0, "Intro\r@@if {Name} = 'abc'\rKept\r@@else these words vanish\rDropped\r@@endif\rOutro",
         "Intro\rKept\rOutro"},
        {1, "Intro\r@@if {Name} = 'abc'\rKept\r@@else these words vanish\rDropped\r@@endif\rOutro",
         "Intro\rDropped\rOutro"},
        {0, "@@if {Name} CONTAINS 'b'@@found@@else@@not found@@endif@@", "not found"},
        {0, "@@if {Name} DOESNOTCONTAIN 'b'@@a@@endif@@", "a"},
        {0, "@@if {Name} contains ''@@a@@endif@@", ""},
        {0, "@@if {Name} DOESNOTCONTAIN ''@@a@@endif@@", "a"},
        {0, "@@if {Name} <> \u201Cabd\u201D@@typographic quotes@@endif@@", "typographic quotes"},
        {0, "@@IF {Name} = 'ABC'@@A@@ELSE@@B@@ENDIF@@", "A"},
        // Nested: the inner block of a taken branch is evaluated, the one of a false branch is
        // never looked at, so its field error does not surface.
        {0, "@@if {Price} < 20@@<@@if {Name} = 'x'@@x@@else@@y@@endif@@>@@endif@@", "<y>"},
        {0, "@@if {Price} > 100@@@@if {Loose} = 'x'@@x@@endif@@@@else@@ok@@endif@@", "ok"},
        {0, "@@if {Price} > 100@@@@if {Loose} = 'x'@@a@@else@@b@@else@@c@@endif@@@@endif@@done", "done"},
        {0, "A single @ and an e-mail a@b.example stay", "A single @ and an e-mail a@b.example stay"},
        {0, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFor(c.fRecord, c.fText), c.fExpected) << c.fText;
}

TEST_F(LogicParserTest, ErrorsLeaveTheStoryAsItWas)
{
    // The rows for 11 and 12 that start with a complete block matter most: 12 > 1 holds, so that
    // block is valid by itself, and the stray tag behind it must still leave the whole text
    // untouched. An inner block of a false branch is not evaluated, yet its tags are counted:
    // three @@else give 10 here, while two pass in the test above.
    const struct {
        const char* fText;
        int32 fError;
    } cases[] = {
        {"@@if 12 = 12@@x@@endif@@", 1},
        {"@@if {Price}@@x@@endif@@", 1},
        {"@@if {Price > 3@@x@@endif@@", 2},
        {"@@if {Name} = 'abc@@x@@endif@@", 3},
        {"@@if {Name} LIKE 'abc'@@x@@endif@@", 4},
        {"@@if {Price} > abc@@x@@endif@@", 5},
        {"@@if {Price} = '12'@@x@@endif@@", 6},
        {"@@if {Name} = 12@@x@@endif@@", 6},
        {"@@if {Price} > 1@@x", 9},
        {"@@if {Price} > 1@@x@@end if@@", 9},
        {"@@if {Price} > 1@@a@@else@@b@@else@@c@@endif@@", 10},
        {"@@if {Price} > 100@@@@if {Name} = 'x'@@a@@else@@b@@else@@c@@else@@d@@endif@@@@endif@@", 10},
        {"@@if {Price} > 1@@kept@@endif@@ then @@else@@", 11},
        {"@@if {Price} > 1@@kept@@endif@@ then @@endif@@", 12},
        // A single "@" abandons its line: the block is no block, and its end stands alone.
        {"@@if {Name} = 'a@b'\rx\r@@endif", 12},
        {"@@if {Nowhere} = 'x'@@x@@endif@@", 13},
        {"@@if {Loose} = 'x'@@x@@endif@@", 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFor(0, c.fText), "error " + std::to_string(c.fError) + ": " + c.fText) << c.fText;
}

TEST_F(LogicParserTest, MessagesNameWhatFailed)
{
    // A missing @@endif is reported with the opening tag it belongs to, quoted after a blank line
    // without its closing @@.
    const struct {
        const char* fText;
        const char* fMessage;
    } cases[] = {
        {"@@if {Nowhere} = 'x'@@x@@endif@@", "\"Nowhere\" is neither a field nor a special field name."},
        {"@@if {Loose} = 'x'@@x@@endif@@", "The field \"Loose\" was not found."},
        {"@@if {Price} > 1@@x", "an @@if has no @@endif.\n\n@@if {Price} > 1"},
    };
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper = Wrapper(0);
    for (const auto& c : cases) {
        MakeStory(c.fText);
        // The message is kept by the parser, so each row gets a parser of its own, while the
        // wrapper can serve them all.
        TBLogicParser parser(wrapper.get(), fStory.get(), 0, TextLength(), nullptr);
        EXPECT_NE(parser.Parse(), 0);
        EXPECT_EQ(parser.GetUserError().GetUTF8String(),
                  std::string("The conditional text could not be evaluated: ") + c.fMessage);
    }
}

TEST_F(LogicParserTest, ARelationalRecordComparesAcrossKindsAndTakesMissingNamesAsEmpty)
{
    TBRefCountedPtr<ITBProductGroupWrapper> relational(new RelationalRecordWrapper(fProject.get(), Record(0), kFalse),
                                                       kTrue);
    // With the plain wrapper of the same record this condition is error 6, a number against a
    // text.
    EXPECT_EQ(ParseFor(0, "@@if {Price} = '12'@@same@@endif@@", relational.get()), "same");
    // The plain wrapper gives error 13 for this name.
    EXPECT_EQ(ParseFor(0, "@@if {Nowhere} = ''@@empty@@endif@@", relational.get()), "empty");
}

TEST_F(LogicParserTest, AParseUndoesWithItsCallersStep)
{
    const std::string text = "Price: @@if {Price} > 30@@dear@@else@@cheap@@endif@@ today";
    MakeStory(text);
    IDataBase* db = fStory->GetUIDRef().GetDataBase();
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper = Wrapper(0);
    // Stands for the caller's step. It must be closed before Undo, which then takes back the parse
    // as part of it.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    TBLogicParser parser(wrapper.get(), fStory.get(), 0, TextLength(), nullptr);
    EXPECT_EQ(parser.Parse(), 0);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(StoryText(), "Price: cheap today");
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(StoryText(), text);
    // Nothing is left to undo after one step, so the parse added none of its own and the text put
    // in by MakeStory is not in the history either.
    EXPECT_FALSE(CmdUtils::CanUndo(db)) << "one step";
}

TEST_F(LogicParserTest, TheLuaStepRunsTheCodeOfTheRangeWithoutSystemAccess)
{
    // os can still be indexed, otherwise its block would fail instead of inserting "nil"; only its
    // execute is gone. io is missing altogether.
    MakeStory("Sum [[ TEXT.insert(1+1) ]], os [[ TEXT.insert(tostring(os.execute)) ]], io [[ TEXT.insert(tostring(io)) ]].");
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper = Wrapper(0);
    TBLogicParser parser(wrapper.get(), fStory.get(), 0, TextLength(), wrapper.get());
    // Starts as the opposite of the expected value, so that the check passes only if ParseLUA sets
    // it.
    int16 processed = kFalse;
    EXPECT_EQ(parser.ParseLUA(processed), 0) << parser.GetUserError().GetUTF8String();
    EXPECT_TRUE(processed);
    EXPECT_EQ(StoryText(), "Sum 2, os nil, io nil.");
    EXPECT_EQ(parser.GetLength(), TextLength());

    // The first block succeeds on its own and the second raises an error, which shows whether an
    // insertion already made is taken back.
    const std::string failing = "[[ TEXT.insert(1) ]] and [[ error('broken') ]]";
    MakeStory(failing);
    TBLogicParser broken(wrapper.get(), fStory.get(), 0, TextLength(), wrapper.get());
    // ParseLUA has its own meaning for 13: here it is a failing script, not the unknown name that
    // Parse reports with that number.
    EXPECT_EQ(broken.ParseLUA(processed), 13);
    EXPECT_NE(broken.GetUserError().GetUTF8String().find("broken"), std::string::npos);
    EXPECT_EQ(StoryText(), failing) << "the first block is taken back with the failing one";

    MakeStory("no code here");
    TBLogicParser plain(wrapper.get(), fStory.get(), 0, TextLength(), wrapper.get());
    // Text without code is a success, and only the flag tells it from a run that did something.
    EXPECT_EQ(plain.ParseLUA(processed), 0);
    EXPECT_FALSE(processed);
}

}  // namespace
