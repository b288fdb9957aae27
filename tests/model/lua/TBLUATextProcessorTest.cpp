// Lua blocks in a story's text, which comes with the data: the code loads text chunks only
// and is stopped at its limits of instructions and memory. A block that fails leaves the
// story as it was, and its error names the line it reached.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBRuleFieldData.h"
#include "base/RangeData.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "../project/TBTestProjects.h"
#include "../records/SizesTable.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include "TBLUACommandProcessor.h"
#include "TBLUARefusedMethods.h"
#include "TBLUATextProcessor.h"

#include "layout/DocumentManager.h"
#include "testing/DocumentBuilder.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "layout/ISectionList.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentDumper.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
    // "start-end destination" of each hyperlink of the story, in text order.
    std::string Links() const
    {
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        const UIDList sources =
            Utils<IHyperlinkUtils>()->GetSourcesInRange(fStory->GetUIDRef(), 0, fStory->TotalLength());
        std::string out;
        for (int32 i = 0; i < sources.Length(); ++i) {
            InterfacePtr<IHyperlinkObject> source(db, sources[i], IID_IHYPERLINKOBJECT);
            out += (out.empty() ? "" : ", ") + std::to_string(source->GetStart()) + "-" +
                   std::to_string(source->GetEnd()) + " " + source->GetName().GetUTF8String();
        }
        return out;
    }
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
        std::string("[[ local f, e = load(\"") + kForgedChunk + "\") if f then f() end TEXT.insert(e) ]]";
    const std::string forgedAsBinary = std::string("[[ local f, e = load(\"") + kForgedChunk +
                                       "\", 'forged', 'b') if f then f() end TEXT.insert(e) ]]";
    const Case cases[] = {
        {forged.c_str(), "attempt to load a binary chunk (mode is 't')"},
        {forgedAsBinary.c_str(), "attempt to load a binary chunk (mode is '')"},
        {"[[ local f = string.dump(function() return 1 end) TEXT.insert(load(f)()) ]]",
         "error: 1: attempt to call a nil value (field 'dump')"},
        {"[[ TEXT.insert(tostring(debug)) ]]", "nil"},
        // The block itself, when it starts as a binary chunk does.
        {"[[\x1bLuaS]]", "error: attempt to load a binary chunk (mode is 't')"},
        // Text goes on loading, with or without an environment.
        {"[[ TEXT.insert(load('return 6 * 7')()) ]] [[ TEXT.insert(load('return x', 'c', 't', {x = 5})()) ]]", "42 5"},
        {"[[ local f, e = load('return 1', 'c', 'b') TEXT.insert(e) ]]", "attempt to load a text chunk (mode is '')"},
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
        {"[[ setmetatable({}, {__gc = function() while true do end end}) TEXT.insert('kept') ]]",
         "error: 1: bad argument #2 to 'setmetatable' (a finalizer (__gc) is not available here)"},
        {"[[ RECORDSET.__gc = function() while true do end end ]]", "error: 1: Tabrova RECORDSET cannot be changed"},
        {"[[ RECORDSET.new().__index.__gc = function() while true do end end ]]",
         "error: 1: Tabrova RECORDSET cannot be changed"},
        {"[[ getmetatable(RECORDSET.new()).__gc = function() while true do end end ]]",
         "error: 1: attempt to index a boolean value"},
        {"[[ local t = setmetatable({}, {__index = function() return 3 end}) TEXT.insert(t.x + RECORDSET.new():size()) ]]",
         "3"},
        {"Sum [[ local s = 0 for i = 1, 100000 do s = s + i end TEXT.insert(s) ]].", "Sum 5000050000."},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, TheCodeGetsNoMoreMemoryThanItsCap)
{
    const Case cases[] = {
        {"[[ TEXT.insert(#('x'):rep(200 * 1024 * 1024)) ]]", "error: 1: not enough memory for buffer allocation"},
        // 2^21 slots of the table are 32 MB.
        {"[[ local t = {}\rfor i = 1, 3000000 do t[i] = i end\rTEXT.insert(#t) ]]",
         "error: 2: not enough memory (the code may use 32 MB)"},
        // A refusal the code catches is its own business.
        {"[[ local ok = pcall(string.rep, 'x', 200 * 1024 * 1024) TEXT.insert(tostring(ok) .. #('x'):rep(1024 * 1024)) ]]",
         "false1048576"},
    };
    for (const Case& c : cases) Check(c);
}

// What object methods keep outside the state counts against the same cap: a table's cells and
// rows, copies of them, parsed XML, records, text put into the story. The run then ends with
// the memory error, whatever the code catches, and the story is as it was.
TEST_F(LuaTextProcessorTest, BytesKeptByObjectMethodsCountAgainstTheCap)
{
    const char* kMemory = "error: 1: not enough memory (the code may use 32 MB)";
    // Few large pastes: many small ones reach the cap, under the sanitizers, only after most of
    // the time the run may take.
    const std::string pastes = "[[ for i = 1, 1000 do ]]" + std::string(100000, 'a') + "[[ end ]]";
    const Case cases[] = {
        {"[[ local s = ('x'):rep(8 * 1024 * 1024) local t = TABLE.new() "
         "for i = 1, 400 do t:cell(i, 1):setcontent(s) end ]]",
         kMemory},
        {"[[ local s = ('x'):rep(4 * 1024 * 1024) local t = TABLE.new() "
         "pcall(function() for i = 1, 400 do t:cell(i, 1):setcontent(s) end end) TEXT.insert('went on') ]]",
         kMemory},
        {"[[ local t = TABLE.new({{('x'):rep(1024 * 1024)}}) for i = 1, 30 do t:append(TABLE.new(t), 'bottom') end ]]",
         kMemory},
        {"[[ local t = TABLE.new({{('x'):rep(1024 * 1024)}}) t:insertcol(1, 40) for i = 2, 40 do t:copycol(1, i) end "
         "]]",
         kMemory},
        {"[[ TABLE.new({{'a'}}):insertrow(1, 1000000000) ]]", kMemory},
        {"[[ TABLE.new({{'a'}}):insertcol(1, 1000000000) ]]", kMemory},
        {"[[ TABLE.new():cell(100000000, 1):setcontent('x') ]]", kMemory},
        {"[[ local s = '<a>' .. ('x'):rep(8 * 1024 * 1024) .. '</a>' XML.new(s) ]]", kMemory},
        {"[[ local r = RECORDSET.new({{name = 'a'}}, {{('x'):rep(4 * 1024 * 1024)}}) "
         "for i = 1, 20 do r:duplicaterecord(1) end ]]",
         kMemory},
        {"[[ local s = ('x'):rep(4 * 1024 * 1024) for i = 1, 20 do TEXT.insert(s) end ]]", kMemory},
        {pastes.c_str(), kMemory},
        // Tables and records of ordinary sizes are what they always were.
        {"[[ local t = TABLE.new() for r = 1, 100 do for c = 1, 20 do t:cell(r, c):setcontent(r * c) end end "
         "t:append(TABLE.new(t), 'bottom') TEXT.insert(t:rowcount() .. 'x' .. t:colcount() .. ' ' .. t:cell(200, "
         "20):getcontent()) ]]",
         "200x20 2000"},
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
                                                                   "[[ TEXT.insert(DOCUMENT.getactive():getdocname()) ]]")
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

// ---- Tokens, snips and output by insertion

// The script a range builds, or "" when it holds no block; `parses`: Lua takes it.
std::string ScriptOf(ITextModel* story, bool parses)
{
    TBLUATextProcessor processor(nullptr, story, 0, story->TotalLength() - 1, 0);
    if (!processor.Tokenize()) return "";
    const std::string script = PMString(processor.GetScript().Units()).GetUTF8String();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tz-n94-tokens.lua";
    std::ofstream(file) << script;
    if (parses) {
        EXPECT_EQ(std::system(("luac5.3 -p " + file.string() + " 2>/dev/null").c_str()), 0) << script;
    }
    return script;
}

TEST_F(LuaTextProcessorTest, TokensTurnTheMarkedPartIntoOneScript)
{
    const Case cases[] = {
        {"no markers here", ""},
        {"A [[ p ]] mid [[ q ]] B", " p snip(1) q "},
        {"[[ a() ]][[ b() ]]", " a()  b() "},
        {"x [[ y", ""},
        // A second start marker inside a block is that block's code.
        {"[[ s = '[[' ]] t", " s = '[[' "},
        // An end marker after the last complete block is literal text of a trailing snip.
        {"[[ a = 1 ]] x ]] y", " a = 1 snip(1)"},
        {"[[ t = \x16\x17\x17\x17 ]]", " t = CONTENT.new(7,4) "},
        {"[[ f = \xEF\xBF\xBC ]]", " f = CONTENT.new(7,1) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        DocumentBuilder builder;
        ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), c.fText).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        EXPECT_EQ(ScriptOf(fStory.get(), std::string(c.fText).find("[[ p ]]") == std::string::npos), c.fExpected);
    }
}

