// The commands of a template item's script label: what the dispatcher runs at once and what
// it leaves for after the population, the geometry commands with the product's fields, and
// "delete" and "bind" among the template's named items.

#include "ProductTemplateFixture.h"

#include "../FailingCommand.h"

#include "TBError.h"
#include "TBProductStyle.h"
#include "TBScriptLabelErrors.h"

#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "scripting/IScriptLabel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// There are two ways to run a label. Label() makes a new style and runs what happens at once,
// giving back the error as text; Deferred() feeds several labels to one style and then runs the
// passes for what was left waiting. Frames 0, 1 and 2 start with their tops at 36, 126 and 216,
// and the expected numbers in the tests are worked out from there.
class TBScriptLabelCommandsTest : public ProductTemplateFixture {
protected:
    TBScriptLabelCommandsTest() : ProductTemplateFixture("scriptlabelcommands") {}

    void HostStarted() override
    {
        // The record has one value more than there are names: TB-100 comes first and the others
        // pair up in order, so X is 10 mm, Angle is 90, Neg is -10 and Bad is abc.
        MakeProject({"X", "Y", "W", "H", "Zero", "Angle", "XS", "YS", "Neg", "Bad", "Style"},
                    {{"TB-100", "10 mm", "20", "80", "120", "0", "90", "50", "200", "-10", "abc", "Missing:Style"}});
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
    }

    // Three frames of 300 x 80 points, stacked from (36, 36), 10 points apart.
    void SetUp() override
    {
        // A fatal failure inside a called function only leaves that function; the wrapper is what
        // stops this one as well.
        ASSERT_NO_FATAL_FAILURE(ProductTemplateFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildTemplate({"one", "two", "three"}));
    }

