// The FRAME object over page items of a real document: its coordinates from the page or from a
// rule's origin, the edge and size setters and their errors, names in script labels.

#include "ITBCommands.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"
#include "TBLUACommandProcessor.h"

#include "TBGraphicUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGroupCmdData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "layout/LayerCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class LuaFrameTest : public ModelHostTest {
protected:
    LuaFrameTest() : ModelHostTest("luaframe") {}
    // Items are marked for releasing their anchored frames through the pagination module.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // A document of its own: frames 0-2 on the page, 3 on the pasteboard.
    static std::unique_ptr<DocumentBuilder> NewDocument()
    {
        auto builder = std::make_unique<DocumentBuilder>();
        builder->TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(200, 36, 300, 86), "two")
            .TextFrame(0, PMRect(200, 136, 300, 186), "three")
            .TextFrame(0, PMRect(-300, 36, -200, 86), "off the page")
            .Build();
        return builder;
    }

    // The result text, or "error: " and the message; `frame` is the item as a FRAME.
    static std::string Run(const UIDRef& item, const std::string& script)
    {
        TBLUACommandProcessor::Variable frame;
        frame.fName = PMString("frame", PMString::kDontTranslateDuringCall);
        frame.fType = TBLUACommandProcessor::kVariablePageItem;
        frame.fDocument = item;
        K2Vector<TBLUACommandProcessor::Variable> variables;
        variables.push_back(frame);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return (ran ? "" : "error: ") + result.GetUTF8String();
    }

    static PMRect Bounds(const UIDRef& item)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }

    static void Label(const UIDRef& item, const char* text)
    {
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
        return group->GetItemList()->GetRef(0);
    }
};

TEST_F(LuaFrameTest, GettersSettersAndTheirErrorsWorkInTheFramesOwnSpace)
{
    struct Case {
        int32 fFrame;
        const char* fScript;
        const char* fSeen;
    };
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
        {0, "return frame:getdom()", "error: 1: getdom is not available yet"},
        {0, "return FRAME.x(frame)", "36.0"},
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
        const auto document = NewDocument();
        const UIDRef item = document->GetFrame(c.fFrame);
        const PMRect before = Bounds(item);
        const std::string seen = Run(item, c.fScript);
        if (std::string(c.fSeen).rfind("error: ", 0) == 0) {
            EXPECT_THAT(seen, StartsWith(c.fSeen));
            // A failing setter changes nothing.
            if (std::string(c.fScript).find("delete") == std::string::npos) {
                EXPECT_EQ(Bounds(item), before);
            }
        } else {
            EXPECT_EQ(seen, c.fSeen);
        }
    }
}

TEST_F(LuaFrameTest, SizesSetIncludeTheStrokeAndSizesReadLeaveItOut)
{
    const auto document = NewDocument();
    const UIDRef item = document->GetFrame(0);
    InterfacePtr<ICommand> stroke(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(item), 2.0));
    ASSERT_EQ(CmdUtils::ProcessCommand(stroke), kSuccess);
    EXPECT_EQ(Run(item, "return frame:width(100) .. ',' .. frame:width()"), "98.0,98.0");
    EXPECT_EQ(Run(document->GetFrame(1), "return frame:width(100) .. ',' .. frame:height(70)"), "100.0,70.0");
}

TEST_F(LuaFrameTest, NamedFramesAreFoundByTheirLabelsInsideTheEnclosingGroup)
{
    const auto document = NewDocument();
    const UIDRef one = document->GetFrame(0), two = document->GetFrame(1), three = document->GetFrame(2);
    EXPECT_THAT(Run(one, "frame:getgroupframe('logo')"), StartsWith("error: 1: frame is not member of a group"));
    Label(three, "print(1) frame:setname('logo')");
    Label(two, "frame:setname(\"logo\")");
    UIDList pair(two);
    pair.Append(three);
    const UIDRef inner = Group(pair);
    UIDList outer(one);
    outer.Append(inner);
    Group(outer);
    EXPECT_EQ(Run(one, "return frame:getgroupframe('logo'):x()"), "200.0");
    EXPECT_THAT(Run(one, "frame:getgroupframe('Logo')"), StartsWith("error: 1: cannot find named frame"));
    EXPECT_THAT(Run(one, "frame:getgroupframe({})"), HasSubstr("bad argument #1 to 'getgroupframe'"));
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
    EXPECT_EQ(Bounds(item).Left(), page.Left() - 15);
    TBLUACommandProcessor::luaClose(state);
}

