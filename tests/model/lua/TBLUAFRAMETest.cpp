// The FRAME object over page items of a real document: its coordinates from the page or from a
// rule's origin, the edge and size setters and their errors, names in script labels.

#include "../../host/base/ImageFiles.h"
#include "FailingCommand.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBHTMLTable.h"
#include "ITBLUARuns.h"
#include "ITBProductGroupWrapper.h"
#include "TBRefCountedPtr.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"
#include "TBLUACELL.h"
#include "TBLUACommandProcessor.h"
#include "../tagproc/TaggedFrameDocument.h"

#include "../project/TBTestProjects.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "LocalHTTPServer.h"
#include "TBGraphicUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IDocument.h"
#include "layout/IGroupCmdData.h"
#include "layout/IHierarchy.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageList.h"
#include "layout/IQRCodeData.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "services/IUnitOfMeasureSettings.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <png.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Tests usually build a small document, hand one of its items to a script as the global "frame",
// and compare the text that comes back. What happened on the page is then read through the host's
// own interfaces and not through FRAME. Tests that need two FRAME objects of one item, or one with
// a rule's origin, set up a Lua state themselves.
class LuaFrameTest : public ModelHostTest {
protected:
    LuaFrameTest() : ModelHostTest("luaframe") {}
    // Items are marked for releasing their anchored frames through the pagination module.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // A document of its own: frames 0-2 on the page, 3 on the pasteboard.
    static std::unique_ptr<DocumentBuilder> NewDocument()
    {
        // Rectangles are left, top, right, bottom. The frames are apart from each other, and
        // frames 1 and 2 share the left edge 200. The fourth has negative x values, which puts it
        // left of the page.
        auto builder = std::make_unique<DocumentBuilder>();
        builder->TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(200, 36, 300, 86), "two")
            .TextFrame(0, PMRect(200, 136, 300, 186), "three")
            .TextFrame(0, PMRect(-300, 36, -200, 86), "off the page")
            .Build();
        return builder;
    }

    // The result text, or "error: " and the message; `frame` is the item as a FRAME.
    static std::string Run(const UIDRef& item, const std::string& script, ITBProject* project = nullptr)
    {
        TBLUACommandProcessor::Variable frame;
        frame.fName = PMString("frame", PMString::kDontTranslateDuringCall);
        frame.fType = TBLUACommandProcessor::kVariablePageItem;
        // For a variable of the page item type, fDocument carries the reference to the item
        // itself.
        frame.fDocument = item;
        K2Vector<TBLUACommandProcessor::Variable> variables;
        variables.push_back(frame);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        // A null project is passed on as well: such a run has no data source, which is what
        // several error cases depend on.
        processor.SetProject(project);
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        // The prefix lets one comparison check both the outcome and the text. A script that
        // succeeds and returns nothing gives the empty string, so comparing with "" means that it
        // ran without an error.
        return (ran ? "" : "error: ") + result.GetUTF8String();
    }

    static PMRect Bounds(const UIDRef& item)
    {
        // The path bounds leave the stroke out and are in pasteboard coordinates, so they stay
        // comparable when an item changes its parent or its layer.
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }

    static void Label(const UIDRef& item, const char* text)
    {
        // The label is written under the default key. Names set through frame:setname and the
        // labels getframe looks for are both read from there.
        InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
        ASSERT_TRUE(labels);
        labels->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey),
                       PMString(text, PMString::kDontTranslateDuringCall));
    }

    UIDRef Group(const UIDList& items)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> group(commands->QueryGroupCmd(items));
        EXPECT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
        // The command puts the new group in its item list, and its reference can be read there
        // only after the command has run.
        return group->GetItemList()->GetRef(0);
    }
};

