// Lua blocks in a story's text, which comes with the data: the code loads text chunks only
// and is stopped at its limits of instructions and memory. A block that fails leaves the
// story as it was, and its error names the line it reached.

#include "ModelHostTest.h"

#include "TBLUACommandProcessor.h"
#include "TBLUATextProcessor.h"

#include "layout/DocumentManager.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <string>

namespace {

struct Case {
    const char* fText;
    // The story afterwards, or "error: " and the message when the blocks failed.
    const char* fExpected;
};

class LuaTextProcessorTest : public ModelHostTest {
protected:
    void TearDown() override
    {
        fStory = InterfacePtr<ITextModel>();
        ModelHostTest::TearDown();
    }

    std::string Process(const std::string& text)
    {
        DocumentBuilder builder;
        EXPECT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        if (!fStory) return "no story";
        TBLUATextProcessor processor(nullptr, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) {
            EXPECT_EQ(StoryText(), text) << "a failing block leaves the story as it was";
            EXPECT_EQ(delta, 0);
            // The message, without the excerpt of the code after it.
            const std::string message = error.GetUTF8String();
            return "error: " + message.substr(0, message.find("\n\n"));
        }
        return StoryText();
    }

    void Check(const Case& c)
    {
        SCOPED_TRACE(c.fText);
        EXPECT_EQ(Process(c.fText), c.fExpected);
    }

    int32 TextLength() const { return fStory->TotalLength() - 1; }
    std::string StoryText() const { return PMString(fStory->GetText(0, TextLength())).GetUTF8String(); }

    InterfacePtr<ITextModel> fStory;
};

// `return 1` compiled, with its LOADK pointed far past the constants: the undumper takes it,
// and running it reads memory that is not the function's.
constexpr const char* kForgedChunk =
    R"(\27LuaS\0\25\147\13\10\26\10\4\8\4\8\8xV\0\0\0\0\0\0\0\0\0\0\0\40w\64\1\0\0\0\0\0\0\0\0\0\0\1\2\3\0\0\0)"
    R"(\1\0\0\0\1\192\255\255\38\0\128\0\1\0\0\0\19\1\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0)";

TEST_F(LuaTextProcessorTest, TheCodeLoadsTextChunksOnly)
{
    const std::string forged =
        std::string("[[ local f, e = load(\"") + kForgedChunk + "\") if f then return f() end return e ]]";
    const std::string forgedAsBinary = std::string("[[ local f, e = load(\"") + kForgedChunk +
                                       "\", 'forged', 'b') if f then return f() end return e ]]";
    const Case cases[] = {
        {forged.c_str(), "attempt to load a binary chunk (mode is 't')"},
        {forgedAsBinary.c_str(), "attempt to load a binary chunk (mode is '')"},
        {"[[ local f = string.dump(function() return 1 end) return load(f)() ]]",
         "error: 1: attempt to call a nil value (field 'dump')"},
        {"[[ return tostring(debug) ]]", "nil"},
        // The block itself, when it starts as a binary chunk does.
        {"[[\x1bLuaS]]", "error: attempt to load a binary chunk (mode is 't')"},
        // Text goes on loading, with or without an environment.
        {"[[ return load('return 6 * 7')() ]] [[ return load('return x', 'c', 't', {x = 5})() ]]", "42 5"},
        {"[[ local f, e = load('return 1', 'c', 'b') return e ]]", "attempt to load a text chunk (mode is '')"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, RunawayCodeIsStoppedAtTheLineItReached)
{
    const Case cases[] = {
        {"A [[ while true do end ]] B", "error: 1: the code was stopped after 20000000 instructions"},
        {"[[\rlocal n = 0\rwhile true do n = n + 1 end ]]",
         "error: 3: the code was stopped after 20000000 instructions"},
        // Catching the error does not let the code run on.
        {"[[ while true do pcall(function() while true do end end) end ]]",
         "error: 1: the code was stopped after 20000000 instructions"},
        {"[[ local co = coroutine.create(function() while true do end end)\r"
         "while true do coroutine.resume(co) end ]]",
         "error: 2: the code was stopped after 20000000 instructions"},
        // Finalizers run where no hook reaches: the code makes none, nor replaces those of
        // the script objects.
        {"[[ setmetatable({}, {__gc = function() while true do end end}) return 'kept' ]]",
         "error: 1: bad argument #2 to 'setmetatable' (a finalizer (__gc) is not available here)"},
        {"[[ RECORDSET.__gc = function() while true do end end ]]", "error: 1: Tabrova RECORDSET cannot be changed"},
        {"[[ RECORDSET.new().__index.__gc = function() while true do end end ]]",
         "error: 1: Tabrova RECORDSET cannot be changed"},
        {"[[ getmetatable(RECORDSET.new()).__gc = function() while true do end end ]]",
         "error: 1: attempt to index a boolean value"},
        {"[[ local t = setmetatable({}, {__index = function() return 3 end}) return t.x + RECORDSET.new():size() ]]",
         "3"},
        {"Sum [[ local s = 0 for i = 1, 100000 do s = s + i end return s ]].", "Sum 5000050000."},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, TheCodeGetsNoMoreMemoryThanItsCap)
{
    const Case cases[] = {
        {"[[ return #('x'):rep(200 * 1024 * 1024) ]]", "error: 1: not enough memory for buffer allocation"},
        // 2^21 slots of the table are 32 MB.
        {"[[ local t = {}\rfor i = 1, 3000000 do t[i] = i end\rreturn #t ]]",
         "error: 2: not enough memory (the code may use 32 MB)"},
        // A refusal the code catches is its own business.
        {"[[ local ok = pcall(string.rep, 'x', 200 * 1024 * 1024) return tostring(ok) .. #('x'):rep(1024 * 1024) ]]",
         "false1048576"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, OtherRunsKeepBinaryChunksAndTheirMemory)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    ASSERT_EQ(processor.RunCommand(PMString("local f = string.dump(function() return 7 end) "
                                            "return load(f)() .. #('x'):rep(40 * 1024 * 1024)",
                                            PMString::kDontTranslateDuringCall),
                                   variables, &result),
              1)
        << result.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "741943040");
}

// A block's DOCUMENT.getactive() is the document of the text being processed, not the one in
// front.
TEST_F(LuaTextProcessorTest, TheActiveDocumentOfABlockIsTheOneOfItsText)
{
    DocumentBuilder other;
    const UIDRef front = other.Name(PMString("Front")).Pages(1).Build();
    ASSERT_NE(front, UIDRef::gNull);
    DocumentBuilder builder;
    const UIDRef own = builder.Name(PMString("Own")).TextFrame(0, PMRect(36, 36, 576, 756),
                                                                   "[[ return DOCUMENT.getactive():getdocname() ]]")
                           .Build();
    ASSERT_NE(own, UIDRef::gNull);
    DocumentManager::Get().SetFrontDocument(front);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    TBLUATextProcessor processor(nullptr, fStory.get(), 0, TextLength(), 0);
    int32 delta = 0;
    PMString error;
    ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
    EXPECT_EQ(StoryText(), "Own");
}

}  // namespace
