// The VERSIONS object over the front document's versions: the queries with and without a
// document, the frames of a slot, the panel's choices, the layer operations and their errors.

#include "../versions/VersionRecordsFixture.h"

#include "ITBLayoutUtils.h"
#include "TBLUACommandProcessor.h"

#include "layout/DocumentManager.h"
#include "layout/IPageList.h"
#include "scripting/IScriptLabel.h"
#include "text/StoryUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::StartsWith;

// The result text, or "error: " and the message.
std::string RunVersionsScript(const std::string& script)
{
    // Each call has its own processor and variable list, so two scripts share nothing through
    // these locals. What one case leaves for the next lies in the document.
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    // RunCommand answers nonzero when the script ran. The result then holds what the script
    // returned, otherwise the message.
    const bool ran =
        processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
    // The prefix lets one string carry both outcomes, as in "error: 1: addlayer failed, no
    // document", where 1 is the script line.
    return (ran ? "" : "error: ") + result.GetUTF8String();
}

// A Lua helper that writes a value as text: tables as {k=v,...} in key order.
// (one line, so that error messages name the script's own lines)
const char* const kShow =
    "local function show(v) "
    "if type(v) ~= 'table' then return tostring(v) end "
    "local keys = {} "
    "for k in pairs(v) do keys[#keys + 1] = k end "
    "table.sort(keys, function(a, b) return tostring(a) < tostring(b) end) "
    "local parts = {} "
    "for _, k in ipairs(keys) do "
    "local value = v[k] "
    "if getmetatable(value) and getmetatable(value).__name == 'Tabrova FRAME' then value = 'FRAME' "
    "elseif getmetatable(value) and getmetatable(value).__name == 'Tabrova RECORDSET' then value = 'RECORDSET' "
    "else value = show(value) end "
    "parts[#parts + 1] = tostring(k) .. '=' .. value "
    "end "
    "return '{' .. table.concat(parts, ',') .. '}' "
    "end ";

// Builds on the plain host fixture because LuaVersionsTest's SetUp puts a document in front, which
// these cases must not have.
class LuaVersionsNoDocumentTest : public ModelHostTest {
protected:
    LuaVersionsNoDocumentTest() : ModelHostTest("luaversions") {}
};

// Queries answer nil, false or zeros without a document, while the layer calls raise an error. Bad
// arguments to getframes are still refused as such.
TEST_F(LuaVersionsNoDocumentTest, QueriesAnswerNothingAndLayerOperationsRefuse)
{
    // With a front document the table below would test another path, so the test stops here if
    // there is one.
    ASSERT_FALSE(DocumentManager::Get().GetFrontDocument().GetDataBase());
    const struct {
        const char* script;
        // The beginning of the expected text; whatever follows it in the result is not compared.
        const char* seen;
    } cases[] = {
        {"local r, c = VERSIONS.getselected() return r .. ',' .. c", "0,0"},
        {"return tostring(VERSIONS.getallversions()) .. tostring(VERSIONS.getselectedversion()) .. "
         "tostring(VERSIONS.getslotnames()) .. tostring(VERSIONS.getframes('DE', '1::::1')) .. "
         "tostring(VERSIONS.getinfo()) .. tostring(VERSIONS.getselectedslots())",
         "nilnilnilnilnilnil"},
        {"return tostring(VERSIONS.isactivedocumentversioned())", "false"},
        {"return tostring(VERSIONS) .. tostring(VERSIONS.nothing)", "VERSIONSnil"},
        {"VERSIONS.addlayer('x')", "error: 1: addlayer failed, no document"},
        {"VERSIONS.removelayer('x')", "error: 1: removelayer failed, no document"},
        {"VERSIONS.layerexists('x')", "error: 1: layerexits failed, no document"},
        {"VERSIONS.getframes({}, '1')", "error: 1: bad argument #1 to 'getframes' (invalid string)"},
        {"VERSIONS.getframes('DE', nil)", "error: 1: bad argument #2 to 'getframes' (invalid string)"},
    };
    for (const auto& c : cases) EXPECT_THAT(RunVersionsScript(c.script), StartsWith(c.seen)) << c.script;
}