// Setting left or top moves the frame and keeps its size, while right and bottom resize it: from
// left 36, right(236) gives width 200. A size of zero is allowed and a negative one is refused, as
// bottom(20) is with the top at 36. A unit in the text is converted, 10 cm being 10 * 72 / 2.54 =
// 283.4646 points. The second resize gives 36 + 30 = 66, so sizes are absolute.
TEST_F(LuaFrameTest, GettersSettersAndTheirErrorsWorkInTheFramesOwnSpace)
{
    struct Case {
        int32 fFrame;
        const char* fScript;
        const char* fSeen;
    };
    // The leading "1: " in the messages is Lua's line number in the script. In the getbounds case
    // "0" without a decimal point is the integer the script stored in its own table, while the
    // frame's answer stays the float 36.0. Frame 3 can be read, but the setter needs a page that
    // owns it.
    const Case cases[] = {
        {0, "return frame:x() .. ',' .. frame:y() .. ',' .. frame:right() .. ',' .. frame:bottom()",
         "36.0,36.0,136.0,86.0"},
        {0, "return frame:width() .. ',' .. frame:height()", "100.0,50.0"},
        {0, "return tostring(frame)", "{  left = 36, right = 136, top = 36, bottom = 86}"},
        {0, "frame:top(100) return frame:top() .. ',' .. frame:height() .. ',' .. frame:left()", "100.0,50.0,36.0"},
        {0, "return frame:left('10 cm')", "283.46456692913"},
        {0, "return frame:left('12')", "12.0"},
        {0, "frame:bottom(frame:top()) return frame:height()", "0.0"},
        {0, "return frame:right(236) .. ',' .. frame:width()", "236.0,200.0"},
        {0, "frame:bottom(20)", "error: 1: Failed to resize frame - cannot have a negative height"},
        {0, "frame:right(20)", "error: 1: Failed to resize frame - cannot have a negative width"},
        {0, "frame:left('abc')", "error: 1: failed to convert unit of measure"},
        {0, "frame:left({})", "error: 1: bad argument #1 to 'left' (invalid string)"},
        {3, "return frame:x() .. ',' .. frame:width()", "-300.0,100.0"},
        {3, "frame:top(10)", "error: 1: cannot find owner page"},
        {0,
         "local b = frame:getbounds() b.left = 0 return b.left .. ',' .. frame:getbounds().left .. ',' .. "
         "tostring(frame:getbounds() ~= frame:getbounds())",
         "0,36.0,true"},
        {0, "frame:delete() return frame:width()", "error: 1: FRAME is invalid"},
        {0, "frame:delete() frame:delete()", "error: 1: FRAME is invalid"},
        {0, "return tostring(frame:getdom()) .. ' ' .. tostring(frame:getdom('document'))", "TextFrame Document"},
        {0, "return FRAME.x(frame)", "36.0"},
        {0, "return FRAME.x(42)", "error: 1: bad argument #1 to 'x' (Tabrova FRAME expected, got number)"},
        {0, "frame:moveto(frame:x(), frame:y()) return frame:x()", "36.0"},
        {0, "frame:moveto(0, 0) return frame:x() .. ',' .. frame:y()", "0.0,0.0"},
        {0, "frame:moverel('10 cm', 0) return frame:x()", "319.46456692913"},
        {0, "frame:moverel(0, -10) return frame:y()", "26.0"},
        {0, "frame:resize(100, 50) frame:resize(30, 40) return tostring(frame)",
         "{  left = 36, right = 66, top = 36, bottom = 76}"},
        {0, "frame:resize('abc', 10)", "error: 1: cannot convert abc to points"},
        {0, "frame:moveto({}, 10)", "error: 1: bad argument #1 to 'moveto' (invalid string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        // Each case gets a new document, so a frame moved or deleted by one does not change the
        // numbers of the next.
        const auto document = NewDocument();
        const UIDRef item = document->GetFrame(c.fFrame);
        const PMRect before = Bounds(item);
        const std::string seen = Run(item, c.fScript);
        if (std::string(c.fSeen).rfind("error: ", 0) == 0) {
            // Only the start is compared, because the message goes on with the text of the script
            // after a blank line.
            EXPECT_THAT(seen, StartsWith(c.fSeen));
            // A failing setter changes nothing.
            if (std::string(c.fScript).find("delete") == std::string::npos) {
                // Scripts that delete the frame are left out, since afterwards there is no item to
                // measure.
                EXPECT_EQ(Bounds(item), before);
            }
        } else {
            EXPECT_EQ(seen, c.fSeen);
        }
    }
}

// Lua itself turns '12' into a number, which is taken as points. The bytes 194 and 160 are a
// no-break space in UTF-8; Lua does not accept them in a number, so the text is read with the
// ruler units: 10 mm is 28.3465 points and 1 inch is 72. A unit in the text wins over the ruler,
// as '1 in' shows across. Width and height are both read here in the horizontal unit, so a height
// of 1 gives 2.8346.
TEST_F(LuaFrameTest, ATextWithoutAUnitIsReadInTheDocumentsRulerUnitsUnlessLuaReadsItAsANumber)
{
    struct Case {
        const char* fScript;
        const char* fSeen;
    };
    // Millimetres across, inches down; the blank after the figures is a no-break space, as a
    // text taken from a document's field may end.
    const Case cases[] = {
        {"return frame:left('12')", "12.0"},
        {"return frame:top('12')", "12.0"},
        {"return frame:left('10\\194\\160')", "28.346456692913"},
        {"return frame:width('10\\194\\160')", "28.346456692913"},
        {"return frame:top('1\\194\\160')", "72.0"},
        {"return frame:bottom('2\\194\\160')", "144.0"},
        {"return frame:right('1 in')", "72.0"},
        {"return frame:height('1\\194\\160')", "2.8346456692913"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        const auto document = NewDocument();
        const UIDRef item = document->GetFrame(0);
        IDataBase* db = item.GetDataBase();
        // The database's root is the document, and the ruler units belong to the document's
        // workspace.
        InterfacePtr<IDocument> owner(db, db->GetRootUID(), IID_IDOCUMENT);
        InterfacePtr<IUnitOfMeasureSettings> units(owner->GetDocWorkSpace(), IID_IUNITOFMEASURESETTINGS);
        ASSERT_TRUE(units);
        // The two axes get different units so that a value read with the wrong one shows: 1 is
        // 2.8346 points in one and 72 in the other.
        units->SetXUnit(1);  // millimetres
        units->SetYUnit(3);  // inches
        EXPECT_EQ(Run(item, c.fScript), c.fSeen);
    }
}

TEST_F(LuaFrameTest, AnotherFrameOfADeletedItemIsInvalidAndHandsTheHostNothing)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(0);
    // Run offers one FRAME, and this needs two Lua objects for the same page item. Deleting
    // through one must be noticed by the other.
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    for (const char* name : {"one", "two"}) {
        // The constructor leaves the new object on top of Lua's stack, and lua_setglobal takes it
        // off again under the name.
        TBLUACommandProcessor::l_FRAME_constructor(state, item);
        lua_setglobal(state, name);
    }
    // The script counts how many of the eight listed methods fail with the message for a missing
    // item. On success the returned text is on top of the stack, on failure the error message is.
    ASSERT_EQ(luaL_dostring(state,
                            "one:delete() local refused = 0 "
                            "for _, m in ipairs({'width', 'top', 'moveto', 'duplicate', 'getbounds', 'delete', "
                            "'setimageindex', 'datamatrix'}) do "
                            "  local ok, message = pcall(two[m], two, 1, 1) "
                            "  if not ok and tostring(message):find('FRAME is invalid') then refused = refused + 1 end "
                            "end "
                            "return refused .. ';' .. two:x() .. ',' .. two:y() .. ';' .. tostring(two) .. ';' .. "
                            "tostring(two:getframe('one'))"),
              LUA_OK)
        << lua_tostring(state, -1);
    // All eight are refused, while x, y, tostring and getframe answer with zeros or nil instead of
    // raising an error.
    EXPECT_STREQ(lua_tostring(state, -1), "8;0.0,0.0;{  left = 0, right = 0, top = 0, bottom = 0};nil");
    TBLUACommandProcessor::luaClose(state);
}

// A script may call a FRAME's finalizer itself, twice even: the FRAME then refuses every call.
TEST_F(LuaFrameTest, AFinalizedFrameRefusesEveryCall)
{
    const auto document = NewDocument();
    // Lua also runs the finalizer when the object is collected or the state closes, so it has to
    // bear being called more than once. The message has no line number here because pcall calls
    // the method directly, not from a line of the script.
    EXPECT_EQ(Run(document->GetFrame(0),
                  "frame:__gc() frame:__gc() collectgarbage() "
                  "local ok, e = pcall(frame.width, frame) return tostring(ok) .. ' ' .. e"),
              "false FRAME is invalid");
    // The whole message is pinned once here: the error, a blank line and the script's text. Other
    // tests compare just its beginning.
    EXPECT_EQ(Run(document->GetFrame(0), "FRAME.__gc(frame) return frame:getdom()"),
              "error: 1: FRAME is invalid\n\nFRAME.__gc(frame) return frame:getdom()");
}

TEST_F(LuaFrameTest, SizesSetIncludeTheStrokeAndSizesReadLeaveItOut)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(0);
    // The stroke is set through a host command so that the frame has a weight of 2 points before
    // any script measures it.
    InterfacePtr<ICommand> stroke(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(item), 2.0));
    ASSERT_EQ(CmdUtils::ProcessCommand(stroke), kSuccess);
    // Asking for 100 leaves 98 for the path, since the 2 points of stroke are counted in. Setter
    // and getter both answer 98, so writing back a width that was read would shrink a stroked
    // frame.
    EXPECT_EQ(Run(item, "return frame:width(100) .. ',' .. frame:width()"), "98.0,98.0");
    // Without a stroke the size asked for and the size read are the same.
    EXPECT_EQ(Run(document->GetFrame(1), "return frame:width(100) .. ',' .. frame:height(70)"), "100.0,70.0");
}