    // The style is handed the item and not the text, so a label must be stored on the frame under
    // the default key before the style processes it.
    static void SetLabel(const UIDRef& item, const std::string& label)
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel>(item, IID_ISCRIPTLABEL)
            ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(label.c_str()));
    }
    // A template over the frames for the first record, in usage context `context`.
    TBProductStyle* Style(int32 context = 1, const std::vector<int32>& frames = {0, 1, 2})
    {
        // fStyle holds the reference and the returned pointer is a plain one, so a pointer from an
        // earlier call must not be used after the next call replaces the style.
        fStyle = NewStyle();
        fStyle->Initialise(Items(frames), Product(0), context, 0, kFalse, 0);
        return static_cast<TBProductStyle*>(fStyle.get());
    }
    // Runs the label of frame `index` as the population meets it: "none" or "<code>: <text>".
    std::string Label(int32 index, const std::string& label, bool16* widthOnly = nullptr)
    {
        SetLabel(fFrames[static_cast<size_t>(index)], label);
        InterfacePtr<IHierarchy> item(fFrames[static_cast<size_t>(index)], IID_IHIERARCHY);
        bool16 flag = kFalse;
        try {
            Style()->ProcessTBScript_SCRIPTLABEL(item, Product(0), flag);
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
        // Reached only without an error: after a failing label the caller's variable keeps its old
        // value.
        if (widthOnly) *widthOnly = flag;
        return "none";
    }
    PMRect Bounds(int32 index) const
    {
        // Path bounds leave the stroke out, and pasteboard coordinates let the results be compared
        // directly with the positions the frames were built at.
        return Utils<IGeometryFacade>()->GetItemBounds(fFrames[static_cast<size_t>(index)],
                                                       Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }
    // Labels the frames and meets them as one population does; the two deferred passes
    // then run: "none" or "<code>: <text>".
    std::string Deferred(const std::vector<std::pair<int32, std::string>>& labels)
    {
        // One style must meet all the labels, because the waiting commands and the names they
        // refer to are gathered in it; a new style for each label would lose them.
        TBProductStyle* style = Style();
        // One try covers the labels and both passes, so the first error skips everything after it.
        try {
            for (const auto& [index, label] : labels) {
                SetLabel(fFrames[static_cast<size_t>(index)], label);
                InterfacePtr<IHierarchy> item(fFrames[static_cast<size_t>(index)], IID_IHIERARCHY);
                bool16 flag = kFalse;
                style->ProcessTBScript_SCRIPTLABEL(item, Product(0), flag);
            }
            style->PostProcessScriptLabels();
            style->PostProcessScriptLabels();
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
        return "none";
    }
    // The top edge stays in place: frame 0 made 100 deep runs from 36 to 136.
    void SetHeight(int32 index, PMReal height)
    {
        ASSERT_EQ(Utils<IGeometryFacade>()->ResizeItems(
                      UIDList(fFrames[static_cast<size_t>(index)]), Transform::PasteboardCoordinates(),
                      Geometry::kPathBounds, Transform::TransformOrigin(), Geometry::ResizeValue::ToHeight(height)),
                  kSuccess);
    }
    // The start of the text that Label() and Deferred() give for an error. The tests look for it
    // with rfind(..., 0), which matches at position 0 alone.
    static std::string Code(ErrorCode code) { return std::to_string(code) + ": "; }

    // What GNU units makes of a length, in points.
    static double Points(const char* length)
    {
        // The length is put between single quotes for the shell, so it must not contain one
        // itself.
        const std::string command = std::string("units -t '") + length + "' point";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        char buffer[64] = {};
        // Without the tool there is a pipe but no output, and the result is -1. Output that does
        // not start with a number makes stod throw instead.
        if (!pipe || !fgets(buffer, sizeof buffer, pipe.get())) return -1;
        return std::stod(buffer);
    }

    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBScriptLabelCommandsTest, MovePutsTheFrameAtItsFieldsOffsetsFromTheTemplatesTopLeftCorner)
{
    const double tenMillimetres = Points("10 mm");
    // Stops the test here when the conversion gave -1, before that value could enter an expected
    // position.
    ASSERT_GT(tenMillimetres, 28.0);
    EXPECT_EQ(Label(2, "<tbscript><move xfield='X' yfield='Y'/></tbscript>"), "none");
    EXPECT_NEAR(ToDouble(Bounds(2).Left()), 36 + tenMillimetres, 1e-4);
    // The offset counts from the template's corner at 36 and not from the frame's own top at 216,
    // so Y = 20 gives 56.
    EXPECT_NEAR(ToDouble(Bounds(2).Top()), 36 + 20, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(2).Width()), 300, 1e-6);
    // No x field: the left edge goes to the template's.
    EXPECT_EQ(Label(2, "<tbscript><move yfield='Y'/></tbscript>"), "none");
    EXPECT_NEAR(ToDouble(Bounds(2).Left()), 36, 1e-6);
}

TEST_F(TBScriptLabelCommandsTest, ANegativeOffsetPushesTheTemplateInAPopulationAndNotInContextZero)
{
    // The target is 36 - 10 = 26, left of the template. The whole template therefore moves right
    // by 10, which puts frame 1 at 36 and the other two at 46.
    EXPECT_EQ(Label(1, "<tbscript><move xfield='Neg'/></tbscript>"), "none");
    EXPECT_NEAR(ToDouble(Bounds(1).Left()), 36, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(0).Left()), 46, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(2).Left()), 46, 1e-6);

    // The first half has moved the frames, so the template is built again before the same label is
    // tried in context 0.
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"one", "two"}));
    SetLabel(fFrames[1], "<tbscript><move xfield='Neg'/></tbscript>");
    InterfacePtr<IHierarchy> item(fFrames[1], IID_IHIERARCHY);
    bool16 flag = kFalse;
    // Called directly because Label() always uses context 1 and all three frames. Here the frame
    // really goes to 26 and its neighbour stays at 36.
    Style(0, {0, 1})->ProcessTBScript_SCRIPTLABEL(item, Product(0), flag);
    EXPECT_NEAR(ToDouble(Bounds(1).Left()), 26, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(0).Left()), 36, 1e-6);
}

TEST_F(TBScriptLabelCommandsTest, AFailingMoveLeavesTheTemplateWhereItWas)
{
    const std::string before = Dump();
    {
        // The template's shift goes through; the frame's own move is refused.
        FailingCommand refuse(kTransformPageItemsCmdBoss, 2);
        const std::string raised = Label(1, "<tbscript name='n'><move xfield='Neg'/><bind/></tbscript>");
        EXPECT_EQ(raised.rfind(Code(kTBScriptLabelCommandErr), 0), 0u) << raised;
    }
    EXPECT_EQ(Dump(), before);
    // This is the style Label() left behind. The bind follows the failing move in the label, so it
    // must not be waiting for a deferred pass.
    EXPECT_TRUE(static_cast<TBProductStyle*>(fStyle.get())->GetScriptLabels().GetScriptLabelPostProcesses().empty());
}

