// The FORMATTINGRULE object arranging a real rule group's frames through the rule arranger:
// rows in an area, alignment, edges, blocks, flows and fitting, each one undo step.

#include "RuleFramesFixture.h"

#include "TBLUACommandProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scripts move real frames through a FORMATTINGRULE, and the tests compare the resulting positions
// with figures worked out by hand. SetUp groups three 50 by 50 frames, each at a different height,
// with a tiny fourth one that pins the group's corner. Run gives the script the rule and fetches
// the three frames as a, b and c; Value and Error wrap it for scripts that should succeed or fail.
// Positions are read back from the document, not from the script, and carry over between the
// scripts of one test, so the order of the calls matters.
class LuaFormattingRuleArrangeTest : public RuleFramesFixture {
protected:
    LuaFormattingRuleArrangeTest() : RuleFramesFixture("luaformattingrulearrange") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RuleFramesFixture::SetUp());
        fA = Frame(PMRect(200, 100, 250, 150), "a");
        fB = Frame(PMRect(300, 120, 350, 170), "b");
        fC = Frame(PMRect(400, 110, 450, 160), "c");
        // Never moved: the rule's corner stays at 200, 100 from one run to the next.
        fCorner = Frame(PMRect(200, 100, 201, 101), "corner");
        fRule = Group({fA, fB, fC, fCorner}, "row");
    }

    std::pair<bool, std::string> Run(const std::string& script)
    {
        // Each script gets a new processor, so only the document carries over. The prefix fetches
        // a, b and c again each time and therefore sees them where the last script left them.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUARunValues::Variable> variables;
        variables.push_back(TBLUARunValues::Variable(PMString("formattingrule"), fRule, nullptr));
        PMString result;
        const std::string text =
            "local a, b, c = formattingrule:getframe('a'), formattingrule:getframe('b'), "
            "formattingrule:getframe('c') " +
            script;
        const bool ran =
            processor.RunCommand(PMString(text.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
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
    // Top-left corner in rule coordinates (the rule's corner is 200, 100).
    static std::string Corner(const UIDRef& item)
    {
        const PMRect bounds = Bounds(item);
        // The cast drops any fraction, so these texts compare whole points only.
        return std::to_string(int(::ToDouble(bounds.Left()) - 200)) + "," +
               std::to_string(int(::ToDouble(bounds.Top()) - 100));
    }
    std::string Corners() const { return Corner(fA) + " " + Corner(fB) + " " + Corner(fC); }

    UIDRef fA;
    UIDRef fB;
    UIDRef fC;
    UIDRef fCorner;
    UIDRef fRule;
};

TEST_F(LuaFormattingRuleArrangeTest, ThreeFramesInANarrowAreaMakeTwoRowsAsOneUndoStep)
{
    const int32 steps = Steps();
    EXPECT_EQ(Value("return tostring(formattingrule:arrange({a, b, c}, 'left', 'left', 'top', "
                    "{left = 0, top = 0, right = 120, bottom = 200}, 10))"),
              "true");
    // The first row takes a from 0 to 50 and b from 60 to 110. With another gap c would end at
    // 170, past 120, so it starts a row at 50 + 10 = 60.
    EXPECT_EQ(Corners(), "0,0 60,0 0,60");
    EXPECT_EQ(Steps(), steps + 1);

    // Justified rows but a last row flush left; measurements as text.
    EXPECT_EQ(Value("return tostring(formattingrule:arrange({c, b, a}, 'justified', 'left', 'top', "
                    "{left = 0, top = 0, right = '150pt', bottom = 200}, '10pt'))"),
              "true");
    // The list order c, b, a sets the flow. Justifying pushes b to the right edge, 150 - 50 = 100,
    // while a would end at 170 and so makes up the last row.
    EXPECT_EQ(Corners(), "0,60 100,0 0,0");

    // By default the rule's width alone limits the rows.
    EXPECT_EQ(Value("return tostring(formattingrule:arrange({a, b, c}))"), "true");
    // The frames now span 0 to 150, just what three widths of 50 without a gap take, so one row is
    // enough.
    EXPECT_EQ(Corners(), "0,0 50,0 100,0");
}

TEST_F(LuaFormattingRuleArrangeTest, TestingOrFailingToArrangeMovesNothing)
{
    const std::string before = Dump();
    const int32 steps = Steps();
    EXPECT_EQ(Value("return tostring(formattingrule:canarrange({a, b, c}, "
                    "{left = 0, top = 0, right = 120, bottom = 200}, 10))"),
              "true");
    // No frame of width 50 fits into 40. A layout that does not fit is answered with false, while
    // wrong arguments raise an error.
    EXPECT_EQ(Value("return tostring(formattingrule:canarrange({a, b, c}, "
                    "{left = 0, top = 0, right = 40, bottom = 200}))"),
              "false");
    // The inner table makes b and c one block that keeps its layout. It reaches from 300 to 450,
    // and 150 is too wide for 120.
    EXPECT_EQ(Value("return tostring(formattingrule:arrange({{b, c}, a}, 'left', 'left', 'top', "
                    "{left = 0, top = 0, right = 120, bottom = 200}))"),
              "false");
    EXPECT_EQ(Dump(), before);
    // A failed arrange must not leave an empty undo step either.
    EXPECT_EQ(Steps(), steps);

    // An omitted option takes its default, but nil in its place is refused. The names of the sides
    // are case-sensitive here: Top does not count as top.
    const struct {
        const char* call;
        const char* error;
    } errors[] = {
        {"formattingrule:arrange({})", "invalid frames parameter"},
        {"formattingrule:canarrange('a')", "invalid frames parameter"},
        {"formattingrule:arrange({a, 'b'})", "Tabrova FRAME expected, got string"},
        {"formattingrule:arrange({a}, 'sideways')", "invalid option 'sideways'"},
        {"formattingrule:arrange({a}, nil, 'left')", "string expected, got nil"},
        {"formattingrule:canarrange({a}, 7)", "invalid bounds, table of left, right, bottom, top"},
        {"formattingrule:align({a}, 'left', {Top = 0, bottom = 1, left = 0, right = 1})", "top missing from bounds"},
        {"formattingrule:canarrange({a}, {top = 0, bottom = true, left = 0, right = 1})", "invalid string"},
        {"formattingrule:canarrange({a}, {top = 0, bottom = 'abc', left = 0, right = 1})",
         "cannot convert abc to points"},
        {"formattingrule:align({a})", "string expected, got no value"},
    };
    for (const auto& e : errors) {
        const std::string error = Error(e.call);
        EXPECT_NE(error.find(e.error), std::string::npos) << e.call << ": " << error;
    }
    EXPECT_EQ(Dump(), before);

    // A FRAME whose item another FRAME deleted is refused before anything moves.
    for (const char* call : {"formattingrule:getframe('c'):delete() formattingrule:arrange({a, c})",
                             "formattingrule:getframe('b'):delete() formattingrule:alignedges({a, b}, 'align-top-edges')"}) {
        // The prefix has already fetched the frame, so the script deletes it through a second
        // FRAME and the one in the list goes stale.
        const std::string error = Error(call);
        EXPECT_NE(error.find("FRAME is invalid"), std::string::npos) << call << ": " << error;
        EXPECT_EQ(Corner(fA), "0,0");
    }
}

TEST_F(LuaFormattingRuleArrangeTest, EdgesAlignToTheCommonBoundsWhateverTheCaseOfTheWord)
{
    const int32 steps = Steps();
    EXPECT_EQ(Value("formattingrule:alignedges({a, b, c}, 'Align-Top-Edges') return 'aligned'"), "aligned");
    // The tops were 0, 20 and 10, and the smallest one wins. The horizontal places do not change.
    EXPECT_EQ(Corners(), "0,0 100,0 200,0");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Value("formattingrule:alignframes({a, c}, 'align-right-edges') return 'aligned'"), "aligned");
    // The common right edge is that of c at 250, which puts a at 250 - 50 = 200, on top of c. The
    // frame b is not in the list and stays.
    EXPECT_EQ(Corners(), "200,0 100,0 200,0");

    const std::string error = Error("formattingrule:alignedges({a, b}, 'top')");
    EXPECT_NE(error.find("invalid alignment option:align-horizontal-centres,align-vertical-centres,align-top-edges,"
                         "align-bottom-edges,align-left-edges,align-right-edges"),
              std::string::npos)
        << error;

    // All as one row, aligned within the area.
    EXPECT_EQ(Value("return tostring(formattingrule:align({a, b}, 'bottom', "
                    "{left = 0, top = 0, right = 300, bottom = 100}))"),
              "true");
    // Only the vertical place changes: a bottom of 100 less the height of 50 gives 50 for both.
    EXPECT_EQ(Corner(fA), "200,50");
    EXPECT_EQ(Corner(fB), "100,50");
}

TEST_F(LuaFormattingRuleArrangeTest, ABlockIsPositionedByItsWordInAnyCase)
{
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin(a, {left = 0, top = 0, right = 150, "
                    "bottom = 150}, 'CENTER'))"),
              "true");
    // Half of the free space on each side, (150 - 50) / 2 = 50. The value is kept to show further
    // down that 'middle-middle' means the same as 'CENTER'.
    const std::string centred = Corner(fA);
    EXPECT_EQ(centred, "50,50");
    // A frame may be given by its name, the sides may be written in any case and the extra width
    // is ignored. Without a word the block goes to the top left.
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin('a', {LEFT = 0, Top = 0, right = 150, "
                    "bottom = 150, width = 3}))"),
              "true");
    EXPECT_EQ(Corner(fA), "0,0");
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin({a}, {left = 0, top = 0, right = 150, "
                    "bottom = 150}, 'middle-middle'))"),
              "true");
    EXPECT_EQ(Corner(fA), centred);

    // The two keep their places relative to each other.
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin({a, b}, {left = 0, top = 200, right = 400, "
                    "bottom = 400}, 'bottom-left'))"),
              "true");
    // Together they cover 50 to 150 across and 20 to 100 down. Set at the bottom left, the block's
    // top is 400 - 80 = 320; a was 30 lower than b and remains so, at 350.
    EXPECT_EQ(Corner(fA) + " " + Corner(fB), "0,350 50,320");

    const std::string before = Dump();
    // No frames, or no arguments at all, give false and not an error.
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin({}, {left = 0, top = 0, right = 1, bottom = 1}))"),
              "false");
    EXPECT_EQ(Value("return tostring(formattingrule:positionwithin())"), "false");
    EXPECT_NE(Error("formattingrule:positionwithin(a, {left = 0, top = 0, right = 10, bottom = 10}, 'middle')")
                  .find("should be:top-left,top-middle,top-right,middle-left,middle-middle,center,middle-right,"
                        "bottom-left,bottom-middle,bottom-right"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:positionwithin(a, {left = 0, top = 0, right = 10})")
                  .find("invalid parameter, should contain top, left, right and bottom"),
              std::string::npos);
    // The empty bounds are wrong as well, but the frame is looked at first, so its error is the
    // one reported.
    EXPECT_NE(Error("formattingrule:positionwithin('zz', {})").find("frame 'zz' not found"), std::string::npos);
    EXPECT_NE(Error("formattingrule:positionwithin(true, {})").find("unexpected type"), std::string::npos);
    // A block too large for its area, here 50 in 10, raises an error, whereas arrange answers
    // false.
    EXPECT_NE(Error("formattingrule:positionwithin(a, {left = 0, top = 0, right = 10, bottom = 10}, 'top-right')")
                  .find("failed to position frame items"),
              std::string::npos);
    EXPECT_EQ(Dump(), before);
}