TEST_F(LuaFrameTest, NamedFramesAreFoundByTheirLabelsInsideTheEnclosingGroup)
{
    const auto document = NewDocument();
    const UIDRef one = document->GetFrame(0), two = document->GetFrame(1), three = document->GetFrame(2);
    // The same call is tried before any grouping, because the search needs a group around the
    // frame it starts from.
    EXPECT_THAT(Run(one, "frame:getgroupframe('logo')"), StartsWith("error: 1: frame is not member of a group"));
    // The name is found inside a label that is itself a script, after other statements and with
    // either kind of quotes.
    Label(three, "print(1) frame:setname('logo')");
    Label(two, "frame:setname(\"logo\")");
    UIDList pair(two);
    pair.Append(three);
    const UIDRef inner = Group(pair);
    UIDList outer(one);
    outer.Append(inner);
    // The frame asking sits in the outer group and the named ones in the inner, so the search has
    // to go down into nested groups. Both named frames begin at x 200, so 200.0 is the answer for
    // either.
    Group(outer);
    EXPECT_EQ(Run(one, "return frame:getgroupframe('logo'):x()"), "200.0");
    // Names are compared with their case here, unlike the labels getframe looks for.
    EXPECT_THAT(Run(one, "frame:getgroupframe('Logo')"), StartsWith("error: 1: cannot find named frame"));
    EXPECT_THAT(Run(one, "frame:getgroupframe({})"), HasSubstr("bad argument #1 to 'getgroupframe'"));
    // Called in a running script, setname returns no value at all: select('#', ...) counts 0
    // results, where a returned nil would count as 1.
    EXPECT_EQ(Run(one, "return select('#', frame:setname('logo'))"), "0");
}

TEST_F(LuaFrameTest, GetFrameFindsALabelRegardlessOfCaseAndAnswersNilOtherwise)
{
    const auto document = NewDocument();
    const UIDRef one = document->GetFrame(0), two = document->GetFrame(1);
    Label(two, "Price");
    UIDList pair(one);
    pair.Append(two);
    const UIDRef group = Group(pair);
    // The group itself is the FRAME here and the search goes through its members. A missing label
    // gives nil and not an error, so a script can test for it.
    EXPECT_EQ(Run(group, "return frame:getframe('PRICE'):x()"), "200.0");
    EXPECT_EQ(Run(group, "return tostring(frame:getframe('weight'))"), "nil");
    EXPECT_THAT(Run(group, "frame:getframe({})"), HasSubstr("(invalid string)"));
}

TEST_F(LuaFrameTest, AFrameOfARuleMeasuresFromTheRulesOriginAndMovesThere)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(1);
    const PMRect page = Bounds(item);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    // The rule's corner 20 points left of and 30 above the item.
    TBLUACommandProcessor::l_FRAME_constructor(state, item, PMPoint(page.Left() - 20, page.Top() - 30), item);
    lua_setglobal(state, "frame");
    ASSERT_EQ(luaL_dostring(state,
                            "local before = frame:x() .. ',' .. frame:y() frame:moveto(5, 6) "
                            "return before .. ';' .. frame:x() .. ',' .. frame:y()"),
              LUA_OK)
        << lua_tostring(state, -1);
    EXPECT_STREQ(lua_tostring(state, -1), "20.0,30.0;5.0,6.0");
    // The origin stays while the frame moves: left - 20 + 5 is 15 points left of where the item
    // was.
    EXPECT_EQ(Bounds(item).Left(), page.Left() - 15);
    TBLUACommandProcessor::luaClose(state);
}

// The item's parent, when it is a spread's share of a layer (a free page item, not anchored).
UID FreeLayerOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // Either step may find nothing, and a null pointer is passed along until the last line turns
    // it into kInvalidUID. An anchored item has a parent that is no spread layer, so it ends up
    // there too.
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    InterfacePtr<ISpreadLayer> layer(parent, IID_ISPREADLAYER);
    return layer ? ::GetUIDRef(parent.get()).GetUID() : kInvalidUID;
}

TEST_F(LuaFrameTest, DuplicateLaysTheCopyOverTheItemInItsParentAndKeepsARulesOrigin)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(0);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
    // Counted before the script, which adds one child and deletes one. An equal count afterwards
    // shows that the copy went into the same parent.
    const int32 before = parent->GetChildCount();
    // The 42 is not a cell and is ignored. The copy is printed after the original is deleted, so
    // it must be an item of its own.
    EXPECT_EQ(Run(item, "local copy = frame:duplicate(42) frame:delete() return tostring(copy)"),
              "{  left = 36, right = 136, top = 36, bottom = 86}");
    EXPECT_EQ(parent->GetChildCount(), before) << "one copy in the item's parent, the item gone";

    const UIDRef two = document->GetFrame(1);
    const PMRect bounds = Bounds(two);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    // The origin is 10 points left of and above the frame. The copy reading 10,10 shows that it
    // took the origin over; measured from the page it would give the frame's page position.
    TBLUACommandProcessor::l_FRAME_constructor(state, two, PMPoint(bounds.Left() - 10, bounds.Top() - 10), two);
    lua_setglobal(state, "frame");
    ASSERT_EQ(luaL_dostring(state, "local copy = frame:duplicate() return copy:x() .. ',' .. copy:y()"), LUA_OK)
        << lua_tostring(state, -1);
    EXPECT_STREQ(lua_tostring(state, -1), "10.0,10.0");
    // The pcall returns false and the message, and select(2, ...) picks the message. Inside a rule
    // the operation is refused before the argument matters, since 42 names no layer here.
    ASSERT_EQ(luaL_dostring(state, "return select(2, pcall(frame.movetolayer, frame, 42))"), LUA_OK);
    EXPECT_THAT(lua_tostring(state, -1), HasSubstr("operation not allowed in formatting rule"));
    ASSERT_EQ(luaL_dostring(state, "return select(2, pcall(frame.releaseanchored, frame))"), LUA_OK);
    EXPECT_THAT(lua_tostring(state, -1), HasSubstr("operation not allowed in formatting rule"));
    TBLUACommandProcessor::luaClose(state);
}