TEST_F(TBScriptLabelCommandsTest, ResizeKeepsItsAnchorAndTellsAWidthAlone)
{
    bool16 widthOnly = kFalse;
    // The right edge at 336 and the bottom at 116 stay, so a size of 80 x 120 grows away from that
    // corner, to a left edge of 256 and a top of -4.
    EXPECT_EQ(
        Label(0, "<tbscript><resize widthfield='W' heightfield='H' anchorpoint='rightbottom'/></tbscript>", &widthOnly),
        "none");
    EXPECT_FALSE(widthOnly);
    EXPECT_NEAR(ToDouble(Bounds(0).Right()), 336, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(0).Bottom()), 116, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(0).Width()), 80, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(0).Height()), 120, 1e-6);

    EXPECT_EQ(Label(1, "<tbscript><resize widthfield='W'/></tbscript>", &widthOnly), "none");
    EXPECT_TRUE(widthOnly);
    EXPECT_NEAR(ToDouble(Bounds(1).Left()), 36, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(1).Width()), 80, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(1).Height()), 80, 1e-6);
    // Re-fitting asked in any letter case leaves an untagged frame as resized.
    EXPECT_EQ(Label(2, "<tbscript><resize heightfield='W' reapplyfitting='TRUE'/></tbscript>", &widthOnly), "none");
    EXPECT_FALSE(widthOnly);
    // W is 80, the height this frame already has, so both measures come out as they were.
    EXPECT_NEAR(ToDouble(Bounds(2).Height()), 80, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(2).Width()), 300, 1e-6);
    // A later resize of both in the same label clears the flag.
    EXPECT_EQ(
        Label(1, "<tbscript><resize widthfield='W'/><resize widthfield='H' heightfield='W'/></tbscript>", &widthOnly),
        "none");
    // The flag speaks for the last resize in the label: the first one sets it and the second, with
    // a height as well, takes it back.
    EXPECT_FALSE(widthOnly);
}

TEST_F(TBScriptLabelCommandsTest, CommandsFailWrappedInTheirCommandWordAndChangeNothing)
{
    const std::string before = Dump();
    // The word is the command's name, which must appear in quotes in the outer message; the inner
    // text is part of the cause. Between them the cases cover a size of zero, a reference point
    // that is not accepted, an unknown field, content that is no length, a missing attribute and a
    // style that does not exist.
    const struct {
        const char* label;
        const char* word;
        const char* inner;
    } cases[] = {
        {"<resize widthfield='Zero'/>", "resize", "neither a width nor a depth"},
        {"<rotate field='Angle' referencepoint='Center'/>", "rotate", "reference point \"Center\""},
        {"<move xfield='Nope'/>", "move", "\"xfield\" names the field \"Nope\""},
        {"<move xfield='Bad'/>", "move", "\"abc\""},
        {"<scale xscale='XS'/>", "scale", "Mandatory attribute 'yscale'"},
        {"<objectstyle field='Style'/>", "objectstyle", "object style"},
    };
    // All cases run on the same frame without a rebuild, so the one comparison after the loop
    // catches a change made by any of them.
    for (const auto& c : cases) {
        const std::string raised = Label(0, std::string("<tbscript>") + c.label + "</tbscript>");
        EXPECT_EQ(raised.rfind(Code(kTBScriptLabelCommandErr), 0), 0u) << raised;
        EXPECT_NE(raised.find(std::string("\"") + c.word + "\""), std::string::npos) << raised;
        EXPECT_NE(raised.find(c.inner), std::string::npos) << raised;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBScriptLabelCommandsTest, RotateTurnsAboutTheCentreAndScaleHalvesAndDoubles)
{
    EXPECT_EQ(Label(1, "<tbscript><rotate field='Angle'/></tbscript>"), "none");
    EXPECT_NEAR(ToDouble(Bounds(1).Width()), 80, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(1).Height()), 300, 1e-6);
    // The centre stays at (36 + 336) / 2 = 186.
    EXPECT_NEAR(ToDouble((Bounds(1).Left() + Bounds(1).Right()) / 2), 186, 1e-6);
    // The turned frame reached above the template: the template moved down to keep its corner.
    EXPECT_NEAR(ToDouble(Bounds(0).Top()), 36 + 20, 1e-6);

    EXPECT_EQ(Label(2, "<tbscript><scale xscale='XS' yscale='YS'/></tbscript>"), "none");
    // The scale fields are percentages: 50 of 300 gives 150, and 200 of 80 gives 160.
    EXPECT_NEAR(ToDouble(Bounds(2).Width()), 150, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(2).Height()), 160, 1e-6);
}