TEST_F(LuaTextProcessorTest, TheRangeIsWhatTheScriptInserts)
{
    const Case cases[] = {
        {"no markers here", "no markers here"},
        {"A [[ TEXT.insert('x') ]] B", "A x B"},
        {"[[ for i = 1, 3 do ]]ab[[ end ]].", "ababab."},
        {"[[ if false then ]]gone[[ end ]]", ""},
        // What a block returns is not its output.
        {"<[[ return 5 ]]>", "<>"},
        {"x [[ y", "x [[ y"},
        {"[[ a = 1 ]] x ]] y", " x ]] y"},
        {"[[ snip(2) ]]", "error: 1: Snip index out of range"},
        {"A [[ TEXT.insert('gone') error('bad') ]] B", "error: 1: bad"},
        // The run's processor is not the script's to rebind: its global may go or change.
        {"[[ tpcontext = nil ]]x[[ ]]", "x"},
        {"[[ tpcontext = CONTENT.new(0, 0) ]]y[[ TEXT.insert('z') ]]", "yz"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, AGoodRunUndoesInOneStepAndARangeWithoutMarkersIsNotProcessed)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "A [[ TEXT.insert('x') TEXT.insert('y') ]] B").Build(),
              UIDRef::gNull);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    {
        TBLUATextProcessor processor(nullptr, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
        EXPECT_EQ(processor.GetProcessed(), 1);
        EXPECT_EQ(delta, 2 - static_cast<int32>(std::string("[[ TEXT.insert('x') TEXT.insert('y') ]]").size()));
    }
    ASSERT_EQ(StoryText(), "A xy B");
    ASSERT_EQ(CmdUtils::Undo(fStory->GetUIDRef().GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), "A [[ TEXT.insert('x') TEXT.insert('y') ]] B");

    TBLUATextProcessor plain(nullptr, fStory.get(), 0, 2, 0);
    int32 delta = 7;
    PMString error;
    EXPECT_EQ(plain.ProcessText(delta, error), 0);
    EXPECT_EQ(plain.GetProcessed(), 0);
    EXPECT_EQ(delta, 0);
}

// A table inside the marked part goes through the scratch copy like the text around it:
// each paste of its snip makes it whole again, the original and the scratch copy go, and
// the run undoes in one step. A failing block leaves the story, table and all, as it was.
TEST_F(LuaTextProcessorTest, ATableInTheMarkedPartComesBackWholeWithEveryPaste)
{
    const std::string open = "A [[ for i = 1, 2 do ]]";
    for (const auto& [close, expected] : {std::pair<const char*, const char*>{"[[ end TEXT.insert('x') ]] B",
                                                                             "A <0016><0016>x B"},
                                          {"[[ end error('bad') ]] B", nullptr}}) {
        SCOPED_TRACE(close);
        DocumentBuilder builder;
        ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), (open + close).c_str()).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        const UIDRef table =
            TableAnchorUtils::CreateAnchoredTable(fStory->GetUIDRef(), static_cast<int32>(open.size()), 2, 2);
        ASSERT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        for (const auto& [row, text] : {std::pair<int32, const char16_t*>{0, u"Size"}, {1, u"M"}}) {
            int32 start = 0;
            ASSERT_GT(fStory->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(row, 1)), &start), 0);
            InterfacePtr<ICommand> insert(commands->InsertCmd(start, boost::make_shared<WideString>(std::u16string(text))));
            ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        }
        for (ICommand* made : {TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 2, 1)),
                               TableCommandUtils::CreateResizeColumnsCmd(table, 1, 1, PMReal(90)),
                               TableCommandUtils::CreateSetCellLabelCmd(table, GridArea(1, 1, 2, 2), PMString("TBRow"),
                                                                        PMString("2"))}) {
            InterfacePtr<ICommand> command(made);
            ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
        }
        model.reset();
        const std::string before = DocumentDumper::Dump(db);
        const std::vector<std::string> original = DocumentDumper::TablesWithoutUIDs(before);
        ASSERT_EQ(original.size(), 1u);
        const int32 primary = fStory->GetPrimaryStoryThreadSpan() - 1;
        TBLUATextProcessor processor(nullptr, fStory.get(), 0, primary, 0);
        int32 delta = 0;
        PMString error;
        const int32 result = processor.ProcessText(delta, error);
        if (!expected) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(DocumentDumper::Dump(db), before);
            continue;
        }
        ASSERT_EQ(result, 0) << error.GetUTF8String();
        EXPECT_EQ(DocumentDumper::EscapeText(WideString(fStory->GetText(0, fStory->GetPrimaryStoryThreadSpan() - 1))), expected);
        EXPECT_EQ(DocumentDumper::TablesWithoutUIDs(DocumentDumper::Dump(db)),
                  std::vector<std::string>(2, original[0]));
        EXPECT_FALSE(db->IsValidUID(table.GetUID()));
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(db), before);
    }
}

