// The LINK and DOCUMENT objects over a real linked document: what the links say, what their
// changes do to the document (each one undo step), the document's pages and the positions of
// a data source's records.

#include "../reports/LinkedDocument.h"

#include "ITBPaginationUtils.h"
#include "ITBRecord.h"
#include "ITBReports.h"
#include "ITBTextMarkers.h"
#include "TBCustomReportAttribute.h"
#include "TBLUACommandProcessor.h"
#include "TBRuleFieldData.h"

#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IMargins.h"
#include "layout/IPageList.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs short Lua scripts against a prebuilt linked document and compares the text they return, or
// their error message, with expected strings. Run prefixes the sorting helper and hands the script
// its variables, while Value also expects success. Walk and StoryText then read the same document
// from the C++ side, so a change reported by a script is checked against the document itself. Undo
// counts rely on the history being emptied first: SetUp does it once, and a test does it again
// after preparing anything undoable.
class TBLUALinkDocumentTest : public LinkedDocumentFixture {
protected:
    TBLUALinkDocumentTest() : LinkedDocumentFixture("luadocument") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedDocumentFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
        // Building the document may leave undo steps of its own; with these dropped, a count of 1
        // in a test means one step made by the script.
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
    }

    // Runs the script with "document" the linked document (or `document`) and "none" a LINK
    // of nothing; the result or the error text.
    std::pair<bool, std::string> Run(const std::string& script, const UIDRef* document = nullptr)
    {
        // A new processor serves one call, so scripts rebuild their links through sorted() instead
        // of sharing objects between calls.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(fProject.get());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        variables.push_back(TBLUACommandProcessor::Variable(Text("document"), document ? *document : fDocument));
        // Declared before RunCommand because the variable is given its address, which has to stay
        // valid while the script runs.
        TBCustomReportAttribute nothing;
        variables.push_back(TBLUACommandProcessor::Variable(Text("none"), &nothing));
        PMString result;
        const bool ran = processor.RunCommand(Text((kSorted + script).c_str()), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    std::string Value(const std::string& script, const UIDRef* document = nullptr)
    {
        // A failed run is reported with the script and its message, but the text is still
        // returned, so the caller's own comparison fails too and shows both.
        const auto [ran, result] = Run(script, document);
        EXPECT_TRUE(ran) << script << ": " << result;
        return result;
    }

    // The links of the walk as "page:key:field", sorted.
    std::vector<std::string> Walk() const
    {
        std::vector<TBCustomReportAttribute> links;
        // Reads the links from the document anew, independent of any LINK object a script has
        // changed.
        Utils<ITBReports>()->GetCustomReportLinks(fDocument, kFalse, links);
        std::vector<std::string> out;
        for (const TBCustomReportAttribute& link : links)
            out.push_back(link.GetPageNumber().GetUTF8String() + ":" + link.GetKey().GetUTF8String() +
                          (link.IsText() ? " text" : " frame"));
        // Plain byte order puts '1' before ':' before 'O', so page 1 comes first, then the
        // pasteboard links with their empty page (":B2 frame"), then the overset ones ("OM:C3
        // text").
        std::sort(out.begin(), out.end());
        return out;
    }
    std::u16string StoryText() const
    {
        // Kept as UTF-16 units so that story positions such as fLamp and fOmega can index the
        // string directly.
        return std::u16string(fStory->GetText(0, fStory->TotalLength()).Units());
    }
    IDataBase* Doc() const { return fDocument.GetDataBase(); }

    // "links" the document's links sorted by page, key and kind.
    static constexpr const char* kSorted = R"(
        local function name(l) return l:getpagenumber() .. ':' .. l:getkey() .. (l:istext() and ' text' or ' frame') end
        function sorted() local links = document:getlinks()
            table.sort(links, function(a, b) return name(a) < name(b) end) return links end
        )";
};