// Versions DE and FR, each with a layer, over slots 1::::1 and 1::::2. One frame stands in DE's
// slot 1::::1; the other places start without a frame.
class LuaVersionsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        // Must come first, since fDocument and the record helpers belong to the base fixture. A
        // fatal failure there ends this SetUp too.
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // The VERSIONS functions take no document argument, so the fixture's document has to be
        // the front one.
        DocumentManager::Get().SetFrontDocument(fDocument);
        // The last two fields form the slot name: "1" and "2" give 1::::2. FR has no record there,
        // which later yields the "slot empty" answer.
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"DE2", "Sofa", "DE", "1", "2"}, {"FR1", "Lampe", "FR", "1", "1"}});
        Refresh();
        ASSERT_EQ(Error(), "");
        // The call has to answer zero or false here. The layers must exist before SlotFrame can
        // move a frame to the one named DE.
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        fFrame = SlotFrame("DE", "1::::1");
        // The first Refresh ran before the frame existed, so the versions are refreshed again with
        // it in place.
        Refresh();
    }
    // Makes a page item belong to a version's slot: its layer names the version and its script
    // label names the slot. Callers refresh afterwards, before they query.
    UIDRef SlotFrame(const char* layer, const char* slot)
    {
        const UIDRef frame = PageItemOnFirstPage(fFrames++);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(frame, PMString(layer), nullptr), kSuccess);
        InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionSlotTag"), PMString(slot));
        return frame;
    }
    // A text frame of a new story of its own in the slot, made on the version's layer.
    UIDRef TextSlotFrame(const char* layer, const char* slot)
    {
        IDataBase* db = fDocument.GetDataBase();
        // The frame is created on the active layer, so this has to precede CreateTextFrame;
        // nothing moves the frame afterwards as SlotFrame does.
        EXPECT_TRUE(Utils<ITBLayoutUtils>()->SetActiveLayer(fDocument, PMString(layer)));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // A story is created for each frame because threadframes accepts just text frames of two
        // different stories.
        const UIDRef frame =
            StoryUtils::CreateTextFrame(UIDRef(db, pages->GetNthPageUID(0)), PMRect(36, 100 + 60 * fFrames++, 200, 150),
                                        StoryUtils::CreateStory(db).GetUID(), -1);
        EXPECT_TRUE(frame.GetDataBase());
        InterfacePtr<IScriptLabel>(frame, IID_ISCRIPTLABEL)->SetTag(PMString("TBVersionSlotTag"), PMString(slot));
        return frame;
    }
    std::string Run(const std::string& script) const { return RunVersionsScript(std::string(kShow) + script); }

    // The frame in DE's slot 1::::1. It is a plain page item without text, which the threading
    // test relies on.
    UIDRef fFrame;
    // Shared by both frame helpers, so each new frame gets a number of its own.
    int32 fFrames = 0;
};