TEST_F(LuaFormattingRuleArrangeTest, TwelveFramesFlowInTheOrderOfTheirNamesAsTexts)
{
    std::vector<UIDRef> frames;
    UIDList members(DB());
    for (int i = 0; i < 12; ++i) {
        frames.push_back(Frame(PMRect(500 + 20 * i, 500, 510 + 20 * i, 510), ("f" + std::to_string(i + 1)).c_str()));
        members.Append(frames.back().GetUID());
    }
    fRule = Group({fA, fB, fC, fCorner}, "abc");
    const UIDRef twelve = Group({frames[0], frames[1], frames[2], frames[3], frames[4], frames[5], frames[6], frames[7],
                                 frames[8], frames[9], frames[10], frames[11]},
                                "twelve");
    // The twelve frames sit in a group inside the rule's group, so getframe has to find them one
    // level further down.
    fRule = Group({fRule, twelve}, "all");
    const PMRect rule = Bounds(fRule);
    const std::string rows = Value(
        "local seq = {} for i = 1, 12 do seq[i] = formattingrule:getframe('f' .. i) end "
        "local rows = formattingrule:positionframes(seq, {left = 0, top = 0, right = 60, bottom = 200}, 0, "
        "'LEFT-RIGHT') "
        "local out = {} for i, row in ipairs(rows) do local keys = {} "
        "for k in pairs(row.frames) do keys[#keys + 1] = k end table.sort(keys) "
        "out[#out + 1] = row.bounds.top .. ':' .. table.concat(keys, ',') end return table.concat(out, ' ')");
    // Six frames of width 10 fill a row of 60, and the second row starts at 10. The keys went in
    // as numbers but come back as texts, which is why the sort puts 10 before 2.
    EXPECT_EQ(rows, "0.0:1,10,11,12,2,3 10.0:4,5,6,7,8,9") << rows;
    // In name order "10" comes second.
    EXPECT_EQ(Bounds(frames[9]).LeftTop(), PMPoint(rule.Left() + 10, rule.Top()));
    // The order 1, 10, 11, 12, 2 makes f2 the fifth frame, with four widths of 10 before it.
    EXPECT_EQ(Bounds(frames[1]).LeftTop(), PMPoint(rule.Left() + 40, rule.Top()));

    EXPECT_NE(Error("formattingrule:positionframes({a}, {left = 0, top = 0, right = 60, bottom = 200}, 0, 'across')")
                  .find("should be:left-right,top-bottom"),
              std::string::npos);
    EXPECT_NE(Error("formattingrule:positionframes({a}, {left = 0, top = 0, right = 60}, 0, 'left-right')")
                  .find("missing frame data"),
              std::string::npos);
    // The table key is checked before the area, which is empty here and would fail too.
    EXPECT_NE(
        Error("formattingrule:positionframes({[true] = a}, {}, 0, 'left-right')").find("unsupported array index type"),
        std::string::npos);
    // The gap has no default in this call: nil is an error.
    EXPECT_NE(Error("formattingrule:positionframes({a}, {left = 0, top = 0, right = 60, bottom = 1}, nil, "
                    "'left-right')")
                  .find("invalid string"),
              std::string::npos);
}

TEST_F(LuaFormattingRuleArrangeTest, FramesFitIntoEqualCellsOfTheArea)
{
    const int32 steps = Steps();
    EXPECT_EQ(Value("return tostring(formattingrule:fitwithin({first = a, second = c}, "
                    "{left = 0, top = 0, right = 210, bottom = 80}, 10))"),
              "true");
    // Two cells share what the gap leaves: (210 - 10) / 2 = 100 wide and the full 80 high. The
    // frames are resized from 50 by 50 to fill them, and the second starts at 200 + 100 + 10 =
    // 310.
    EXPECT_EQ(Bounds(fA), PMRect(200, 100, 300, 180));
    EXPECT_EQ(Bounds(fC), PMRect(310, 100, 410, 180));
    EXPECT_EQ(Steps(), steps + 1);
    // Without arguments it returns no value at all, not even nil, which only select can tell.
    EXPECT_EQ(Value("return select('#', formattingrule:fitwithin())"), "0");
}

}  // namespace