TEST_F(TBLUALinkDocumentTest, LinksTellWhereTheyAreAndWhatTheyShow)
{
    TBRuleFieldData rule;
    rule.SetCommand(WideString("[Price]"));
    // Attaches the rule to the marker at fLamp, which is the A1 text link; its getcomputed is
    // therefore "[Price]" while the other four return an empty string.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(fStory.get(), fLamp, rule.GetAsString()), kSuccess);
    const std::string links = Value(R"(
        local out = {}
        for _, l in ipairs(sorted()) do
            out[#out + 1] = table.concat({l:getpagenumber(), l:getkey(), tostring(l:istext()), tostring(l:isoverset()),
                tostring(l:isonpasteboard()), l:gettextendpos(), l:getcomputed(), tostring(l)}, ',')
        end
        return #out .. '|' .. table.concat(out, '|'))");
    // After the count, an entry holds page, key, text, overset, pasteboard, text end, computed and
    // type name. Frames have a text end of 0; the 6 of A1 and the 13 of B2 are the lengths the
    // deletion test erases. A pasteboard link has no page, and an overset one has "OM" in its
    // place.
    EXPECT_EQ(links,
              "5|1,A1,false,false,false,0,,LINK|1,A1,true,false,false,6,[Price],LINK|1,B2,true,false,false,13,,LINK|"
              ",B2,false,false,true,0,,LINK|OM,C3,true,true,false,5,,LINK");
    // select('#') counts returned values, so 0 means that a LINK of nothing returns no value at
    // all, which a comparison with nil could not tell apart.
    EXPECT_EQ(Value("return type(sorted()[1]:getframe()) .. ',' .. select('#', none:getframe())"), "userdata,0");
    EXPECT_EQ(Value("return tostring(none:createhyperlink('https://example.org'))"), "false");
}

// A link whose record its data source no longer has (never had, or the last synchronisation
// deleted) is out of date, as the check finds its content differing; the others read as the
// check left them, and a link of no data source is not.
TEST_F(TBLUALinkDocumentTest, ALinkWhoseRecordIsGoneIsOutOfDate)
{
    const char* states = R"(
        local out = {}
        for _, l in ipairs(sorted()) do out[#out + 1] = l:getkey() .. '=' .. tostring(l:isoutofdate()) end
        return table.concat(out, ',') .. ',' .. tostring(none:isoutofdate()))";
    EXPECT_EQ(Value(states), "A1=false,A1=false,B2=false,B2=false,C3=true,false");
    // Marks the record of the two B2 links; the same script then reads both as out of date, while
    // the A1 links stay current and C3, already out of date, stays so.
    Record(1)->SetSynchroniseStatus(ITBRecord::kDeleted);
    EXPECT_EQ(Value(states), "A1=false,A1=false,B2=true,B2=true,C3=true,false");
}

// A menu file's state outlives the documents its LINKs came from: once the document is
// closed, what would reach it fails with a message and what the copy holds still reads. A
// script may call a LINK's finalizer itself, twice even: the LINK then refuses every call.
TEST_F(TBLUALinkDocumentTest, ALinkHeldPastItsDocumentOrItsFinalizerFailsWithAMessage)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    processor.SetProject(fProject.get());
    K2Vector<TBLUACommandProcessor::Variable> variables;
    variables.push_back(TBLUACommandProcessor::Variable(Text("document"), fDocument));
    PMString result;
    // The NoClose variant leaves the Lua state alive, and "kept" and "call" are globals so that
    // later chunks can reach them. The pattern strips the position prefix, turning '[string
    // "..."]:1: message' into 'message'; it wants digits after "]:", so a "kept[2]:getkey" quoted
    // in the chunk name does not match.
    ASSERT_TRUE(processor.RunCommandNoClose(Text((kSorted + std::string("kept = sorted() "
                                                                        "function call(f) local ok, e = pcall(f) "
                                                                        "return tostring(ok) .. ' ' .. "
                                                                        "tostring(e):gsub('^.-%]:%d+: ', '') end"))
                                                     .c_str()),
                                            variables, &result))
        << result.GetUTF8String();
    lua_State* state = processor.GetKeptState();
    // Wraps the body in the script's pcall helper, so a Lua error comes back as "false message"
    // rather than failing the chunk. The answer is copied before the stack is emptied, because the
    // pointer from lua_tostring holds only while its value is on the stack.
    const auto call = [state](const char* body) {
        const std::string script = std::string("return call(function() ") + body + " end)";
        if (luaL_dostring(state, script.c_str()) != LUA_OK) return std::string("error: ") + lua_tostring(state, -1);
        std::string answer = lua_tostring(state, -1);
        lua_settop(state, 0);
        return answer;
    };
    // Shows that the LINK works while the document is open, so the failures below come from
    // closing it.
    EXPECT_EQ(call("return type(kept[2]:getframe())"), "true userdata");
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    for (const char* reaching : {"return kept[2]:getframe()", "return kept[2]:getcomputed()", "kept[2]:setkey('X')",
                                 "kept[2]:applycharacterstyle('Bold')", "return kept[2]:createhyperlink('x')",
                                 "return LINK.delete({kept[2]})"})
        EXPECT_EQ(call(reaching), "false the document of the LINK is closed") << reaching;
    EXPECT_EQ(call("return kept[2]:getkey()"), "true A1") << "the copy still reads";

    // The LINK is still referenced from "kept", so the full collection does not take it away, and
    // getkey, which read from the copy a moment ago, is now refused. The document is closed as
    // well, but the finalized state is what gets reported.
    EXPECT_EQ(call("kept[2]:__gc() kept[2]:__gc() collectgarbage() return kept[2]:getkey()"),
              "false calling 'getkey' on bad self (the LINK was finalized)");
    EXPECT_EQ(call("return LINK.delete({kept[2]})"), "false bad argument #1 to 'delete' (the LINK was finalized)");
    // Ends the state that the lambda points at, so it has to follow the last call.
    processor.CloseKeptState();
}