TEST_F(TBScriptLabelCommandsTest, DeleteTakesAFrameOnlyWhenItMeetsTheNamedOneAndTheHigherOrderGoesFirst)
{
    // Frames 0 and 1 overlap by 10 points once frame 0 is 100 deep; frame 2 meets neither.
    const struct {
        const char* order0;
        const char* order1;
        bool firstGoes;
    } cases[] = {{"5", "1", true}, {"1", "5", false}, {"-1", "1", false}};
    // Frames 0 and 1 each ask to go if they meet the other. The higher order is handled first and
    // goes; the other then has nothing left to meet and stays. Exactly one of the two survives in
    // each case.
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(BuildTemplate({"one", "two", "three"}));
        ASSERT_NO_FATAL_FAILURE(SetHeight(0, 100));
        EXPECT_EQ(Deferred({{0, std::string("<tbscript name='a' processingorder='") + c.order0 +
                                    "'><delete ifoverlapswith='b'/></tbscript>"},
                            {1, std::string("<tbscript name='b' processingorder='") + c.order1 +
                                    "'><delete ifoverlapswith='a'/></tbscript>"},
                            {2, "<tbscript><delete ifoverlapswith='b'/><delete ifoverlapswith='nobody'/></tbscript>"}}),
                  "none");
        EXPECT_EQ(Exists(fFrames[0]), !c.firstGoes) << c.order0;
        EXPECT_EQ(Exists(fFrames[1]), c.firstGoes) << c.order0;
        EXPECT_TRUE(Exists(fFrames[2]));
        // The style's own list must drop the deleted frame too, or it would still hold the UID of
        // an item that is gone.
        const UIDList left = fStyle->GetUIDList();
        EXPECT_EQ(left.Length(), 2);
    }
}

TEST_F(TBScriptLabelCommandsTest, BindPutsTheTopOrTheBottomOnTheNamedFramesBottom)
{
    // Frame 0 ends at 116, so frame 2 moves from 216 to 116 with its height kept and ends at 196.
    // Order -1 makes frame 1 come after that; taken earlier, it would have found frame 2's old
    // bottom at 296.
    EXPECT_EQ(Deferred({{0, "<tbscript name='a'/>"},
                        {2, "<tbscript name='c'><bind tobottom='a'/></tbscript>"},
                        {1, "<tbscript processingorder='-1'><bind bottomtobottom='c'/></tbscript>"}}),
              "none");
    EXPECT_NEAR(ToDouble(Bounds(2).Top()), 116, 1e-6);
    EXPECT_NEAR(ToDouble(Bounds(2).Height()), 80, 1e-6);
    // Frame 1 waits for frame 2 to move and then reaches its bottom.
    EXPECT_NEAR(ToDouble(Bounds(1).Top()), 126, 1e-6);
    // The top stays at 126 and only the bottom moves, from 206 to 196, so this form changes the
    // height where tobottom moves the frame.
    EXPECT_NEAR(ToDouble(Bounds(1).Bottom()), 196, 1e-6);

    // A bottom above the frame's top changes nothing; a name no label has fails.
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"one", "two", "three"}));
    const std::string before = Dump();
    // Frame 0 ends at 116 and frame 1 starts at 126, so the height would be -10. The frame is left
    // alone and no error is raised.
    EXPECT_EQ(Deferred({{0, "<tbscript name='a'/>"}, {1, "<tbscript><bind bottomtobottom='a'/></tbscript>"}}), "none");
    EXPECT_EQ(Dump(), before);
    const std::string raised = Deferred({{1, "<tbscript><bind tobottom='nobody'/></tbscript>"}});
    EXPECT_EQ(raised.rfind(Code(kTBScriptLabelCommandErr), 0), 0u) << raised;
    EXPECT_NE(raised.find("\"bind\""), std::string::npos) << raised;
    EXPECT_NE(raised.find("\"tobottom\" names the field \"nobody\""), std::string::npos) << raised;
    EXPECT_EQ(Dump(), before);
}

}  // namespace