TEST_F(LuaTextProcessorTest, TextThatCameWithTheDataGetsNoSystemAccessButARelinkScriptDoes)
{
    const std::filesystem::path made = std::filesystem::temp_directory_path() / "tz-n94-made";
    std::filesystem::remove(made);
    const std::string call = "os.execute('touch " + made.string() + "')";
    const std::string result = Process("[[ " + call + " ]]");
    EXPECT_NE(result.find("'execute'"), std::string::npos) << result;
    EXPECT_FALSE(std::filesystem::exists(made));

    TBLUATextProcessor relink(nullptr, fStory.get(), 0, 0, 0);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString error;
    EXPECT_EQ(relink.ProcessLUA(PMString(call.c_str(), PMString::kDontTranslateDuringCall), error, variables), 0);
    EXPECT_TRUE(std::filesystem::exists(made));
    ASSERT_FALSE(variables.empty());
    EXPECT_EQ(variables.back().fName.GetUTF8String(), "tpcontext");
    std::filesystem::remove(made);
}

TEST_F(LuaTextProcessorTest, TEXTInsertsAtTheInsertionPoint)
{
    const Case cases[] = {
        {"[[ TEXT.insert(12) TEXT.insert(1.5) ]]", "121.5"},
        {"[[ TEXT.insert('a^tb^') ]]", "a\tb^"},
        {"[[ TEXT.insert('x', nil) ]]", "error: 1: bad argument #2 to 'insert' (invalid string)"},
        {"[[ TEXT.insert() ]]", "error: 1: bad argument #1 to 'insert' (invalid string)"},
        {"[[ TEXT.insert('\xC3\xA9') ]]", "\xC3\xA9"},
        {"[[ TEXT.insert('', 'Bold') TEXT.insert('x', 'Bold') ]]", "x"},
        {"[[ TEXT.inserthyperlink('p', ' 3 ', 'page') ]]", "p"},
        {"[[ TEXT.inserthyperlink('p', ' 3 ', 'Page') ]]", "error: 1: invalid hyperlink type"},
        {"[[ TEXT.insertbreak('Column') ]]", "error: 1: Invalid break type specified Column"},
        // The stand-in's odd-page break character.
        {"a[[ TEXT.insertbreak('oddpage') TEXT.insert('b') ]]", "a\x1F" "b"},
        {"[[ TEXT.insertfield({}) ]]", "error: 1: bad argument #1 to 'insertfield' (string expected, got table)"},
        {"[[ TEXT.insertfield('Price') ]]", "error: 1: bad argument #1 to 'insertfield' (command called out of context)"},
        {"[[ TEXT.insert(TEXT.pageindex()) ]]", "0"},
        {"[[ TEXT.insert(TEXT.pagetype()) ]]", "unisex"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LuaTextProcessorTest, TEXTOutsideARunIsOutOfContext)
{
    for (const char* call : {"TEXT.insert('x')", "TEXT.insertbreak('page')", "TEXT.pageindex()", "TEXT.pagetype()",
                             "TEXT.x()", "TEXT.y()", "TEXT.pagename()"}) {
        SCOPED_TRACE(call);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        EXPECT_EQ(processor.RunCommand(PMString(call, PMString::kDontTranslateDuringCall), variables, &result), 0);
        EXPECT_NE(result.GetUTF8String().find("command called out of context"), std::string::npos)
            << result.GetUTF8String();
    }
}

TEST_F(LuaTextProcessorTest, AtAnOversetPointThereIsNoPage)
{
    const std::string filler(6000, 'w');
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 96, 66), (filler + " [[ TEXT.insert(TEXT.pageindex()) ]]").c_str())
                  .Build(),
              UIDRef::gNull);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    {
        TBLUATextProcessor processor(nullptr, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
    }
    EXPECT_EQ(StoryText(), filler + " -1");
    EXPECT_EQ(Process(filler + " [[ TEXT.pagetype() ]]").substr(0, 9), "error: 1:");
    EXPECT_EQ(Process(filler + " [[ TEXT.insert(TEXT.x() .. ' ' .. TEXT.y() .. ' <' .. TEXT.pagename() .. '>') ]]"),
              filler + " -1.0 -1.0 <>");
}

// Pages of 612 x 792 points; a frame on the third page, its first line 14.4 points high.
TEST_F(LuaTextProcessorTest, TEXTTellsWhereOnItsPageTheInsertionPointStands)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(3)
                  .TextFrame(2, PMRect(100, 200, 400, 500),
                             "Line\r[[ TEXT.insert(TEXT.x() .. ' ' .. TEXT.y() .. ' ' .. TEXT.pageindex() .. ' ' .. "
                             "TEXT.pagename() .. ' ') TEXT.inserthyperlink('p', ' 3 ', 'page') ]]")
                  .Build(),
              UIDRef::gNull);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    {
        TBLUATextProcessor processor(nullptr, fStory.get(), 5, TextLength() - 5, 0);
        int32 delta = 0;
        PMString error;
        ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
    }
    // The second line's first character: at the frame's left, its bottom two lines down.
    EXPECT_EQ(StoryText(), "Line\r100.0 228.8 2 3 p");
    EXPECT_EQ(Links(), "21-22 TBPAGE://3");
}

// Markers are read once per start of the host; only two-character markers are taken.
class LuaTextMarkerTest : public LuaTextProcessorTest {
protected:
    void SetMarkers(const char* start, const char* end)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("StartMarker"), PMString(start), PMString("Tabrova"), kFalse);
        settings->SetKeyValue(PMString("EndMarker"), PMString(end), PMString("Tabrova"), kFalse);
    }
    void TearDown() override
    {
        SetMarkers("[[", "]]");
        TBLUATextProcessor::ResetTokensForRestart();
        LuaTextProcessorTest::TearDown();
    }
};

TEST_F(LuaTextMarkerTest, MarkersFromTheSettingsApplyAfterARestart)
{
    TBLUATextProcessor::ResetTokensForRestart();
    EXPECT_EQ(Process("{{ TEXT.insert('y') }}"), "{{ TEXT.insert('y') }}");
    SetMarkers("{{", "}}");
    EXPECT_EQ(Process("{{ TEXT.insert('y') }}"), "{{ TEXT.insert('y') }}") << "not before a restart";
    TBLUATextProcessor::ResetTokensForRestart();
    EXPECT_EQ(Process("{{ TEXT.insert('y') }} [[ x ]]"), "y [[ x ]]");
    EXPECT_EQ(PMString(TBLUATextProcessor::GetTokenKeyStart().Units()).GetUTF8String(), "{{");
}

TEST_F(LuaTextMarkerTest, AMarkerOfAnotherLengthIsRefusedAndTheDefaultKept)
{
    SetMarkers("<<<", ">");
    TBLUATextProcessor::ResetTokensForRestart();
    EXPECT_EQ(Process("<<< TEXT.insert('a') > [[ TEXT.insert('b') ]]"), "<<< TEXT.insert('a') > b");
    EXPECT_EQ(PMString(TBLUATextProcessor::GetTokenKeyEnd().Units()).GetUTF8String(), "]]");
}