TEST_F(LuaFrameTest, MoveToLayerTakesAnExistingLayerByNameAndKeepsThePlace)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(0);
    const PMRect bounds = Bounds(item);
    const UID layer = FreeLayerOf(item);
    // An unknown name is refused and no layer is made for it, so the item's parent must still be
    // the same.
    EXPECT_THAT(Run(item, "frame:movetolayer('text')"), StartsWith("error: 1: Invalid layer name"));
    EXPECT_EQ(FreeLayerOf(item), layer);
    IDataBase* db = item.GetDataBase();
    InterfacePtr<ICommand> text(LayerCommandUtils::CreateNewLayerCmd(UIDRef(db, db->GetRootUID()), PMString("text")));
    ASSERT_EQ(CmdUtils::ProcessCommand(text), kSuccess);
    EXPECT_EQ(Run(item, "frame:movetolayer('text')"), "");
    EXPECT_NE(FreeLayerOf(item), layer);
    // A different parent alone could also mean that the item had lost its layer. This shows that
    // it sits on a spread layer again.
    EXPECT_NE(FreeLayerOf(item), kInvalidUID);
    EXPECT_EQ(Bounds(item), bounds);
}

TEST_F(LuaFrameTest, ReleaseAnchoredFreesTheItemsAnchoredInTheFramesText)
{
    const auto document = NewDocument();
    const UIDRef host = document->GetFrame(0);
    InterfacePtr<IHierarchy> layer(host.GetDataBase(), FreeLayerOf(host), IID_IHIERARCHY);
    ASSERT_TRUE(layer);
    // The number of free items before anchoring. Both later counts are measured against it.
    const int32 free = layer->GetChildCount();
    InterfacePtr<ITextModel> story(document->GetStory(0), IID_ITEXTMODEL);
    // Room in the frame's text for both: anchors in overset text stay where they are.
    EXPECT_EQ(Run(host, "frame:resize(400, 400)"), "");
    // The frames are made small so that they fit as anchored items into the enlarged text frame.
    // The position is set anew in each turn, so both are anchored at index 1.
    for (int32 i : {1, 2}) {
        EXPECT_EQ(Run(document->GetFrame(i), "frame:resize(10, 10)"), "");
        int32 position = 1;
        PMString error;
        ASSERT_EQ(TBGraphicUtils::Anchor(document->GetFrame(i), story.get(), position, error), kSuccess)
            << error.GetUTF8String();
    }
    // Anchored frames are no longer direct children of the layer. Without this check the final
    // count could match although nothing had been anchored.
    ASSERT_EQ(layer->GetChildCount(), free - 2);
    {
        // The block ends the command sequence before the script runs, so the mark on the host
        // frame is already in place when releaseanchored looks for it.
        CmdUtils::SequenceContext sequence;
        PaginationModuleDouble::Of(host)->SetAttribute(
            PMString(ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsKey, PMString::kDontTranslateDuringCall),
            PMString(ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsYes, PMString::kDontTranslateDuringCall));
    }
    EXPECT_EQ(Run(host, "frame:releaseanchored()"), "");
    EXPECT_EQ(layer->GetChildCount(), free) << "both anchored frames free on the page again";
}

// A graphic frame of 200 x 100 points at (10, 10) of the page, holding a 200 x 100 image or nothing.
class LuaFrameContentTest : public LuaFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LuaFrameTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // New items go to the layer share that page items of the first page belong to, not to the
        // page itself.
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(layer, PMRect(10, 10, 210, 110));
        fEmpty = FrameUtils::CreateSpline(layer, PMRect(300, 10, 400, 110));
        // The picture has the frame's own size, 200 by 100, so the first offsets and scales in the
        // tests start from 0 and 1.
        ImageFiles::Write(fSandbox / "picture.png", ImageFiles::PNG(200, 100));
        // ImportGraphic answers 1 for success, unlike the host's commands, which answer kSuccess.
        ASSERT_EQ(TBGraphicUtils::ImportGraphic(fFrame, IDFile(fSandbox / "picture.png"), 0, nullptr), 1);
    }
    // The content is looked up anew at each call, because a script may replace it and a reference
    // kept from before would name the old item.
    UIDRef Content() const { return Content(fFrame); }
    static UIDRef Content(const UIDRef& frame)
    {
        UIDRef content;
        TBGraphicUtils::GetContentUIDRef(frame, content);
        return content;
    }
    // The bytes as a Lua string literal.
    static std::string LuaQuoted(const std::string& bytes)
    {
        // Each byte becomes a decimal escape, so "A", zero, "B" is written as '\65\0\66'. The
        // script stays plain ASCII, and quotes, zero bytes and UTF-8 arrive in Lua unchanged. The
        // next backslash or the closing quote ends each number, so short ones need no padding.
        std::string out = "'";
        for (unsigned char c : bytes) out += "\\" + std::to_string(c);
        return out + "'";
    }
    void Crop(ClassID attribute, const PMReal& value)
    {
        InterfacePtr<ICommand> command(
            Utils<IGraphicAttributeUtils>()->CreateRealAttributeCmd(UIDList(fFrame), attribute, value));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    PMReal CropOf(ClassID attribute) const
    {
        InterfacePtr<IGraphicAttributes> attributes(fFrame, IID_IGRAPHICATTRIBUTES);
        // Starts at -1 so that an attribute that could not be read is not taken for a crop cleared
        // to 0.
        PMReal value = -1;
        attributes->GetReal(attribute, value);
        return value;
    }

    // Made anew for each test: fFrame starts with the picture, fEmpty without content. A test that
    // fills fEmpty does not affect the next.
    UIDRef fDocument;
    UIDRef fFrame;
    UIDRef fEmpty;
};