// Runs the queries first with nothing chosen in the panel, then with a selection, then with one
// version inactive.
TEST_F(LuaVersionsTest, QueriesReadTheFrontDocumentsVersionsSlotsAndPanelChoices)
{
    // With nothing selected, getinfo gives lists that hold the string 'nil' rather than empty
    // lists. A real nil could not show as 1=nil, since pairs skips absent keys; getselectedslots
    // does give an empty table.
    const struct {
        const char* script;
        const char* seen;
    } cases[] = {
        {"local r, c = VERSIONS.getselected() return r .. ',' .. c .. ',' .. tostring(VERSIONS.getselectedversion())",
         "0,0,nil"},
        {"return show(VERSIONS.getallversions())", "{1=DE,2=FR}"},
        {"return show(VERSIONS.getslotnames())", "{1=1::::1,2=1::::2}"},
        {"return show(VERSIONS.getframes('DE', '1::::1'))", "{1=FRAME}"},
        {"return VERSIONS.getframes('DE', '1::::1')[1]:x()", "36.0"},
        {"return tostring(VERSIONS.getframes('DE', '1::::2'))", "nil"},
        {"return tostring(VERSIONS.getframes('FR', '1::::1'))", "nil"},
        {"return show(VERSIONS.getinfo())",
         "{selectedslots={1=nil},selectedversions={1=nil},slots={1=1::::1,2=1::::2},versions={1=DE,2=FR}}"},
        {"return tostring(VERSIONS.getinfo().selectedslots[1] == 'nil')", "true"},
        {"return show(VERSIONS.getselectedslots())", "{}"},
        {"return tostring(VERSIONS.isactivedocumentversioned())", "true"},
    };
    // Compared in full here, unlike the error tables, so an extra key or entry in an answer fails
    // the case.
    for (const auto& c : cases) EXPECT_EQ(Run(c.script), c.seen) << c.script;

    // The panel's choices are set straight on the versions object; getselected hands back the same
    // row and column, 2 and 3.
    fVersions->SetSelectedRow(2);
    fVersions->SetSelectedColumn(3);
    fVersions->SetSelectedVersionName(PMString("FR"));
    // Given in reverse on purpose, to show below whether the answer keeps this order.
    fVersions->SetSelectedSlots({PMString("1::::2"), PMString("1::::1")});
    fVersions->SetSelectedVersionList({PMString("FR"), PMString("DE")});
    EXPECT_EQ(Run("local r, c = VERSIONS.getselected() return r .. ',' .. c .. ',' .. VERSIONS.getselectedversion()"),
              "2,3,FR");
    // The slots come back in slot order although 1::::2 was set first, while the versions keep the
    // order they were selected in, FR before DE.
    EXPECT_EQ(Run("local i = VERSIONS.getinfo() return show(i.selectedslots) .. show(i.selectedversions)"),
              "{1=1::::1,2=1::::2}{1=FR,2=DE}");
    // Slot by slot, the selected active versions in version order, each with its fill state.
    EXPECT_EQ(Run("return show(VERSIONS.getselectedslots())"),
              "{1={error=no error,frames={1=FRAME},records=RECORDSET,slot=1::::1,version=DE},"
              "2={error=slot occupied partially,records=RECORDSET,slot=1::::1,version=FR},"
              "3={error=slot occupied partially,records=RECORDSET,slot=1::::2,version=DE},"
              "4={error=slot empty,slot=1::::2,version=FR}}");
    // The record set holds just the records of that version and slot, here DE1.
    EXPECT_EQ(Run("return VERSIONS.getselectedslots()[1].records:size()"), "1");
    // A selected version that is not active is left out.
    fVersions->Get(PMString("FR"))->fActive = kFalse;
    // FR is still in the selected list, but DE alone remains for each slot: length 2, then DE
    // twice.
    EXPECT_EQ(Run("local s = VERSIONS.getselectedslots() return #s .. s[1].version .. s[2].version"), "2DEDE");
    EXPECT_EQ(Run("return show(VERSIONS.getallversions())"), "{1=DE}");
}