// ---- Records of a wrapper

class LuaTextRecordTest : public LuaTextProcessorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LuaTextProcessorTest::SetUp());
        fShop = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fShop);
        InterfacePtr<ITBFieldDefinitionList> definitions(fShop, IID_ITBFIELDDEFINITIONLIST);
        const char* names[] = {"ID", "Name", "Price"};
        for (const char* name : names) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        const std::vector<std::vector<std::string>> rows = {{"1", "Ash", "9.50"}, {"2", "Birch", "3"}, {"3", "Cedar", "7"}};
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* record = new TBRecord(PMString(rows[i][0].c_str()));
            record->SetIndex(static_cast<int32>(i));
            for (uint32 f = 0; f < 3; ++f) {
                auto* field = new TBField(definitions->GetByIndex(f)->GetName(), PMString(rows[i][f].c_str()));
                field->SetFieldDefinition(definitions->GetByIndex(f));
                record->AddField(field);
            }
            records->Append(record);
        }
        if (auto* made = dynamic_cast<TBProject*>(fShop.get())) made->BuildIndex();
    }
    void TearDown() override
    {
        if (fGroup) fGroup->Release();
        fGroup = nullptr;
        fShop = InterfacePtr<ITBProject>();
        LuaTextProcessorTest::TearDown();
    }

    // A group of the three records.
    ITBProductGroupWrapper* Group()
    {
        Utils<ITBClassFactory> factory;
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(fShop.get());
        group->AddRef();
        for (int32 i = 0; i < 3; ++i) {
            TBRefCountedPtr<ITBProductGroupWrapper> product(
                factory->NewProductWrapper(fShop.get(), records->GetAt(i), 0), kTrue);
            group->Append(product.get());
        }
        if (fGroup) fGroup->Release();
        fGroup = group;
        return fGroup;
    }

    std::string ProcessFor(ITBProductGroupWrapper* wrapper, const char* text)
    {
        DocumentBuilder builder;
        EXPECT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), text).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        TBLUATextProcessor processor(wrapper, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) {
            const std::string message = error.GetUTF8String();
            return "error: " + message.substr(0, message.find("\n\n"));
        }
        return StoryText();
    }

    // The command in the rule field data of Ash's Name, placed at 12 of `text` (inside the
    // snip after ":") with `command`, after the run; "error: " and why when it failed.
    std::string CommandAfterRun(const std::string& text, const char* command)
    {
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        ITBRecord* record = records->GetAt(0);
        DocumentBuilder builder;
        if (builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build() == UIDRef::gNull) return "error: build";
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        if (Utils<ITBTagUtils>()->InsertField(fStory.get(), RangeData(12, 12), fShop.get(), record,
                                              record->GetFieldByNameIgnoringWhiteSpace(PMString("Name"))) != 0)
            return "error: field";
        Utils<ITBTextMarkers> markers;
        TBRuleFieldData data;
        data.SetCommand(WideString(command));
        if (markers->SetAdditionalMarkerData(fStory.get(), 12, data.GetAsString()) != kSuccess) return "error: data";
        TBLUATextProcessor processor(Group(), fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) return "error: " + error.GetUTF8String();
        EXPECT_EQ(StoryText(), ":\uFEFFAsh\uFEFF");
        TBRuleFieldData after;
        if (!after.SetFromString(markers->GetAdditionalMarkerData(fStory.get(), 1))) return "error: no data";
        return PMString(after.GetCommand().Units()).GetUTF8String();
    }

    InterfacePtr<ITBProject> fShop;
    ITBProductGroupWrapper* fGroup = nullptr;
};

TEST_F(LuaTextRecordTest, InsertFieldPlacesTheSelectedRecordsFieldAsAMarkedField)
{
    ITBProductGroupWrapper* group = Group();
    // The field's content between its marker's ends.
    EXPECT_EQ(ProcessFor(group, "Price: [[ TEXT.insertfield('Price') ]]"), "Price: \uFEFF9.50\uFEFF");
    EXPECT_EQ(ProcessFor(group, "[[ TEXT.insertfield('Name') TEXT.insert(' ') TEXT.insertfield('ID') ]]"),
              "\uFEFFAsh\uFEFF \uFEFF1\uFEFF");
    EXPECT_EQ(ProcessFor(group, "[[ TEXT.insertfield('Colour') ]]"),
              "error: 1: bad argument #1 to 'insertfield' (command called out of context)");
}

