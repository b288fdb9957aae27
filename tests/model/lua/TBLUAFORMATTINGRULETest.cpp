// The FORMATTINGRULE object a rule's post-processing script gets, over a real rule group of
// labelled frames: its bounds, its frames by label, ungrouping and arranging its frames.

#include "RuleFramesFixture.h"

#include "ITBProductStyle.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"

#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LuaFormattingRuleTest : public RuleFramesFixture {
protected:
    LuaFormattingRuleTest() : RuleFramesFixture("luaformattingrule") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RuleFramesFixture::SetUp());
        fLogo = Frame(PMRect(210, 110, 260, 160), "logo");
        fPrice = Frame(PMRect(300, 120, 350, 190), "price");
        fSeven = Frame(PMRect(220, 170, 230, 180), "7");
        fRule = Group({fLogo, fPrice, fSeven}, "card");
        ASSERT_EQ(Bounds(fRule), PMRect(210, 110, 350, 190));
    }

    // Runs the script with the rule as "formattingrule": true and the value it returned, or
    // false and the error.
    std::pair<bool, std::string> Run(const std::string& script, ITBProductStyle* style = nullptr)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUARunValues::Variable> variables;
        variables.push_back(TBLUARunValues::Variable(PMString("formattingrule"), fRule, style));
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    std::string Value(const std::string& script)
    {
        const auto [ran, result] = Run(script);
        EXPECT_TRUE(ran) << script << ": " << result;
        return result;
    }
    std::string Error(const std::string& script)
    {
        const auto [ran, result] = Run(script);
        EXPECT_FALSE(ran) << script << " gave " << result;
        return result;
    }

    UIDRef fLogo;
    UIDRef fPrice;
    UIDRef fSeven;
    UIDRef fRule;
};

// Lua's text of a rectangle table.
constexpr const char* kRect =
    "local function r(b) if b == nil then return 'nil' end "
    "return b.left .. ',' .. b.top .. ',' .. b.right .. ',' .. b.bottom end ";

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

    EXPECT_EQ(Value("return tostring(formattingrule:getbounds() ~= formattingrule:getbounds())"), "true");
    EXPECT_EQ(Value("return tostring(formattingrule)"), "FORMATTINGRULE");
    EXPECT_EQ(Value("return tostring(formattingrule:getframe('nothing'))"), "nil");

    // getbounds measures the rule now; the cached corner stays where the object was made.
    EXPECT_EQ(Value(std::string(kRect) + "formattingrule:arrange({formattingrule:getframe('card')}, 'left', 'left', "
                                         "'top', {left = 30, top = 0, right = 400, bottom = 200}) "
                                         "return r(formattingrule:getbounds('logo'))"),
              "0.0,0.0,50.0,50.0");
    EXPECT_EQ(Bounds(fRule).Left(), PMReal(240.0));
}

TEST_F(LuaFormattingRuleTest, BadBoundsArgumentsSayWhatIsWrong)
{
    EXPECT_NE(Error("formattingrule:getbounds('logo', 'x')").find("frame 'x' not found"), std::string::npos);
    const std::string wrongType = Error("formattingrule:getbounds(true)");
    // Lua counts a method's arguments after the object.
    EXPECT_NE(wrongType.find("#1"), std::string::npos) << wrongType;
    EXPECT_NE(wrongType.find("unexpected type"), std::string::npos) << wrongType;
    EXPECT_NE(Error("formattingrule:getbounds('logo', {}, 5 > 4)").find("#3 to 'getbounds' (unexpected type)"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:getbounds({'logo'})").find("Tabrova FRAME expected, got string"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:getframe({})").find("invalid string"), std::string::npos);
    EXPECT_NE(Error("FORMATTINGRULE.getbounds(7)").find("Tabrova FORMATTINGRULE expected"), std::string::npos);
}

TEST_F(LuaFormattingRuleTest, FramesAreKeyedByLabelRepeatsAndUnlabelledUnderTheirPlaceAsText)
{
    const UIDRef again = Frame(PMRect(240, 110, 250, 120), "logo");
    const UIDRef unlabelled = Frame(PMRect(260, 110, 270, 120), nullptr);
    const UIDRef picture = Picture(PMRect(270, 110, 280, 120), "image-a");
    // Nested: the frames are found at any depth.
    const UIDRef text = fBuilder.GetFrame(1);
    Label(text, "text-price");
    fRule = Group({fRule, again, unlabelled, picture, text}, "outer");
    const std::string keys =
        "local t = formattingrule:getframes(%s) local k = {} "
        "for key, v in pairs(t) do k[#k + 1] = type(key) .. ':' .. key end table.sort(k) "
        "return table.concat(k, ' ')";
    auto with = [&](const std::string& filter) {
        std::string script = keys;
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
    EXPECT_EQ(Value("local t = formattingrule:getframes('^logo$') return tostring(t[2]) .. ' ' .. type(t['2'])"),
              "nil userdata");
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
    const auto [ran, result] =
        Run("formattingrule:ungroup() "
            "local _, bounds = pcall(formattingrule.getbounds, formattingrule) "
            "local _, frame = pcall(formattingrule.getframe, formattingrule, 'logo') "
            "local _, frames = pcall(formattingrule.getframes, formattingrule) "
            "local _, again = pcall(formattingrule.ungroup, formattingrule) "
            "return bounds .. '|' .. frame .. '|' .. frames .. '|' .. again",
            style.get());
    ASSERT_TRUE(ran) << result;
    EXPECT_EQ(result, "FRAME is invalid|invalid formatting rule|invalid formatting rule|invalid formatting rule");
    EXPECT_FALSE(fRule.ExistsInDB());
    // The frames stay where they were, now on the layer.
    EXPECT_EQ(Bounds(fLogo), PMRect(210, 110, 260, 160));
    InterfacePtr<IHierarchy> logo(fLogo, IID_IHIERARCHY);
    EXPECT_EQ(logo->GetParentUID(), fLayer.GetUID());
}

}  // namespace