TEST_F(TBLUALinkDocumentTest, ALinksChangesReachTheDocumentAsOneUndoStepEach)
{
    // Re-pointing: the document's marker changes, the other LINK objects keep their values.
    EXPECT_EQ(Value("local l = sorted() l[2]:setkey('B') return l[2]:getkey() .. l[1]:getkey()"), "BA1");
    // Read from the document, not from the script's objects. "1:B text" sorts before "1:B2 text"
    // because a space is lower than '2'.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"1:A1 frame", "1:B text", "1:B2 text", ":B2 frame", "OM:C3 text"}));
    // The count is 1 because SetUp emptied the history and setkey is the first change since.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"1:A1 frame", "1:A1 text", "1:B2 text", ":B2 frame", "OM:C3 text"}));

    // Restyling the tagged range.
    const UID bold = StyleUtils::CreateStyle(Doc(), IStyleInfo::kCharacterStyle, Text("Bold"));
    // Creating the style is preparation, so its history is dropped before the script runs; the
    // Undo below then takes back the restyling and not the style.
    CmdUtils::DiscardHistory(Doc());
    Value("sorted()[2]:applycharacterstyle('Bold')");
    // One position past the start lies inside the tagged text. The same offset in the B2 text
    // checks that the style did not spread to another link.
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory.get(), fLamp + 1), bold);
    EXPECT_NE(StyleUtils::GetCharacterStyle(fStory.get(), fOmega + 1), bold);
    ASSERT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_NE(StyleUtils::GetCharacterStyle(fStory.get(), fLamp + 1), bold);

    // A hyperlink over the tagged text and one on a tagged frame.
    CmdUtils::DiscardHistory(Doc());
    EXPECT_EQ(Value("local l = sorted() return tostring(l[2]:createhyperlink('https://example.org/lamp')) .. ',' .. "
                    "tostring(l[1]:createhyperlink('https://example.org/frame'))"),
              "true,true");
    // Steps are counted per call, not per script: two createhyperlink calls in one script leave
    // two.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 2);
}

TEST_F(TBLUALinkDocumentTest, DeletingLinksRemovesTheirContentFromTheEndBackwards)
{
    const std::u16string before = StoryText();
    // The valid link stands before the wrong entry, so an implementation that deleted while
    // reading the table would already have removed text.
    const auto refused = Run("local l = sorted() return LINK.delete({l[2], 5})");
    EXPECT_FALSE(refused.first);
    EXPECT_NE(refused.second.find("Tabrova LINK expected"), std::string::npos) << refused.second;
    EXPECT_EQ(StoryText(), before) << "nothing goes";
    EXPECT_EQ(Value("return LINK.delete({})"), "0");
    // Neither the refused call nor the empty table leaves a step, so the count of 1 further down
    // belongs to the successful deletion alone.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(Doc()), 0);

    // The earlier link first in the table: the later one goes first, so both ranges hold.
    EXPECT_EQ(Value("local l = sorted() return LINK.delete({l[2], l[3]})"), "2");
    std::u16string expected = before;
    // The expected text is cut in the same order: 13 units at fOmega, then 6 at fLamp. Starting
    // with fLamp would move the later text 6 units forward and make fOmega point into the wrong
    // place.
    expected.erase(static_cast<size_t>(fOmega), 13);
    expected.erase(static_cast<size_t>(fLamp), 6);
    EXPECT_EQ(StoryText(), expected);
    ASSERT_EQ(CmdUtils::GetUndoStepCount(Doc()), 1);
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    EXPECT_EQ(StoryText(), before);
}