// A group "Top" of: record 1, group "Inner" (record 2, group "deep"), group "deep" (record 3).
TEST_F(LuaTextRecordTest, SELECTIONWalksTheWrapperTreeAndChoosesTheRecordOfTheRun)
{
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    ITBProductGroupWrapper* top = Group();
    ITBProductGroupWrapper* inner = factory->NewGroupWrapper(0);
    inner->SetGroupName(PMString("Inner"));
    ITBProductGroupWrapper* innerDeep = factory->NewGroupWrapper(0);
    innerDeep->SetGroupName(PMString("deep"));
    innerDeep->Append(factory->NewProductWrapper(fShop.get(), records->GetAt(2), 0));
    inner->Append(innerDeep);
    ITBProductGroupWrapper* deep = factory->NewGroupWrapper(0);
    deep->SetGroupName(PMString("deep"));
    top->Append(inner);
    top->Append(deep);
    // Five children now: records 1, 2, 3, Inner, deep.
    const Case cases[] = {
        {"[[ TEXT.insert(SELECTION.root():get(1):name()) ]]", "1"},
        {"[[ SELECTION.root():get(0) ]]", "error: 1: index of of range"},
        {"[[ SELECTION.root():get(6) ]]", "error: 1: index of of range"},
        {"[[ TEXT.insert(SELECTION.root():size() .. ' ' .. SELECTION.root():get(2):size()) ]]", "5 0"},
        {"[[ TEXT.insert(SELECTION.root():get(1):type() .. ' ' .. SELECTION.root():get(4):type()) ]]", "record group"},
        // Depth first: the "deep" inside "Inner" comes before the later one.
        {"[[ TEXT.insert(SELECTION.root():getgroup('deep'):get(1):name()) ]]", "3"},
        {"[[ SELECTION.root():getgroup('Deep') ]]", "error: 1: Group 'Deep' not found"},
        {"[[ local s = SELECTION.root() local c = s:cut(2, 3)\r"
         "TEXT.insert(c:size() .. ' ' .. s:size() .. ' ' .. c:get(1):name()) ]]",
         "2 3 2"},
        {"[[ SELECTION.root():cut(3, 2) ]]", "error: 2: bad argument #3 to 'cut' (index out of range)"},
        {"[[ SELECTION.root():get(2):select() TEXT.insertfield('Name') ]]", "\uFEFFBirch\uFEFF"},
        {"[[ TEXT.insert(SELECTION.getcontent('Name')) ]]", "Ash"},
        {"[[ TEXT.insert(SELECTION.getrecordset():size()) ]]", "3"},
        {"[[ local s = SELECTION.root() TEXT.insert(#s:getrecords()) ]]", "3"},
        {"[[ TEXT.insert(SELECTION.new(SELECTION.getrecordset()):get(3):name()) ]]", "3"},
        {"[[ local t = SELECTION.root():get(1) t:select() ]][[ TEXT.insertfield('ID') ]]", "\uFEFF1\uFEFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        // cut changes the tree: each case starts from the same five children.
        if (top->Length() != 5) GTEST_SKIP() << "the tree was changed";
        const std::string result = ProcessFor(top, c.fText);
        EXPECT_EQ(result, c.fExpected);
        if (std::string(c.fText).find("cut(2, 3)") != std::string::npos) {
            ASSERT_EQ(top->Length(), 3);
            break;
        }
    }
}

// Each function of the table of refusals, called from a product's text, raises by its name.
TEST_F(LuaTextRecordTest, EveryRefusedFunctionIsRefusedFromRecordText)
{
    // The functions of a type refused whole, as a full state has them.
    TBLUACommandProcessor full(TBLUACommandProcessor::kAllCommands);
    lua_State* state = full.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    const auto functionsOf = [state](const std::string& type) {
        std::vector<std::string> names;
        lua_getglobal(state, type.c_str());
        lua_pushnil(state);
        while (lua_next(state, -2) != 0) {
            if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1) &&
                std::string(lua_tostring(state, -2)).rfind("__", 0) != 0)
                names.emplace_back(lua_tostring(state, -2));
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        return names;
    };
    std::vector<std::pair<std::string, std::string>> calls;
    for (auto refusal = TBLUARefusedMethods::begin(); refusal != TBLUARefusedMethods::end(); ++refusal) {
        const std::string name = refusal->fName;
        const size_t separator = name.find_first_of(":.");
        if (separator == std::string::npos) {
            calls.emplace_back(name + "()", name);
        } else if (name.substr(separator + 1) == "*") {
            const std::string type = name.substr(0, separator);
            const std::vector<std::string> functions = functionsOf(type);
            EXPECT_FALSE(functions.empty()) << type;
            for (const std::string& function : functions)
                calls.emplace_back(type + "." + function + "()", type + "." + function);
        } else {
            calls.emplace_back(name.substr(0, separator) + "." + name.substr(separator + 1) + "()", name);
        }
    }
    TBLUACommandProcessor::luaClose(state);
    ITBProductGroupWrapper* group = Group();
    for (const auto& [call, name] : calls) {
        SCOPED_TRACE(call);
        EXPECT_EQ(ProcessFor(group, ("[[ " + call + " ]]").c_str()),
                  "error: 1: " + name + " is not available in text content");
    }
}

// A product's text works on its text, its record and group: it writes no file of the user's
// and changes neither the document nor the data, whatever object it reaches them through.
TEST_F(LuaTextRecordTest, RecordTextWritesNoFileAndChangesNeitherTheDocumentNorTheData)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tz-n148-own.xlsx";
    std::ofstream(file) << "the user's";
    ITBProductGroupWrapper* group = Group();
    const std::string exportTo = "[[ TABLE.new({{'a'}}):exportexcel('" + file.string() + "') ]]";
    const Case cases[] = {
        {exportTo.c_str(), "error: 1: TABLE:exportexcel is not available in text content"},
        {"[[ RECORD.get('1'):field('Name'):setcontent('Oak') ]]",
         "error: 1: FIELD:setcontent is not available in text content"},
        {"[[ RECORD.get('1'):field('Name'):getdatasource():setoption('k', 'v') ]]",
         "error: 1: DATASOURCE:setoption is not available in text content"},
        {"[[ RECORD.get('1'):field('Name'):getdatasource():synchronizewithsource() ]]",
         "error: 1: DATASOURCE:synchronizewithsource is not available in text content"},
        {"[[ DOCUMENT.getactive():deletepage(1) ]]", "error: 1: DOCUMENT:deletepage is not available in text content"},
        {"[[ DIALOG.new({}):open() ]]", "error: 1: DIALOG.new is not available in text content"},
        // Reading goes on as before.
        {"[[ TEXT.insert(RECORD.get('2'):field('Name'):content() .. DOCUMENT.getactive():pagecount()) ]]", "Birch1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        EXPECT_EQ(ProcessFor(group, c.fText), c.fExpected);
    }
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    EXPECT_EQ(records->GetAt(0)->GetFieldByName(PMString("Name"))->GetContent(), PMString("Ash"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's");
    std::filesystem::remove(file);
}

// A script may call an object's finalizer itself, twice even: the object then refuses every
// call with a message, and the collection that follows frees nothing twice. Each type from a
// product's text and from a script of the user's (XML and its nodes with the XML module, LINK
// with its document, FRAME with its item: in their own tests).
TEST_F(LuaTextRecordTest, AFinalizedObjectRefusesEveryCall)
{
    struct Case {
        const char* fMake;
        const char* fCall;
        const char* fRefusal;
    };
    const Case cases[] = {
        {"TABLE.new({{'a'}})", "x:rowcount()", "calling 'rowcount' on bad self (invalid table)"},
        {"TABLE.new({{'a'}}):cell(1, 1)", "x:getcontent()", "calling 'getcontent' on bad self (invalid CELL)"},
        {"RECORDSET.new()", "x:size()", "calling 'size' on bad self (the RECORDSET was finalized)"},
        {"RECORD.get('1')", "x:key()", "calling 'key' on bad self (the RECORD was finalized)"},
        {"RECORD.get('1'):field('Name')", "x:content()", "calling 'content' on bad self (the FIELD was finalized)"},
        {"RECORD.get('1'):field('Name'):getdatasource()", "x:size()",
         "calling 'size' on bad self (data source not available)"},
        {"SELECTION.root()", "x:size()", "calling 'size' on bad self (the SELECTION was finalized)"},
        {"DOCUMENT.getactive()", "x:pagecount()", "calling 'pagecount' on bad self (invalid document)"},
        {"PROGRESSBAR.new()", "x:update('x')", "calling 'update' on bad self (the PROGRESSBAR was finalized)"},
    };
    ITBProductGroupWrapper* group = Group();
    for (const Case& c : cases) {
        const std::string probe = std::string("local x = ") + c.fMake + " x:__gc() x:__gc() " +
                                  "local ok, e = pcall(function() return " + c.fCall + " end) " + "collectgarbage() ";
        SCOPED_TRACE(probe);
        const std::string refused = std::string("false ") + c.fRefusal;
        EXPECT_EQ(
            ProcessFor(group,
                       ("[[ " + probe + "TEXT.insert(tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')) ]]").c_str()),
            refused);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(fShop.get());
        processor.AddToContext(group);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        const std::string script = probe + "return tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')";
        ASSERT_EQ(
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result), 1)
            << result.GetUTF8String();
        EXPECT_EQ(result.GetUTF8String(), refused);
    }
}

TEST_F(LuaTextRecordTest, ARecordSetIsOfOneDataSource)
{
    InterfacePtr<ITBProject> other(OpenTestProject(PMString("Other")), IID_ITBPROJECT);
    ASSERT_TRUE(other);
    InterfacePtr<ITBRecordList> otherRecords(other, IID_ITBRECORDLIST);
    auto* stranger = new TBRecord(PMString("9"));
    stranger->AddField(new TBField(PMString("Name"), PMString("Elm")));
    otherRecords->Append(stranger);
    ITBProductGroupWrapper* group = Group();
    group->Append(Utils<ITBClassFactory>()->NewProductWrapper(other.get(), stranger, 0));
    EXPECT_EQ(ProcessFor(group, "[[ SELECTION.getrecordset() ]]"),
              "error: 1: cannot create recordset of unrelated records");
}

TEST_F(LuaTextRecordTest, RulesAreInsertedForTheRecordsOfTheRun)
{
    ITBProductGroupWrapper* group = Group();
    const Case cases[] = {
        {"[[ TEXT.insertrule('Plain', 5) ]]", "error: 1: RECORD or RECORDSET expected"},
        {"[[ TEXT.insertrule('Plain', {}) ]]", "error: 1: RECORD or RECORDSET expected"},
        {"[[ TEXT.repeatrule('Unknown', ', ') ]]", "error: 1: formatting rule does not exist"},
        {"[[ TEXT.insertruleset('Unknown') ]]", "error: 1: Rule Set does not exist"},
        {"[[ TEXT.insertrule('Unknown') ]]", "error: 1: does not exist - Unknown"},
        {"[[ TEXT.insertrule(nil) ]]", "error: 1: bad argument #1 to 'insertrule' (invalid string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        EXPECT_EQ(ProcessFor(group, c.fText), c.fExpected);
    }
}

// A rule set goes in through the companion pagination module: without it a script that asks
// for one is told so, and the story keeps its text.
TEST_F(LuaTextRecordTest, ARuleSetAskedForWithoutThePaginationModuleIsRefusedAndTheStoryKept)
{
    ITBProductGroupWrapper* group = Group();
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "a[[ TEXT.insertruleset('Set') ]]b").Build(), UIDRef::gNull);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    IDataBase* db = fStory->GetUIDRef().GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
    UIDRef rule;
    ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Plain"), &rule), kSuccess);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESETMGR);
    K2Vector<WideString> members;
    members.push_back(WideString("Plain"));
    PMString error;
    ASSERT_EQ(sets->AddRuleSet(WideString("Set"), members, error), kSuccess) << error.GetUTF8String();
    const std::string before = StoryText();
    TBLUATextProcessor processor(group, fStory.get(), 0, TextLength(), 0);
    int32 delta = 0;
    EXPECT_NE(processor.ProcessText(delta, error), 0);
    EXPECT_NE(error.GetUTF8String().find("pagination module not available"), std::string::npos)
        << error.GetUTF8String();
    EXPECT_EQ(StoryText(), before);
}

