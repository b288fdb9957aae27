// The FORMATTINGRULE object a rule's post-processing script gets, over a real rule group of
// labelled frames: its bounds, its frames by label, ungrouping and arranging its frames.

#include "RuleFramesFixture.h"

#include "FailingCommand.h"

#include "ITBClassFactory.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBRuleData.h"
#include "RuleSnippet.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBRefCountedPtr.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh page item group is built for each test from three labelled frames. Scripts see that
// group as the global "formattingrule", while the tests check the page through Bounds, Children
// and LastChild, so a wrong answer from Lua cannot confirm itself. Rule coordinates are page
// coordinates less the group's top left corner, here (210, 110).
class LuaFormattingRuleTest : public RuleFramesFixture {
protected:
    LuaFormattingRuleTest() : RuleFramesFixture("luaformattingrule") {}

    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function. The wrapper stops this
        // one too, before it draws on a layer that may not exist.
        ASSERT_NO_FATAL_FAILURE(RuleFramesFixture::SetUp());
        // Logo touches the group's left and top edges and price its right and bottom ones, so
        // these two alone set the union (210, 110, 350, 190), 140 wide and 80 high. The third
        // label is a figure, so that a script can also ask for it with a Lua number.
        fLogo = Frame(PMRect(210, 110, 260, 160), "logo");
        fPrice = Frame(PMRect(300, 120, 350, 190), "price");
        fSeven = Frame(PMRect(220, 170, 230, 180), "7");
        fRule = Group({fLogo, fPrice, fSeven}, "card");
        // The expected numbers in the tests are worked out from this rectangle. A change to the
        // frames above has to be carried through to them.
        ASSERT_EQ(Bounds(fRule), PMRect(210, 110, 350, 190));
    }

    // Runs the script with the rule as "formattingrule": true and the value it returned, or
    // false and the error. With a wrapper, it is the run's context and also the SELECTION
    // "selection".
    std::pair<bool, std::string> Run(const std::string& script, ITBProductStyle* style = nullptr,
                                     ITBProductGroupWrapper* context = nullptr,
                                     ITBProductGroupWrapper* selected = nullptr)
    {
        // Each call has a processor of its own, so a context group added for one run is not there
        // for the next.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        if (context) processor.AddToContext(context);
        K2Vector<TBLUARunValues::Variable> variables;
        // fRule is read at the time of the call. A test that assigns another group to it, as the
        // one with the "outer" group does, runs its later scripts on that group.
        variables.push_back(TBLUARunValues::Variable(PMString("formattingrule"), fRule, style));
        if (selected) variables.push_back(TBLUARunValues::Variable(PMString("selection"), selected));
        // One string serves both outcomes: the returned text when the run succeeds, the error
        // message when it does not. Only the bool tells them apart.
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    std::string Value(const std::string& script)
    {
        const auto [ran, result] = Run(script);
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // failure the error text is still returned, so the caller's comparison fails as well and
        // shows it.
        EXPECT_TRUE(ran) << script << ": " << result;
        return result;
    }
    std::string Error(const std::string& script)
    {
        // The counterpart of Value: a script that unexpectedly succeeds fails the test here, and
        // its result is then searched for the message.
        const auto [ran, result] = Run(script);
        EXPECT_FALSE(ran) << script << " gave " << result;
        return result;
    }

    // A rule "name" of one frame of the size.
    void MakeRule(const char* name, const PMRect& size)
    {
        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        ASSERT_TRUE(rules);
        // A rule's content is a snippet, so a real frame is drawn, exported to memory and removed
        // again. The export has to come before the deletion, since afterwards there is no item to
        // export.
        const UIDRef frame = FrameUtils::CreateSpline(fLayer, size);
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), UIDList(frame)), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        const std::vector<uint8>& bytes = stream->GetBytes();
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        // The update command gets a separate data object. It begins as a copy of the new rule's
        // data, so that what is not set below goes back as it was.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
        data->Copy(current);
        // Building the string from two iterators keeps zero bytes in the snippet, where a C string
        // would end at the first.
        ASSERT_TRUE(SetRuleSnippet(data.get(), std::string(bytes.begin(), bytes.end())));
        data->SetType(ITBRuleData::eSnippet);
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }
    int32 Children() const
    {
        // Counts direct children only. It is 3 after SetUp, and a placed rule adds one however
        // many frames it holds.
        InterfacePtr<IHierarchy> rule(fRule, IID_IHIERARCHY);
        return rule->GetChildCount();
    }
    UIDRef LastChild() const
    {
        InterfacePtr<IHierarchy> rule(fRule, IID_IHIERARCHY);
        // Needs at least one child. The tests use it right after a placement, relying on the
        // placed rule being appended last.
        return UIDRef(DB(), rule->GetChildUID(rule->GetChildCount() - 1));
    }

    // The frames' references outlive the group: ungrouping removes fRule from the database while
    // fLogo can still be measured.
    UIDRef fLogo;
    UIDRef fPrice;
    UIDRef fSeven;
    UIDRef fRule;
};