TEST_F(LuaFrameContentTest, ContentIsMovedScaledSizedAndAlignedInsideTheFrame)
{
    EXPECT_EQ(Run(fFrame, "return tostring(frame:hascontent()) .. ',' .. frame:contentwidth()"), "true,200.0");
    EXPECT_EQ(Run(fEmpty, "return tostring(frame:hascontent())"), "false");
    // Methods that need content differ on an empty frame: measuring, scaling and fitting raise an
    // error, while aligning does nothing.
    EXPECT_THAT(Run(fEmpty, "frame:contentwidth()"), StartsWith("error: 1: frame has no content"));
    EXPECT_THAT(Run(fEmpty, "frame:scalecontent(2)"), StartsWith("error: 1: frame has no content"));
    EXPECT_THAT(Run(fEmpty, "frame:fitcontent()"), StartsWith("error: 1: fit content failed"));
    EXPECT_EQ(Run(fEmpty, "frame:aligncontent('nowhere')"), "") << "nothing to align: the name is not read";

    EXPECT_EQ(Run(fFrame, "frame:movecontent('5mm', '5mm')"), "");
    // 5 mm is 5 * 72 / 25.4 = 14.1732 points. Content and frame shared their corner before, so the
    // move is the whole distance between them.
    EXPECT_NEAR(ToDouble(Bounds(Content()).Left() - Bounds(fFrame).Left()), 14.1732, 1e-3);
    EXPECT_NEAR(ToDouble(Bounds(Content()).Top() - Bounds(fFrame).Top()), 14.1732, 1e-3);
    EXPECT_THAT(Run(fFrame, "frame:movecontent({}, 0)"), HasSubstr("(invalid string)"));

    EXPECT_EQ(Run(fFrame, "frame:aligncontent('bottomcentre')"), "");
    EXPECT_EQ(Bounds(Content()).Bottom(), Bounds(fFrame).Bottom());
    // Only the exact spelling is accepted: the American one and capital letters are refused once
    // there is something to align.
    for (const char* refused : {"bottomcenter", "BottomCentre"})
        EXPECT_THAT(Run(fFrame, std::string("frame:aligncontent('") + refused + "')"),
                    StartsWith("error: 1: invalid alignment option"));

    // The setter answers with the new width, 3 * 72 / 2.54 = 85.0394 points. A plain number, as in
    // the next line, is in points.
    EXPECT_NEAR(std::stod(Run(fFrame, "return frame:contentwidth('3cm')")), 85.0394, 1e-3);
    EXPECT_NEAR(std::stod(Run(fFrame, "return frame:contentheight(40)")), 40.0, 1e-6);

    const PMRect before = Bounds(Content());
    // The value is a factor and not a percentage: 1.2 makes the content a fifth larger. It grows
    // around its centre, so its corner moves while the centre stays.
    EXPECT_EQ(Run(fFrame, "frame:scalecontent(1.2)"), "");
    const PMRect scaled = Bounds(Content());
    EXPECT_NEAR(ToDouble(scaled.Width()), ToDouble(before.Width()) * 1.2, 1e-6);
    EXPECT_NEAR(ToDouble(scaled.GetCenter().X()), ToDouble(before.GetCenter().X()), 1e-6);
    EXPECT_NEAR(ToDouble(scaled.GetCenter().Y()), ToDouble(before.GetCenter().Y()), 1e-6);
}

TEST_F(LuaFrameContentTest, FittingClearsTheCropsFirstAndAFailedFitOfTheFrameIsReported)
{
    // The crop is set first so that fitting has something to clear. If it were kept, the fit would
    // work on part of the picture.
    ASSERT_NO_FATAL_FAILURE(Crop(kCropLeftAttrBoss, 12.5));
    // The picture is twice as wide as high, so in a frame of 100 by 100 it fits at 100 by 50. That
    // is why the width equals the frame's and the centres must agree in height.
    EXPECT_EQ(Run(fFrame, "frame:resize(100, 100) frame:fitcontent()"), "");
    EXPECT_EQ(CropOf(kCropLeftAttrBoss), 0.0);
    EXPECT_NEAR(ToDouble(Bounds(Content()).Width()), 100.0, 1e-6) << "the whole image shown, as wide as the frame";
    EXPECT_NEAR(ToDouble(Bounds(Content()).GetCenter().Y()), ToDouble(Bounds(fFrame).GetCenter().Y()), 1e-6);

    EXPECT_EQ(Run(fFrame, "frame:fillcontent()"), "");
    // Filling takes the larger scale: the height reaches 100 and the width 200, so the picture
    // reaches beyond the frame.
    EXPECT_NEAR(ToDouble(Bounds(Content()).Height()), 100.0, 1e-6);

    const PMRect frame = Bounds(fFrame);
    {
        // The refusal lasts as long as this block. The same call after it has to succeed, which
        // shows that the failure came from the refused command.
        FailingCommand refuse(kFitFrameToContentCmdBoss, 1);
        // The host's own message, where it gives one.
        EXPECT_THAT(Run(fFrame, "frame:fitframetocontent()"), StartsWith("error: 1: An unexpected error"));
    }
    EXPECT_EQ(Bounds(fFrame), frame);
    EXPECT_EQ(Run(fFrame, "frame:fitframetocontent()"), "");
    EXPECT_EQ(Bounds(fFrame), Bounds(Content()));
    // An empty frame is left alone without an error here, whereas fitcontent raises one for it.
    EXPECT_EQ(Run(fEmpty, "frame:fitframetocontent()"), "");
}

TEST_F(LuaFrameContentTest, StrokesAndColoursComeFromTheDocumentsSwatches)
{
    Utils<ITBLayoutUtils> layout;
    // The document's own stroke colour, as a document made by the host has it.
    InterfacePtr<ICommand> black(SwatchUtils::CreateNewSwatchCmd(
        fEmpty.GetDataBase(), PMString("Black", PMString::kDontTranslateDuringCall), {ISwatch::kCMYK, {0, 0, 0, 100}}));
    // The swatch has to exist before the stroke is applied, because the test expects the default
    // stroke colour to be this one.
    ASSERT_EQ(CmdUtils::ProcessCommand(black), kSuccess);
    const UID blackSwatch = black->GetItemListReference().At(0);
    // Weight 0 comes first, so that the next call really makes a stroke out of none.
    EXPECT_EQ(Run(fEmpty, "frame:applyframestroke(0)"), "");
    EXPECT_EQ(layout->GetStrokeWeight(fEmpty), 0.0);
    EXPECT_EQ(Run(fEmpty, "frame:applyframestroke(2)"), "");
    EXPECT_EQ(layout->GetStrokeWeight(fEmpty), 2.0);
    UID stroke = kInvalidUID;
    const ErrorCode got = Utils<IGraphicAttributeUtils>()->GetUIDAttribute(fEmpty, kStrokeSwatchAttrBoss, &stroke);
    EXPECT_EQ(got, kSuccess);
    EXPECT_EQ(stroke, blackSwatch) << "a stroke made from nothing gets the default swatch";

    // The text gives the four CMYK parts by letter and value. The swatch's first and last
    // components are checked, cyan 100 and black 0.
    EXPECT_EQ(Run(fEmpty, "frame:applycolor('c100m0y0k0')"), "");
    InterfacePtr<IPageItemAppearance> appearance(fEmpty, IID_IPAGEITEMAPPEARANCE);
    InterfacePtr<ISwatch> fill(fEmpty.GetDataBase(), appearance->GetFillSwatch(), IID_ISWATCH);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetColor().fModel, ISwatch::kCMYK);
    EXPECT_EQ(fill->GetColor().fValues[0], 100.0);
    EXPECT_EQ(fill->GetColor().fValues[3], 0.0);

    EXPECT_EQ(Run(fEmpty, "frame:applyframecolor('#FF0000')"), "");
    Utils<IGraphicAttributeUtils>()->GetUIDAttribute(fEmpty, kStrokeSwatchAttrBoss, &stroke);
    // Remembered so that the second method, given the same colour, can be shown to end with the
    // same swatch and not with another one of equal value.
    const UID red = stroke;
    EXPECT_NE(red, blackSwatch);
    EXPECT_EQ(Run(fEmpty, "frame:setframecolor('#FF0000')"), "");
    Utils<IGraphicAttributeUtils>()->GetUIDAttribute(fEmpty, kStrokeSwatchAttrBoss, &stroke);
    EXPECT_EQ(stroke, red);
    EXPECT_THAT(Run(fEmpty, "frame:applycolor({})"), HasSubstr("(invalid string)"));
    EXPECT_THAT(Run(fEmpty, "frame:applyobjectstyle('Nowhere')"), StartsWith("error: 1: "));
}