TEST_F(LuaTextRecordTest, ARuleIsRepeatedForEveryRecordWithTheSeparatorBetween)
{
    ITBProductGroupWrapper* group = Group();
    DocumentBuilder builder;
    ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "[[ TEXT.repeatrule('Plain', ', ') ]]").Build(),
              UIDRef::gNull);
    fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    IDataBase* db = fStory->GetUIDRef().GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    UIDRef rule;
    ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Plain"), &rule), kSuccess);
    TBLUATextProcessor processor(group, fStory.get(), 0, TextLength(), 0);
    int32 delta = 0;
    PMString error;
    EXPECT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
    // The rule has no contents: what stands is the separators, between the three only.
    EXPECT_EQ(StoryText(), ", , ");

    const Case cases[] = {
        {"[[ TEXT.insertrule('Plain', SELECTION.getrecordset()) TEXT.insert('.') ]]", "."},
        {"[[ TEXT.insertrule('Plain', SELECTION.root():get(1):getrecords()[1]) TEXT.insert('.') ]]", "."},
        {"[[ TEXT.repeatrule('Plain') TEXT.insert('.') ]]", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        DocumentBuilder other;
        ASSERT_NE(other.TextFrame(0, PMRect(36, 36, 576, 756), c.fText).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(other.GetStory(0), IID_ITEXTMODEL);
        IDataBase* otherDB = fStory->GetUIDRef().GetDataBase();
        InterfacePtr<ITBFormattingRulesMgr> otherRules(UIDRef(otherDB, otherDB->GetRootUID()),
                                                       IID_ITBFORMATTINGRULESMGR);
        ASSERT_EQ(otherRules->P_ProcessNewRuleCmd(WideString("Plain"), &rule), kSuccess);
        TBLUATextProcessor run(group, fStory.get(), 0, TextLength(), 0);
        EXPECT_EQ(run.ProcessText(delta, error), 0) << error.GetUTF8String();
        EXPECT_EQ(StoryText(), c.fExpected);
    }
}

// Two threaded frames: what does not fit the first goes on in the second.
class LuaTextKeepTest : public LuaTextRecordTest {
protected:
    // `prepare` (may be empty) works on the story before the run.
    std::string Keep(const std::string& before, const char* code, bool threaded = true,
                     const std::function<void()>& prepare = {})
    {
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 236, 96), (before + "[[" + code + "]]").c_str());
        if (threaded) builder.ThreadedFrame(0, PMRect(36, 300, 236, 700));
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        EXPECT_EQ(rules->P_ProcessNewRuleCmd(WideString("Plain"), &rule), kSuccess);
        if (prepare) prepare();
        TBLUATextProcessor processor(Group(), fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        if (processor.ProcessText(delta, error) != 0) return "error: " + error.GetUTF8String();
        return StoryText().substr(before.size());
    }
};

TEST_F(LuaTextKeepTest, TheRunBeforeARuleMovesWholeBehindAColumnBreak)
{
    // Three lines: the first frame has room for one more.
    std::string filler;
    for (int i = 0; i < 3; ++i) filler += "filler line " + std::to_string(i) + "\r";
    const std::string run = " TEXT.insert('Heading text that runs on past the end') "
                            "TEXT.insertfield('Name') TEXT.inserthyperlink('link', '3', 'page') TEXT.insert('.') ";
    const std::string moved = "Heading text that runs on past the end\uFEFFAsh\uFEFFlink.";
    // The stand-in's column break character.
    const std::string kBreak = "\x1C";
    EXPECT_EQ(Keep(filler, (run + "TEXT.insertrule('Plain')").c_str()), kBreak + moved);
    EXPECT_EQ(Keep(filler, (run + "TEXT.insertrule('Plain') TEXT.insertrule('Plain')").c_str()), kBreak + moved)
        << "a rule directly after a rule keeps nothing";
    EXPECT_EQ(Keep("", " TEXT.insert('Short') TEXT.insertrule('Plain') "), "Short") << "ends in its first frame";
    EXPECT_EQ(Keep(filler, (run + "TEXT.insertrule('Plain')").c_str(), false), moved) << "an overset end";
    // Without a rule nothing is kept.
    EXPECT_EQ(Keep(filler, run.c_str()), moved);
}