// Lua's text of a rectangle table.
constexpr const char* kRect =
    "local function r(b) if b == nil then return 'nil' end "
    "return b.left .. ',' .. b.top .. ',' .. b.right .. ',' .. b.bottom end ";

// Page rectangles less the corner (210, 110) give the expected values: price is 300 - 210 = 90,
// 120 - 110 = 10, 350 - 210 = 140 and 190 - 110 = 80. With frame 7 at (10, 60, 20, 70) the union
// becomes (10, 10, 140, 80). Labels match in any case, the number 7 finds the label "7", and
// tables holding no frame give nil.
TEST_F(LuaFormattingRuleTest, BoundsAreTheRulesSizeOrTheUnionOfNamedFramesInRuleCoordinates)
{
    const struct {
        const char* call;
        const char* bounds;
    } cases[] = {
        {"formattingrule:getbounds()", "0.0,0.0,140.0,80.0"},
        {"formattingrule:getbounds('logo')", "0.0,0.0,50.0,50.0"},
        {"formattingrule:getbounds('PRICE')", "90.0,10.0,140.0,80.0"},
        {"formattingrule:getbounds(7)", "10.0,60.0,20.0,70.0"},
        {"formattingrule:getbounds('7', formattingrule:getframe('price'))", "10.0,10.0,140.0,80.0"},
        {"formattingrule:getbounds({formattingrule:getframe('logo'), formattingrule:getframe('7')})",
         "0.0,0.0,50.0,70.0"},
        {"formattingrule:getbounds({}, {})", "nil"},
        {"formattingrule:getbounds(formattingrule:getframe('card'))", "0.0,0.0,140.0,80.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(std::string(kRect) + "return r(" + c.call + ")"), c.bounds) << c.call;

    // Lua compares tables by identity, so this shows that each call makes a new table. A script
    // may change one without altering the next answer.
    EXPECT_EQ(Value("return tostring(formattingrule:getbounds() ~= formattingrule:getbounds())"), "true");
    EXPECT_EQ(Value("return tostring(formattingrule)"), "FORMATTINGRULE");
    // A label that is not there gives nil here, while getbounds raises an error for it.
    EXPECT_EQ(Value("return tostring(formattingrule:getframe('nothing'))"), "nil");

    // getbounds measures the rule now; the cached corner stays where the object was made.
    EXPECT_EQ(Value(std::string(kRect) + "formattingrule:arrange({formattingrule:getframe('card')}, 'left', 'left', "
                                         "'top', {left = 30, top = 0, right = 400, bottom = 200}) "
                                         "return r(formattingrule:getbounds('logo'))"),
              "0.0,0.0,50.0,50.0");
    // The rectangle given to arrange counts from the rule's corner too: 210 + 30 = 240.
    EXPECT_EQ(Bounds(fRule).Left(), PMReal(240.0));
}

TEST_F(LuaFormattingRuleTest, BadBoundsArgumentsSayWhatIsWrong)
{
    // One good label does not make up for a bad one: the call fails as a whole instead of
    // measuring the logo alone.
    EXPECT_NE(Error("formattingrule:getbounds('logo', 'x')").find("frame 'x' not found"), std::string::npos);
    const std::string wrongType = Error("formattingrule:getbounds(true)");
    // Lua counts a method's arguments after the object.
    EXPECT_NE(wrongType.find("#1"), std::string::npos) << wrongType;
    EXPECT_NE(wrongType.find("unexpected type"), std::string::npos) << wrongType;
    // The comparison 5 > 4 passes a boolean as the third argument. The empty table before it is
    // accepted, so the number in the message points at the argument at fault.
    EXPECT_NE(Error("formattingrule:getbounds('logo', {}, 5 > 4)").find("#3 to 'getbounds' (unexpected type)"),
              std::string::npos);
    // Inside a table only FRAME objects count. A label that is good as a plain argument is refused
    // there.
    EXPECT_NE(Error("formattingrule:getbounds({'logo'})").find("Tabrova FRAME expected, got string"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:getframe({})").find("invalid string"), std::string::npos);
    // The table still holds the Lua object after its page item is deleted, so the item has to be
    // checked at the time of the call.
    EXPECT_NE(Error("local f = formattingrule:getframe('7') f:delete() formattingrule:getbounds({f})")
                  .find("FRAME is invalid"),
              std::string::npos);
    // Called with a dot, the 7 stands where the object belongs, and the check of the object
    // refuses it.
    EXPECT_NE(Error("FORMATTINGRULE.getbounds(7)").find("Tabrova FORMATTINGRULE expected"), std::string::npos);
}

TEST_F(LuaFormattingRuleTest, FramesAreKeyedByLabelRepeatsAndUnlabelledUnderTheirPlaceAsText)
{
    // This second logo lies inside the first one, so the union measured below equals the first
    // logo's rectangle.
    const UIDRef again = Frame(PMRect(240, 110, 250, 120), "logo");
    const UIDRef unlabelled = Frame(PMRect(260, 110, 270, 120), nullptr);
    const UIDRef picture = Picture(PMRect(270, 110, 280, 120), "image-a");
    // Nested: the frames are found at any depth.
    const UIDRef text = fBuilder.GetFrame(1);
    Label(text, "text-price");
    // From here on Run hands out the outer group. The labelled frames of SetUp are now two levels
    // down, and the corner that bounds count from is the outer group's.
    fRule = Group({fRule, again, unlabelled, picture, text}, "outer");
    // Each key is written with its Lua type, which tells the number 2 from the text "2". The list
    // is sorted because pairs gives no fixed order.
    const std::string keys =
        "local t = formattingrule:getframes(%s) local k = {} "
        "for key, v in pairs(t) do k[#k + 1] = type(key) .. ':' .. key end table.sort(k) "
        "return table.concat(k, ' ')";
    auto with = [&](const std::string& filter) {
        std::string script = keys;
        // An empty filter leaves getframes() without an argument, which asks for the frames under
        // any label.
        script.replace(script.find("%s"), 2, filter);
        return Value(script);
    };
    const std::string all = with("");
    EXPECT_NE(all.find("string:logo"), std::string::npos) << all;
    EXPECT_NE(all.find("string:price"), std::string::npos) << all;
    EXPECT_NE(all.find("string:image-a"), std::string::npos) << all;
    EXPECT_EQ(all.find("number:"), std::string::npos) << all;
    const std::string texts = with("'text*'");
    EXPECT_NE(texts.find("string:text-price"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("string:logo"), std::string::npos) << texts;
    EXPECT_NE(with("'image*'").find("string:image-a"), std::string::npos);
    // The repeated label is under the text of its place in the sorted list.
    EXPECT_EQ(Value(std::string(kRect) + "local t = formattingrule:getframes('^logo$') "
                                         "return r(formattingrule:getbounds(t['logo'], t['2']))"),
              "210.0,60.0,260.0,110.0");
    // The key is text, so indexing with the number 2 finds nothing. Lua does not convert between
    // t[2] and t['2'].
    EXPECT_EQ(Value("local t = formattingrule:getframes('^logo$') return tostring(t[2]) .. ' ' .. type(t['2'])"),
              "nil userdata");
    // No match gives an empty table and not nil, so a script can loop over the result without
    // testing it.
    EXPECT_EQ(with("'nothing-matches'"), "");
    EXPECT_NE(Error("formattingrule:getframes({})").find("invalid string"), std::string::npos);
}

TEST_F(LuaFormattingRuleTest, AfterUngroupTheObjectHasNoRule)
{
    // Without a template the run is out of context, and the group stays.
    EXPECT_NE(Error("formattingrule:ungroup()").find("command called out of context"), std::string::npos);
    ASSERT_TRUE(fRule.ExistsInDB());

    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    ASSERT_TRUE(style);
    // Each pcall turns a refusal into a value, so one script can collect four messages after the
    // ungrouping. The methods are fetched with a dot and given the object by hand, because pcall
    // takes a function and its arguments.
    const auto [ran, result] =
        Run("formattingrule:ungroup() "
            "local _, bounds = pcall(formattingrule.getbounds, formattingrule) "
            "local _, frame = pcall(formattingrule.getframe, formattingrule, 'logo') "
            "local _, frames = pcall(formattingrule.getframes, formattingrule) "
            "local _, again = pcall(formattingrule.ungroup, formattingrule) "
            "return bounds .. '|' .. frame .. '|' .. frames .. '|' .. again",
            style.get());
    ASSERT_TRUE(ran) << result;
    // The first message differs from the rest because getbounds reports the missing group item,
    // while the others report the missing rule.
    EXPECT_EQ(result, "FRAME is invalid|invalid formatting rule|invalid formatting rule|invalid formatting rule");
    EXPECT_FALSE(fRule.ExistsInDB());
    // The frames stay where they were, now on the layer.
    EXPECT_EQ(Bounds(fLogo), PMRect(210, 110, 260, 160));
    InterfacePtr<IHierarchy> logo(fLogo, IID_IHIERARCHY);
    EXPECT_EQ(logo->GetParentUID(), fLayer.GetUID());
}

TEST_F(LuaFormattingRuleTest, APlacedRuleJoinsTheRuleAtTheCachedCornerPlusTheOffsets)
{
    MakeRule("Tag", PMRect(0, 0, 20, 12));
    // The rule group moves first: the corner the offsets count from is where it was.
    const std::string placed = Value(std::string(kRect) +
                                     "formattingrule:positionwithin(formattingrule:getframe('card'), "
                                     "{left = 50, top = 0, right = 400, bottom = 300}) "
                                     "local tag = formattingrule:placerule('Tag', '10mm', 0) "
                                     "return type(tag) .. ' ' .. r(formattingrule:getbounds({tag})) .. ' ' .. "
                                     "string.format('%.4f %.4f', tag:x(), tag:y())");
    // The FRAME reads from the cached corner too.
    EXPECT_EQ(placed, "userdata 0.0,0.0,20.0,12.0 28.3465 0.0000");
    EXPECT_EQ(Children(), 4);
    // The card moved from 210 to 260, yet the tag lands at 210 + 10 mm = 210 + 28.3465 and at the
    // old top 110. It is now the leftmost child, so the group's present corner is the tag's own.
    // That is why getbounds gives 0,0 while x() gives 28.3465.
    const PMRect tag = Bounds(LastChild());
    EXPECT_NEAR(::ToDouble(tag.Left()), 210.0 + 28.346456692913385, 1e-8);
    EXPECT_NEAR(::ToDouble(tag.Top()), 110.0, 1e-8);
    EXPECT_EQ(Bounds(fLogo).Left(), PMReal(260.0));

    // An unknown rule places nothing and changes nothing.
    const std::string before = Dump();
    // Comparing the dump and the step count shows that a refused call leaves neither a change in
    // the document nor an entry to undo.
    const int32 steps = Steps();
    const std::string unknown = Error("formattingrule:placerule('Nowhere', 0, 0)");
    EXPECT_NE(unknown.find("formatting rule does not exist"), std::string::npos) << unknown;
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Steps(), steps);
    EXPECT_NE(Error("formattingrule:placerule('Tag', 'abc', 0)").find("cannot convert abc to points"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:placerule('Tag', 0, {})").find("invalid string"), std::string::npos);
    EXPECT_EQ(Dump(), before);
}

TEST_F(LuaFormattingRuleTest, ASelectionOrTheRunsGroupIsTheDataElseTheSelectionIsInvalid)
{
    MakeRule("Tag", PMRect(0, 0, 20, 12));
    // No SELECTION and no group of the run.
    const std::string invalid = Error("formattingrule:placerule('Tag', 0, 0, nil)");
    EXPECT_NE(invalid.find("invalid selection"), std::string::npos) << invalid;
    EXPECT_EQ(Children(), 3);

    TBRefCountedPtr<ITBProductGroupWrapper> group(Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(nullptr), kTrue);
    ASSERT_TRUE(group);
    // Here the group is only a variable, not the run's context, so the argument alone has to
    // supply the data.
    auto [ran, result] =
        Run("return tostring(formattingrule:placerule('Tag', 0, 0, selection) ~= nil)", nullptr, nullptr, group.get());
    EXPECT_TRUE(ran) << result;
    EXPECT_EQ(result, "true");
    // Now the same nil is accepted, because the run has a context group to fall back on.
    std::tie(ran, result) = Run("formattingrule:placerule('Tag', 5, 5, nil) return 'placed'", nullptr, group.get());
    EXPECT_TRUE(ran) << result;
    // Three frames and the two tags placed by the runs above. The refused call added none.
    EXPECT_EQ(Children(), 5);
    // The cached corner plus the offsets: 210 + 5 and 110 + 5.
    EXPECT_EQ(Bounds(LastChild()).LeftTop(), PMPoint(215, 115));
}

TEST_F(LuaFormattingRuleTest, APlacementThatFailsHalfwayLeavesNothingPlaced)
{
    MakeRule("Tag", PMRect(0, 0, 20, 12));
    const std::string before = Dump();
    const int32 steps = Steps();
    // The two commands fail the placement at different stages, and both times what was done before
    // has to be taken back. The failing object lives for one turn of the loop, so the placement
    // after the loop runs undisturbed.
    for (const ClassID refused : {kAddToHierarchyCmdBoss, kTransformPageItemsCmdBoss}) {
        FailingCommand failing(refused, 1);
        const auto [ran, result] = Run("formattingrule:placerule('Tag', 0, 0)");
        EXPECT_FALSE(ran);
        EXPECT_NE(result.find("failed to"), std::string::npos) << result;
        // Without this check the test would also pass if the placement stopped before it reached
        // the refused command.
        EXPECT_GT(failing.Seen(), 0);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Steps(), steps);
    }
    // And one that succeeds is one undo step.
    EXPECT_EQ(Value("formattingrule:placerule('Tag', 0, 0) return 'placed'"), "placed");
    EXPECT_EQ(Steps(), steps + 1);
}

// The DOCUMENT object places a rule on a page with the point the location names at (x, y).
TEST_F(LuaFormattingRuleTest, ADocumentPlacesARuleWithTheLocationsPointAtTheGivenPlace)
{
    MakeRule("Tag", PMRect(0, 0, 20, 12));
    TBRefCountedPtr<ITBProductGroupWrapper> group(Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(nullptr), kTrue);
    // The fixture's Run offers the rule as a variable. These scripts need the document and a
    // selection instead.
    auto run = [&](const std::string& script) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUARunValues::Variable> variables;
        variables.push_back(TBLUARunValues::Variable(PMString("document"), fDocument));
        variables.push_back(TBLUARunValues::Variable(PMString("selection"), group.get()));
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return std::make_pair(ran, result.GetUTF8String());
    };
    // A plain number is in points and a text may carry its unit: 20 mm is 20 * 72 / 25.4 = 56.693.
    // With no location named, the point placed is the top left one.
    const auto placed = run("local f = document:placerule(1, 'Tag', 10, '20mm', selection) "
                            "return string.format('%.3f %.3f', f:x(), f:y())");
    EXPECT_TRUE(placed.first) << placed.second;
    EXPECT_EQ(placed.second, "10.000 56.693") << "y converted from millimetres";
    // The tag is 20 by 12, so with its bottom right corner at (100, 100) its top left is at (80,
    // 88).
    const auto corner = run("local f = document:placerule(1, 'Tag', 100, 100, selection, 'rightbottom') "
                            "return string.format('%.3f %.3f', f:x(), f:y())");
    EXPECT_EQ(corner.second, "80.000 88.000");
    // Location names are matched exactly: another case, or a word outside the set, is an error and
    // does not fall back to the default.
    for (const char* word : {"center", "LeftTop"}) {
        const auto refused = run(std::string("document:placerule(1, 'Tag', 0, 0, selection, '") + word + "')");
        EXPECT_NE(refused.second.find(std::string("unknown location specified: ") + word), std::string::npos)
            << refused.second;
    }
    EXPECT_NE(run("document:placerule(1, 'Nowhere', 0, 0, selection)").second.find("formatting rule does not exist"),
              std::string::npos);
}

}  // namespace