// Collects what a shell command prints, byte for byte, zero bytes included. The exit status is not
// looked at: a reader that is not installed or finds no code shows up as an empty text, which then
// fails the caller's comparison.
std::string ReadOut(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, read);
        pclose(pipe);
    }
    return out;
}

// The code's matrix drawn as a scanner sees it printed, and what zbarimg reads from it.
std::string ReadQRCode(const UIDRef& item, const std::filesystem::path& file)
{
    InterfacePtr<IQRCodeData> code(item, IID_IQRCODEDATA);
    if (!code) return "<no code>";
    // Each module becomes 4 by 4 pixels, and a white margin of 4 modules runs around the symbol,
    // as QR readers expect.
    constexpr int32 kScale = 4, kQuiet = 4;
    // For a code of 21 modules this gives (21 + 8) * 4 = 116 pixels a side.
    const int32 side = (code->GetSize() + 2 * kQuiet) * kScale;
    std::vector<uint8> pixels(static_cast<size_t>(side) * static_cast<size_t>(side), 0xFF);
    // Pixel 0 asks for module -4 and pixel 16 for module 0, so the margin asks for modules outside
    // the symbol and stays white when they are not set.
    for (int32 y = 0; y < side; ++y)
        for (int32 x = 0; x < side; ++x)
            if (code->GetModule(x / kScale - kQuiet, y / kScale - kQuiet))
                pixels[static_cast<size_t>(y * side + x)] = 0;
    png_image image{};
    // libpng's simplified interface needs the structure zeroed and its version set before anything
    // else is done with it.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_GRAY;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) return "<not written>";
    // The reader ends its output with a line break, which the loop below removes so that the text
    // can be compared exactly.
    std::string out = ReadOut("zbarimg --quiet --raw '" + file.string() + "' 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// What the Data Matrix symbol embedded as the frame's image decodes to, byte for byte.
std::string ReadDataMatrix(const UIDRef& frame, const std::filesystem::path& file)
{
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return "<no content>";
    IDataBase* db = frame.GetDataBase();
    // The symbol is an embedded picture, so its bytes are in the link's resource and not in a
    // file. Each step may be missing, and a marker text is returned then so that the failed
    // comparison shows it.
    InterfacePtr<ILink> link(db, LinkUtils::GetLinkOf(content), IID_ILINK);
    InterfacePtr<ILinkResource> resource(link ? InterfacePtr<ILinkResource>(db, link->GetResource(), IID_ILINKRESOURCE)
                                              : InterfacePtr<ILinkResource>());
    if (!resource) return "<not embedded>";
    const std::vector<uint8>& bytes = resource->GetEmbeddedData();
    // The temporary stream is destroyed at the end of this statement, which closes the file. The
    // reader started next therefore sees it complete.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadOut("dmtxread '" + file.string() + "' 2>/dev/null");
}

TEST_F(LuaFrameContentTest, CodesReplaceTheContentAndDecodeToWhatTheScriptGave)
{
    EXPECT_EQ(Run(fEmpty, "frame:qrcodehyperlink('https://example.com/p?id=7', 'Black')"), "");
    EXPECT_EQ(ReadQRCode(Content(fEmpty), fSandbox / "link.png"), "https://example.com/p?id=7");
    // The frame still holds the code from the call before, so this also shows that a new code
    // replaces the old one.
    EXPECT_EQ(Run(fEmpty, "frame:qrcodetext('plain words')"), "");
    EXPECT_EQ(ReadQRCode(Content(fEmpty), fSandbox / "text.png"), "plain words");
    EXPECT_EQ(Run(fEmpty,
                  "frame:qrcodevcard('Ada', 'Lovelace', 'Analyst', '+44 1', '+44 2', 'ada@example.com', "
                  "'example.com', 'Engines Ltd', '1 Street', 'London', 'LDN', 'N1', 'UK')"),
              "");
    const std::string card = ReadQRCode(Content(fEmpty), fSandbox / "card.png");
    for (const char* field : {"Lovelace", "Ada", "Analyst", "ada@example.com", "Engines Ltd", "London", "UK"})
        EXPECT_THAT(card, HasSubstr(field));
    // The card takes thirteen texts. With twelve the last is missing, and that is an error and not
    // an empty field.
    EXPECT_THAT(Run(fEmpty, "frame:qrcodevcard('1','2','3','4','5','6','7','8','9','10','11','12')"),
                HasSubstr("invalid string"));

    // Plain ASCII, one letter of two UTF-8 bytes, and a zero byte in the middle. The third needs
    // its length given, because a string made from the literal alone would end at the zero.
    const std::string texts[] = {"ABC123", "\xC3\xA9", std::string("A\0B", 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Run(fFrame, "frame:datamatrix(" + LuaQuoted(text) + ")"), "");
        EXPECT_EQ(ReadDataMatrix(fFrame, fSandbox / "symbol.bmp"), text);
    }
    const UIDRef symbol = Content();
    // An empty text cannot be encoded. The symbol's reference is the same afterwards, so the old
    // content must not be removed before the new code exists.
    EXPECT_THAT(Run(fFrame, "frame:datamatrix('')"), StartsWith("error: 1: dmtxEncodeCreate failed"));
    EXPECT_EQ(Content(), symbol) << "a code that fails leaves the content the frame had";
}

TEST_F(LuaFrameContentTest, AnImageIndexIsStoredAsTheFramesCommandAndBadIndexesAreRefused)
{
    EXPECT_THAT(Run(fEmpty, "frame:setimageindex(0)"), HasSubstr("(invalid index)"));
    EXPECT_THAT(Run(fEmpty, "frame:setimageindex('two')"), HasSubstr("(invalid integer)"));
    // The index 1.9 is cut to 1. The answer is false because this frame shows no picture, yet the
    // command is stored all the same, as the next check reads it.
    EXPECT_EQ(Run(fEmpty, "return tostring(frame:setimageindex(1.9))"), "false");
    PMString command;
    Utils<ITBUtils>()->GetComputedFieldCommand(fEmpty, command);
    EXPECT_EQ(command.GetUTF8String(), "GETIMAGE(1)");
    EXPECT_EQ(Run(fEmpty, "frame:setcomputedfieldcommand('GETIMAGE(2)')"), "");
    Utils<ITBUtils>()->GetComputedFieldCommand(fEmpty, command);
    EXPECT_EQ(command.GetUTF8String(), "GETIMAGE(2)");
    Utils<ITBUtils>()->ClearComputedFieldComamnd(fEmpty);
    EXPECT_EQ(Utils<ITBUtils>()->GetComputedFieldCommand(fEmpty, command), 0) << "no command left";
    // Without a project the call stops at the missing data source, so the address is not what the
    // message is about.
    EXPECT_THAT(Run(fEmpty, "frame:inserthttpimage('http://127.0.0.1:1/x.png')"),
                StartsWith("error: 1: data source not available"));
    // With no command and no data source an update does nothing and raises no error.
    EXPECT_EQ(Run(fEmpty, "frame:updatecontent()"), "");
}

TEST_F(LuaFrameContentTest, AnImageFromTheWebIsPlacedAndAFailedDownloadKeepsThePictureThere)
{
    std::filesystem::create_directories(fSandbox / "Workspace");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    fHost->RunIdle();
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    ASSERT_TRUE(project);
    const auto png = ImageFiles::PNG(30, 20);
    // The server has a single path. Any other address on it, such as the one used below, gives no
    // picture.
    LocalHTTPServer server({{"/img/lamp.png", std::string(png.begin(), png.end())}});
    EXPECT_EQ(Run(fEmpty, "frame:inserthttpimage('" + server.URL("/img/lamp.png") + "')", project.get()), "");
    EXPECT_NE(Content(fEmpty), UIDRef::gNull);
    const UIDRef kept = Content(fFrame);
    // If the frame were empty already, the last comparison would hold without showing anything.
    ASSERT_NE(kept, UIDRef::gNull);
    EXPECT_THAT(Run(fFrame, "frame:inserthttpimage('" + server.URL("/img/gone.png") + "')", project.get()),
                StartsWith("error: 1: image dowload failed"));
    EXPECT_EQ(Content(fFrame), kept) << "the old picture stays when no new one came";
}

// Tagged frames of the data source "Shop": record 1's field "Image" names three pictures
// (20, 30 and 40 points wide), record 2's one (50 wide), found in the sandbox's Images folder
// and placed at their own size.
class LuaFrameFieldTest : public LuaFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LuaFrameTest::SetUp());
        std::filesystem::create_directories(fSandbox / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
        fHost->RunIdle();
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        // The widths differ from each other, as do the names. Picture tells them apart by the file
        // name.
        const std::pair<const char*, int32> pictures[] = {{"a.png", 20}, {"b.png", 30}, {"c.png", 40}, {"d.png", 50}};
        for (const auto& picture : pictures) ImageFiles::Write(images / picture.first, ImageFiles::PNG(picture.second, 10));
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string().c_str()));
        options.SetImageScale(TBPictureOptions::kScaleNone);
        options.SetImageAlign(TBPictureOptions::kAlignNone);
        // One text for each record; a carriage return separates the pictures within a field.
        // Record 1 has three of them and record 2 one.
        fShop = TaggedFrameDocument::ImageSource("Shop", {"a.png\rb.png\rc.png", "d.png"}, options);
        ASSERT_TRUE(fShop);
        // Formatted as a synchronised source's fields are: a field command shows in that text.
        InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
        for (int32 i = 0; i < records->Length(); ++i) {
            // The tests count records from 0 in the list, while their keys begin at 1. Field index
            // 1 is the picture field.
            ITBField* image = records->GetAt(i)->GetFieldByIndex(1);
            image->SetFormattedContentAsOK(image->GetContent());
        }
        ASSERT_NO_FATAL_FAILURE(fDocument.Build());
    }
    void TearDown() override
    {
        // The project is let go before the base class takes its part down, so this fixture does
        // not hold it beyond that.
        fShop = InterfacePtr<ITBProject>();
        LuaFrameTest::TearDown();
    }

    // The file the frame's picture is linked to, by name; "-" for none.
    static std::string Picture(const UIDRef& frame)
    {
        // The name alone is returned, so the expected values do not depend on where the sandbox
        // lies.
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "-";
        return FileUtils::PMStringToSysFile(path).GetPath().filename().string();
    }
    static std::string CommandOf(const UIDRef& frame)
    {
        PMString command;
        // The marker "-" tells a frame without a command from one whose command is an empty text.
        if (!Utils<ITBUtils>()->GetComputedFieldCommand(frame, command)) return "-";
        return command.GetUTF8String();
    }
    // The last item of the page's layer: a copy just made.
    UIDRef Newest() const
    {
        // Relies on a copy being appended last to the layer, so it has to be asked for before
        // anything else is added there.
        InterfacePtr<IHierarchy> layer(fDocument.fLayer, IID_IHIERARCHY);
        return UIDRef(fDocument.DB(), layer->GetChildUID(layer->GetChildCount() - 1));
    }
    // Runs with `frame` and, as `cell`, a CELL of a one-cell table of `field` holding `content`.
    std::string RunWithCell(const UIDRef& item, const std::string& script, const char* field, const char* content)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        // The project is set before the state is made, so that the script can fill a copied frame
        // from the source.
        processor.SetProject(fShop.get());
        lua_State* state = processor.New_lua_State(kFalse);
        if (!state) return "<no state>";
        TBLUACommandProcessor::l_FRAME_constructor(state, item);
        lua_setglobal(state, "frame");
        ITBHTMLTable* table = Utils<ITBClassFactory>()->NewHTMLTable();
        table->GetCell(0, 0).fText = PMString(content, PMString::kDontTranslateDuringCall);
        // The cell carries the name of its table's field along with its text. The duplicate
        // compares that name with the field of the frame.
        scriptcell::PushCell(state, new TBLUACELL(PMString(field, PMString::kDontTranslateDuringCall), table, 0, 0));
        lua_setglobal(state, "cell");
        const int status = luaL_dostring(state, script.c_str());
        // The text belongs to the Lua state, so it is copied before the state is closed. A result
        // that is neither text nor number, such as the copied FRAME, becomes the empty string.
        const std::string seen = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
        TBLUACommandProcessor::luaClose(state);
        return (status == LUA_OK ? "" : "error: ") + seen;
    }

    InterfacePtr<ITBProject> fShop;
    TaggedFrameDocument fDocument;
};