// The cases run in table order and build on each other: Extra is added, refused a second time,
// then removed. The last move needs the frame still on DE, so the refused moves before it must
// have left it there.
TEST_F(LuaVersionsTest, LayersAreMadeRemovedAndFramesMovedWithTheirErrors)
{
    const struct {
        const char* script;
        const char* seen;
    } cases[] = {
        {"VERSIONS.addlayer('Extra') return tostring(VERSIONS.layerexists('Extra'))", "true"},
        {"VERSIONS.addlayer('Extra')", "error: 1: addlayer failed, layer already exists"},
        {"VERSIONS.removelayer('Nope')", "error: 1: removelayer failed, layer does not exist"},
        {"VERSIONS.removelayer('Extra') return tostring(VERSIONS.layerexists('Extra'))", "false"},
        {"return tostring(VERSIONS.layerexists(7))", "false"},
        {"VERSIONS.movetolayer({}, 'FR')", "error: 1: bad argument #1 to 'movetolayer' (invalid frames parameter)"},
        {"VERSIONS.movetolayer(42, 'FR')", "error: 1: bad argument #1 to 'movetolayer' (invalid frames parameter)"},
        {"VERSIONS.movetolayer({[true] = 1}, 'FR')", "error: 1: unsupported array index type"},
        {"VERSIONS.movetolayer({1}, 'FR')", "error: 1: bad argument #1 to 'movetolayer' (invalid frames parameter)"},
        {"VERSIONS.movetolayer(VERSIONS.getframes('DE', '1::::1'), {})",
         "error: 1: bad argument #2 to 'movetolayer' (invalid string)"},
        {"VERSIONS.movetolayer(VERSIONS.getframes('DE', '1::::1'), 'Nope')", "error: 1: Invalid layer name"},
        {"VERSIONS.movetolayer({a = VERSIONS.getframes('DE', '1::::1')[1]}, 'FR') return 'moved'", "moved"},
    };
    // The frames table may have a string key such as a, but a boolean key is refused, and so is an
    // entry that is not a frame.
    for (const auto& c : cases) EXPECT_THAT(Run(c.script), StartsWith(c.seen)) << c.script;
    // Checks the last case's effect on the document itself, as the script reports no more than
    // that it got through.
    EXPECT_EQ(Utils<ITBLayoutUtils>()->GetLayerName(fFrame).GetUTF8String(), "FR");
}

TEST_F(LuaVersionsTest, TwoTextFramesAreThreadedOrTheScriptIsToldWhyNot)
{
    // Neither of these two places has a frame from SetUp, so [1] in the scripts below is the text
    // frame made here.
    const UIDRef first = TextSlotFrame("DE", "1::::2");
    const UIDRef second = TextSlotFrame("FR", "1::::1");
    // Without this the versions would not have been refreshed since the two frames were made, and
    // getframes has to find them.
    Refresh();
    // The order matters: the third case threads the two frames, and the same call is then refused
    // because they now share one story. The second case fails since fFrame is no text frame.
    const struct {
        const char* script;
        const char* seen;
    } cases[] = {
        {"VERSIONS.threadframes(VERSIONS.getframes('DE', '1::::2')[1], 1)",
         "error: 1: bad argument #2 to 'threadframes' (FRAME expected)"},
        {"VERSIONS.threadframes(VERSIONS.getframes('DE', '1::::1')[1], VERSIONS.getframes('FR', '1::::1')[1])",
         "error: 1: threadframes failed, the frames must be text frames of two stories"},
        {"VERSIONS.threadframes(VERSIONS.getframes('DE', '1::::2')[1], VERSIONS.getframes('FR', '1::::1')[1]) "
         "return 'threaded'",
         "threaded"},
        {"VERSIONS.threadframes(VERSIONS.getframes('DE', '1::::2')[1], VERSIONS.getframes('FR', '1::::1')[1])",
         "error: 1: threadframes failed, the frames must be text frames of two stories"},
    };
    for (const auto& c : cases) EXPECT_THAT(Run(c.script), StartsWith(c.seen)) << c.script;
    UIDList thread(fDocument.GetDataBase());
    // Asks for the thread from the C++ side, to confirm the link apart from the script's answer.
    ASSERT_TRUE(fVersions->GetThreadedFrames(first, thread));
    ASSERT_EQ(thread.Length(), 2);
    // The first argument of threadframes leads, so the second frame follows it at index 1.
    EXPECT_EQ(thread[1], second.GetUID());
}

}  // namespace