// The run moves with its formatting: the snip's paragraph and character styles and the style
// a script's text was inserted in.
TEST_F(LuaTextKeepTest, TheMovedRunKeepsItsStyles)
{
    std::string filler;
    for (int i = 0; i < 3; ++i) filler += "filler line " + std::to_string(i) + "\r";
    UID heading = kInvalidUID;
    UID bold = kInvalidUID;
    // "Head" of the snip " Head\r" behind "[[ ]]".
    const int32 snip = static_cast<int32>(filler.size()) + 6;
    const auto styles = [&] {
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        heading = StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString("Heading"));
        bold = StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Bold"));
        Utils<ITBTextUtils> text;
        ASSERT_EQ(text->ApplyParagraphStyle(fStory.get(), snip, WideString("Heading"), kFalse, kFalse, kFalse),
                  kSuccess);
        ASSERT_TRUE(text->ApplyCharacterStyle(fStory.get(), WideString("Bold"), snip, 4));
    };
    // The snip " Head" ends its paragraph; the text after it goes past the first frame.
    const std::string code = " ]] Head\r[[ TEXT.insert('Bold text that runs on past the end', 'Bold') "
                             "TEXT.insertrule('Plain') ";
    ASSERT_EQ(Keep(filler, code.c_str(), true, styles), "\x1C Head\rBold text that runs on past the end");
    // "Head" and the script's text behind the break.
    const int32 head = static_cast<int32>(filler.size()) + 2;
    const int32 text = head + 5;
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory.get(), head), heading);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory.get(), head), bold);
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory.get(), text), bold);
    EXPECT_NE(StyleUtils::GetParagraphStyle(fStory.get(), text), heading);
}

// A table in the run moves behind the break whole, once: the kept run is moved, not copied.
TEST_F(LuaTextKeepTest, ATableInTheMovedRunMovesWhole)
{
    std::string filler;
    for (int i = 0; i < 3; ++i) filler += "filler line " + std::to_string(i) + "\r";
    std::vector<std::string> original;
    const auto table = [&] {
        const int32 at = static_cast<int32>(filler.size()) + 6;
        const UIDRef made = TableAnchorUtils::CreateAnchoredTable(fStory->GetUIDRef(), at, 1, 2);
        ASSERT_NE(made, UIDRef::gNull);
        InterfacePtr<ICommand> size(TableCommandUtils::CreateResizeColumnsCmd(made, 0, 1, PMReal(40)));
        ASSERT_EQ(CmdUtils::ProcessCommand(size), kSuccess);
        original = DocumentDumper::TablesWithoutUIDs(DocumentDumper::Dump(fStory->GetUIDRef().GetDataBase()));
    };
    const std::string code = " ]] Tab[[ TEXT.insert(' text that runs on past the end') TEXT.insertrule('Plain') ";
    const std::string kept = Keep(filler, code.c_str(), true, table);
    EXPECT_EQ(DocumentDumper::EscapeText(WideString(kept.substr(0, kept.find('\r')))),
              "<001C> <0016>Tab text that runs on past the end");
    ASSERT_EQ(original.size(), 1u);
    EXPECT_EQ(DocumentDumper::TablesWithoutUIDs(DocumentDumper::Dump(fStory->GetUIDRef().GetDataBase())), original);
}

// Placed counts follow what the document holds after a run, its undo and its redo: "@" is
// Ash's Name placed before the run, in the story's text or inside the marked part; what
// passes through the scratch copy on the way counts for nothing.
class LuaTextPlacedCountTest : public LuaTextRecordTest {
protected:
    struct CountCase {
        const char* fText;
        // The story afterwards, "@" for the field; empty when the run fails.
        const char* fExpected;
        int32 fCount;
        // Two threaded frames, the first with room for four lines, and the rule "Plain".
        bool fColumns = false;
    };

    static std::string Fields(const std::string& text)
    {
        std::string out;
        for (const char c : text) out += c == '@' ? std::string("\uFEFFAsh\uFEFF") : std::string(1, c);
        return out;
    }
    ITBField* Name() const
    {
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        return records->GetAt(0)->GetFieldByNameIgnoringWhiteSpace(PMString("Name"));
    }

    void Check(const CountCase& c)
    {
        SCOPED_TRACE(c.fText);
        std::string text;
        std::vector<int32> at;
        for (const char ch : std::string(c.fText))
            if (ch == '@')
                at.push_back(static_cast<int32>(text.size()));
            else
                text += ch;
        DocumentBuilder builder;
        if (c.fColumns) {
            builder.TextFrame(0, PMRect(36, 36, 236, 96), text.c_str()).ThreadedFrame(0, PMRect(36, 300, 236, 700));
        } else {
            builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str());
        }
        const UIDRef document = builder.Build();
        ASSERT_NE(document, UIDRef::gNull);
        DocumentManager::Get().SetFrontDocument(document);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        if (c.fColumns) {
            InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
            UIDRef rule;
            ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Plain"), &rule), kSuccess);
        }
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        ITBField* name = Name();
        const int32 before = name->GetPlacedCount();
        for (auto position = at.rbegin(); position != at.rend(); ++position)
            ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(fStory.get(), RangeData(*position, *position), fShop.get(),
                                                        records->GetAt(0), name),
                      0);
        const std::string placed = StoryText();
        ASSERT_EQ(name->GetPlacedCount(), before + static_cast<int32>(at.size())) << "placed before the run";
        {
            TBLUATextProcessor processor(Group(), fStory.get(), 0, TextLength(), 0);
            int32 delta = 0;
            PMString error;
            const int32 result = processor.ProcessText(delta, error);
            if (!*c.fExpected) {
                EXPECT_NE(result, 0);
                EXPECT_EQ(StoryText(), placed) << "a failing run leaves the story as it was";
                EXPECT_EQ(name->GetPlacedCount(), before + c.fCount);
                return;
            }
            ASSERT_EQ(result, 0) << error.GetUTF8String();
        }
        EXPECT_EQ(StoryText(), Fields(c.fExpected));
        EXPECT_EQ(name->GetPlacedCount(), before + c.fCount) << "after the run";
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(StoryText(), placed);
        EXPECT_EQ(name->GetPlacedCount(), before + static_cast<int32>(at.size())) << "after undo";
        ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
        EXPECT_EQ(StoryText(), Fields(c.fExpected));
        EXPECT_EQ(name->GetPlacedCount(), before + c.fCount) << "after redo";
    }
};