TEST_F(LuaFrameFieldTest, EachImageOfAMultiImageFieldIsShownInTurnAndOnePastTheLastLeavesTheFrameEmpty)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    // What the call returns and the picture shown after it, one pair for each index. The fourth
    // lies past the last picture: the call answers false and c.png has to go.
    const char* const expected[][2] = {{"true", "a.png"}, {"true", "b.png"}, {"true", "c.png"}, {"false", "-"}};
    for (int32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Run(frame, "return tostring(frame:setimageindex(" + std::to_string(i + 1) + "))", fShop.get()),
                  expected[i][0]);
        EXPECT_EQ(Picture(frame), expected[i][1]);
        // The command is stored for index 4 as well, although no picture belongs to it.
        EXPECT_EQ(CommandOf(frame), "GETIMAGE(" + std::to_string(i + 1) + ")");
    }
}

TEST_F(LuaFrameFieldTest, UpdateContentShowsWhatTheFramesRecordHoldsNow)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "2", "Image");
    EXPECT_EQ(Run(frame, "frame:updatecontent()", fShop.get()), "");
    EXPECT_EQ(Picture(frame), "d.png");
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    // The change is made in the record alone. The frame is expected to follow only when the script
    // asks for it, so the checks before and after the update differ.
    records->GetAt(1)->GetFieldByIndex(1)->SetFormattedContentAsOK(PMString("b.png"));
    EXPECT_EQ(Picture(frame), "d.png") << "nothing changes on the page before the update";
    EXPECT_EQ(Run(frame, "frame:updatecontent()", fShop.get()), "");
    EXPECT_EQ(Picture(frame), "b.png");
    // The argument may be left out, but if there is one it has to be a SELECTION.
    EXPECT_THAT(Run(frame, "frame:updatecontent(42)", fShop.get()), HasSubstr("Tabrova SELECTION expected"));
}