TEST_F(TBLUALinkDocumentTest, TheDocumentsPages)
{
    // Page indexes start at 1, and the width is a Lua float, hence "612.0".
    EXPECT_EQ(Value("return document:pagecount() .. ',' .. document:pagewidth(1) .. ',' .. document:pagetype(1) .. "
                    "',' .. tostring(document:pagehastags(1)) .. ',' .. tostring(document:pagehastags(2))"),
              "2,612.0,unisex,true,false");
    // The two values just outside the valid range of 1 to 2. The dot call makes the document
    // argument #1 and the index #2; with a colon, Lua leaves self out of the numbering.
    for (const char* index : {"0", "3"}) {
        const auto run = Run(std::string("DOCUMENT.deletepage(document, ") + index + ")");
        EXPECT_NE(run.second.find("bad argument #2 to 'deletepage' (page index out of range)"), std::string::npos)
            << run.second;
    }
    EXPECT_EQ(Value("document:deletepage(2) return document:pagecount()"), "1");
    ASSERT_EQ(CmdUtils::Undo(Doc()), kSuccess);
    // Counted through the page list, so the undone deletion is confirmed in the document itself.
    EXPECT_EQ(InterfacePtr<IPageList>(fDocument, IID_IPAGELIST)->GetPageCount(), 2);

    // Synchronising marks the records placed in the document.
    ITBField* lamp = Record(1)->GetFieldByName(Text("Name"));
    // Reset to zero first, so a positive count afterwards can only come from synchronising.
    lamp->SetPlacedCount(0);
    EXPECT_EQ(Value("document:synchronize() return 'done'"), "done");
    EXPECT_GT(lamp->GetPlacedCount(), 0);

    const auto selected = Run("return select('#', document:getselectedlinks())");
    EXPECT_EQ(selected.second, "0") << "nothing selected: no value";

    // Arguments of placerule are checked before anything is looked up.
    for (const auto& [call, message] : std::vector<std::pair<std::string, std::string>>{
             {"document:placerule(1, 'R', 0, 'abc', selection)", "cannot convert abc to points"},
             {"document:placerule(1, 'R', 0, 0, {})", "Tabrova SELECTION expected"},
         }) {
        const auto run = Run(call);
        EXPECT_NE(run.second.find(message), std::string::npos) << call << ": " << run.second;
    }
}

// Both pages are given the same four margins. The right-hand page returns them as set,
// 10,20,30,40, while the left-hand page returns the first and third exchanged, 30,20,10,40.
TEST_F(TBLUALinkDocumentTest, ALeftHandPageGivesItsMarginsOutsideFirst)
{
    DocumentBuilder builder;
    const UIDRef spread = builder.Pages(2, 2).Build();
    ASSERT_NE(spread, UIDRef::gNull);
    InterfacePtr<IPageList> pages(spread, IID_IPAGELIST);
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<IMargins> margins(UIDRef(spread.GetDataBase(), pages->GetNthPageUID(i)), IID_IMARGINS);
        // Stops the test before a null interface is used in the next statement.
        ASSERT_TRUE(margins);
        margins->SetMargins(10, 20, 30, 40);
    }
    EXPECT_EQ(Value("local m = {document:pagemargins(1)} local n = {document:pagemargins(2)} "
                    "return document:pagetype(1) .. ':' .. table.concat(m, ',') .. '|' .. document:pagetype(2) .. ':' .. "
                    "table.concat(n, ',')",
                    &spread),
              "left:30.0,20.0,10.0,40.0|right:10.0,20.0,30.0,40.0");
}

TEST_F(TBLUALinkDocumentTest, TheActiveDocumentAndAClosedOne)
{
    // getactive and getactivedocname take no document, so the front document has to be set before
    // they are called.
    DocumentManager::Get().SetFrontDocument(fDocument);
    const std::string name = InterfacePtr<IDocument>(fDocument, IID_IDOCUMENT)->GetName().GetUTF8String();
    EXPECT_EQ(Value("return DOCUMENT.getactive():pagecount() .. ',' .. DOCUMENT.getactivedocname() .. ',' .. "
                    "document:getdocname()"),
              "2," + name + "," + name);
    DocumentBuilder other;
    // The reference is kept past the closing and handed to the script as "document", giving it
    // something that no longer leads to an open document.
    const UIDRef closed = other.Pages(1).Build();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(closed), kSuccess);
    const auto run = Run("return document:pagecount()", &closed);
    EXPECT_FALSE(run.first);
    // The text is compared up to "LINE " so that the number after it may change. The two calls
    // fail differently: pagecount reports an exception, getdocname says "No valid document".
    EXPECT_NE(run.second.find("exception at TBLUACommandProcessor, LINE "), std::string::npos) << run.second;
    const auto gone = Run("return document:getdocname()", &closed);
    EXPECT_NE(gone.second.find("No valid document"), std::string::npos) << gone.second;
}

TEST_F(TBLUALinkDocumentTest, PagesComeAndGoThroughThePaginationModuleOnly)
{
    // The helper tests false when the interface is absent. With the module present the message
    // below would not be expected, so the test is skipped rather than failed.
    if (Utils<ITBPaginationUtils>()) GTEST_SKIP() << "the pagination module is installed in this host";
    for (const char* call : {"document:insertpage()", "document:applymaster(1, 'A-Master')"}) {
        const auto run = Run(call);
        EXPECT_NE(run.second.find("pagination module not available"), std::string::npos) << call << ": " << run.second;
    }
}

}  // namespace