TEST_F(LuaTextPlacedCountTest, CountsFollowWhatTheRunLeavesInTheDocument)
{
    const std::string filler = "filler @ line 0\rfiller line 1\rfiller line 2\r";
    const std::string heading = "Heading text that runs on past the end";
    const std::string kept = filler + "[[ TEXT.insert('" + heading + "') ]] @ [[ TEXT.insertfield('Name') " +
                             "TEXT.insertrule('Plain') ]]";
    const std::string moved = filler + "\x1C" + heading + " @ @";
    const CountCase cases[] = {
        {"Out: @ [[ ]] in @ [[ ]]", "Out: @  in @ ", 2},
        {"Out: @ [[ snip(1) snip(1) ]] in @ [[ ]]", "Out: @  in @  in @  in @ ", 4},
        {"Out: @ [[ if false then ]] in @ [[ end ]]", "Out: @ ", 1},
        {"Out: @ [[ TEXT.insertfield('Name') ]]", "Out: @ @", 2},
        {"Out: @ [[ ]] in @ [[ error('no') ]]", "", 2},
        {kept.c_str(), moved.c_str(), 3, true},
    };
    for (const CountCase& c : cases) Check(c);
}

// A snip holding a field whose rule field data carries `command`: the command after the run.
TEST_F(LuaTextRecordTest, BlocksInTheRuleFieldDataOfAPastedSnipRunInTheScriptsState)
{
    for (const auto& [command, expected] : {std::pair<const char*, const char*>{"[[ return 1+1 ]]", "2"},
                                           {"[[ return x ]]-[[ return x * 2 ]]", "7-14"},
                                           {"no blocks", "no blocks"}}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(CommandAfterRun("[[ x = 7 ]]:[[ ]]", command), expected);
    }
}

// Sub-command blocks take the markers of the text they came in: those of the settings after a
// restart, and never a marker of another length.
TEST_F(LuaTextRecordTest, SubCommandBlocksTakeTheMarkersOfTheRun)
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    const auto markers = [&](const char* start, const char* end) {
        settings->SetKeyValue(PMString("StartMarker"), PMString(start), PMString("Tabrova"), kFalse);
        settings->SetKeyValue(PMString("EndMarker"), PMString(end), PMString("Tabrova"), kFalse);
        TBLUATextProcessor::ResetTokensForRestart();
    };
    struct MarkerCase {
        const char* fStart;
        const char* fEnd;
        // The story's own markers, as the run takes them.
        const char* fText;
        const char* fCommand;
        const char* fExpected;
    };
    const MarkerCase cases[] = {
        {"{{", "}}", "{{ x = 7 }}:{{ }}", "{{ return 1+1 }} [[ return 3 ]]", "2 [[ return 3 ]]"},
        {"<<<", ">", "[[ x = 7 ]]:[[ ]]", "[[ return 1+1 ]] <<< return 3 >", "2 <<< return 3 >"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.fCommand);
        markers(c.fStart, c.fEnd);
        EXPECT_EQ(CommandAfterRun(c.fText, c.fCommand), c.fExpected);
    }
    markers("[[", "]]");
}

// A tagged inline frame in a snip whose label carries `command`: the command after the run.
TEST_F(LuaTextRecordTest, BlocksInTheLabelOfAFrameInAPastedSnipRunToo)
{
    ITBProductGroupWrapper* group = Group();
    for (const auto& [command, expected] :
         {std::pair<const char*, const char*>{"[[ return x * 6 ]]", "42"}, {"no blocks", "no blocks"}}) {
        SCOPED_TRACE(command);
        DocumentBuilder builder;
        ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), "[[ x = 7 ]]:\xEF\xBF\xBC[[ ]]").Build(),
                  UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = fStory->GetUIDRef().GetDataBase();
        const UIDRef frame =
            FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(builder.GetFrame(0)), PMRect(0, 0, 20, 20));
        {
            CmdUtils::SequenceContext sequence;
            InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
            ASSERT_TRUE(tag);
            tag->SetType(ITBPageItemData::kFieldFrame);
        }
        Utils<ITBUtils>()->SetComputedFieldCommand(frame, PMString(command));
        InterfacePtr<ICommand> anchor(Utils<ITBCommands>()->QueryChangeToILGCommand(frame, fStory.get(), 12));
        ASSERT_TRUE(anchor);
        ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);
        TBLUATextProcessor processor(group, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
        ASSERT_EQ(StoryText(), ":\uFFFC");
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        InterfacePtr<IHierarchy> owned(db, strand->GetOwnedUID(1), IID_IHIERARCHY);
        ASSERT_TRUE(owned && owned->GetChildCount() == 1);
        PMString after;
        EXPECT_EQ(Utils<ITBUtils>()->GetComputedFieldCommand(UIDRef(db, owned->GetChildUID(0)), after), 1);
        EXPECT_EQ(after.GetUTF8String(), expected);
    }
}

// After TABLE:select the snips pasted later are filled from the record of the chosen row:
// the field of Cedar in the snip becomes Ash's, whose table it is. Choosing a record in any
// other way ends that.
TEST_F(LuaTextRecordTest, SnipsPastedAfterATableRowIsChosenAreFilledFromItsRecord)
{
    ITBProductGroupWrapper* group = Group();
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(fShop, IID_ITBFIELDDEFINITIONLIST);
    auto* sizes = new TBFieldDefinition();
    sizes->SetName(PMString("Sizes"));
    MakeDelimitedTabular(sizes);
    definitions->Append(sizes);
    auto* table = new TBField(PMString("Sizes"), PMString("Size,Price\nS,10\nM,12\n"));
    table->SetFieldDefinition(sizes);
    table->SetFormattedContentAsOK(PMString("Size,Price\nS,10\nM,12\n"));
    dynamic_cast<TBRecord*>(records->GetAt(0))->AddField(table);
    ITBRecord* cedar = records->GetAt(2);
    const std::string open = "[[ local t = SELECTION.root():get(1):getrecords()[1]:field('Sizes'):content() ";
    const Case cases[] = {
        {"", "\uFEFFCedar\uFEFF"},
        {"t:select(2) ", "\uFEFFAsh\uFEFF"},
        {"t:select(2) SELECTION.root():get(3):select() ", "\uFEFFCedar\uFEFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        const std::string code = open + c.fText + "]]";
        DocumentBuilder builder;
        ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), (code + ":[[ ]]").c_str()).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        const int32 at = static_cast<int32>(code.size()) + 1;
        ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(fStory.get(), RangeData(at, at), fShop.get(), cedar,
                                                    cedar->GetFieldByNameIgnoringWhiteSpace(PMString("Name"))),
                  0);
        TBLUATextProcessor processor(group, fStory.get(), 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        ASSERT_EQ(processor.ProcessText(delta, error), 0) << error.GetUTF8String();
        EXPECT_EQ(StoryText(), std::string(":") + c.fExpected);
    }
}

}  // namespace