TEST_F(LuaFrameFieldTest, ADuplicateFilledFromACellTakesTheCellAsItsFieldsCommandAndShowsIt)
{
    const UIDRef frame = fDocument.TaggedFrame("Shop", "1", "Image");
    // The original gets its own command and picture first. The test can then see whether a copy
    // took the cell's or kept these, and whether the original was touched.
    ASSERT_EQ(Run(frame, "frame:setimageindex(1)", fShop.get()), "");
    ASSERT_EQ(Picture(frame), "a.png");

    EXPECT_EQ(RunWithCell(frame, "return frame:duplicate(cell):x()", "Image", "GETIMAGE(3)"), "0.0");
    const UIDRef copy = Newest();
    // Guards the checks below: if no copy had been added, they would be reading the original
    // frame.
    ASSERT_NE(copy.GetUID(), frame.GetUID());
    EXPECT_EQ(CommandOf(copy), "GETIMAGE(3)");
    EXPECT_EQ(Picture(copy), "c.png") << "the copy repopulated for its new command";
    EXPECT_EQ(CommandOf(frame), "GETIMAGE(1)");
    EXPECT_EQ(Picture(frame), "a.png") << "the item copied keeps its own";

    // A cell of another field's table leaves the copy's command as the item's.
    EXPECT_EQ(RunWithCell(frame, "frame:duplicate(cell)", "Price", "GETIMAGE(2)"), "");
    // The cell's field is "Price" and the frame's is "Image", so GETIMAGE(2) is not taken over and
    // the copy shows what the original shows.
    EXPECT_EQ(CommandOf(Newest()), "GETIMAGE(1)");
    EXPECT_EQ(Picture(Newest()), "a.png");
}

TEST_F(LuaFrameFieldTest, AScriptRunForOneProductReadsItsFieldsAndKeyAndMarksAFrameWithThem)
{
    // A plain frame without a tag: the data can reach the script only through the group the run is
    // given, not through the frame.
    const UIDRef frame = FrameUtils::CreateSpline(fDocument.fLayer, PMRect(0, 0, 60, 60));
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBRecordList> records(fShop, IID_ITBRECORDLIST);
    TBRefCountedPtr<ITBProductGroupWrapper> group(factory->NewTopLevelGroupWrapper(fShop.get()), kTrue);
    // List index 1 is the second record, whose key is 2 and whose picture is d.png; both are
    // checked below.
    TBRefCountedPtr<ITBProductGroupWrapper> product(factory->NewProductWrapper(fShop.get(), records->GetAt(1), 0),
                                                    kTrue);
    // The run takes a group as its context. With one product in it, RECORD.get() and field() can
    // only mean that product.
    group->Append(product.get());
    ITBLUARuns::Variables variables;
    TBLUARunValues::Variable item;
    item.fName = PMString("frame", PMString::kDontTranslateDuringCall);
    item.fType = TBLUARunValues::kVariablePageItem;
    item.fDocument = frame;
    variables.push_back(item);
    PMString result;
    // As a rule's post-processing script or an item's label runs for the product it placed.
    EXPECT_EQ(Utils<ITBLUARuns>()->RunCommandInWrapperContext(
                  PMString("frame:datamatrix(RECORD.get():key()) return field('Image')",
                           PMString::kDontTranslateDuringCall),
                  variables, group.get(), fShop.get(), &result, TBLUARunValues::kAllCommands,
                  ITBLUARuns::kWithoutSystemAccess),
              1)
        << result.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "d.png");
    // The symbol is decoded from the frame, so this shows that the key reached the page and not
    // just the script.
    EXPECT_EQ(ReadDataMatrix(frame, fSandbox / "key.bmp"), "2");
}

}  // namespace