// The item's parent, when it is a spread's share of a layer (a free page item, not anchored).
UID FreeLayerOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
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
    const int32 before = parent->GetChildCount();
    EXPECT_EQ(Run(item, "local copy = frame:duplicate(42) frame:delete() return tostring(copy)"),
              "{  left = 36, right = 136, top = 36, bottom = 86}");
    EXPECT_EQ(parent->GetChildCount(), before) << "one copy in the item's parent, the item gone";

    const UIDRef two = document->GetFrame(1);
    const PMRect bounds = Bounds(two);
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    TBLUACommandProcessor::l_FRAME_constructor(state, two, PMPoint(bounds.Left() - 10, bounds.Top() - 10), two);
    lua_setglobal(state, "frame");
    ASSERT_EQ(luaL_dostring(state, "local copy = frame:duplicate() return copy:x() .. ',' .. copy:y()"), LUA_OK)
        << lua_tostring(state, -1);
    EXPECT_STREQ(lua_tostring(state, -1), "10.0,10.0");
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
    EXPECT_THAT(Run(item, "frame:movetolayer('text')"), StartsWith("error: 1: Invalid layer name"));
    EXPECT_EQ(FreeLayerOf(item), layer);
    IDataBase* db = item.GetDataBase();
    InterfacePtr<ICommand> text(LayerCommandUtils::CreateNewLayerCmd(UIDRef(db, db->GetRootUID()), PMString("text")));
    ASSERT_EQ(CmdUtils::ProcessCommand(text), kSuccess);
    EXPECT_EQ(Run(item, "frame:movetolayer('text')"), "");
    EXPECT_NE(FreeLayerOf(item), layer);
    EXPECT_NE(FreeLayerOf(item), kInvalidUID);
    EXPECT_EQ(Bounds(item), bounds);
}

TEST_F(LuaFrameTest, ReleaseAnchoredFreesTheItemsAnchoredInTheFramesText)
{
    const auto document = NewDocument();
    const UIDRef host = document->GetFrame(0);
    InterfacePtr<IHierarchy> layer(host.GetDataBase(), FreeLayerOf(host), IID_IHIERARCHY);
    ASSERT_TRUE(layer);
    const int32 free = layer->GetChildCount();
    InterfacePtr<ITextModel> story(document->GetStory(0), IID_ITEXTMODEL);
    // Room in the frame's text for both: anchors in overset text stay where they are.
    EXPECT_EQ(Run(host, "frame:resize(400, 400)"), "");
    for (int32 i : {1, 2}) {
        EXPECT_EQ(Run(document->GetFrame(i), "frame:resize(10, 10)"), "");
        int32 position = 1;
        PMString error;
        ASSERT_EQ(TBGraphicUtils::Anchor(document->GetFrame(i), story.get(), position, error), kSuccess)
            << error.GetUTF8String();
    }
    ASSERT_EQ(layer->GetChildCount(), free - 2);
    {
        CmdUtils::SequenceContext sequence;
        PaginationModuleDouble::Of(host)->SetAttribute(
            PMString(ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsKey, PMString::kDontTranslateDuringCall),
            PMString(ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsYes, PMString::kDontTranslateDuringCall));
    }
    EXPECT_EQ(Run(host, "frame:releaseanchored()"), "");
    EXPECT_EQ(layer->GetChildCount(), free) << "both anchored frames free on the page again";
}

}  // namespace
