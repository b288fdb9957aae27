// The record panel's rows as the window draws them: names right-aligned before the divider,
// values after it cut and centred on their match, the special contents, custom and tabular
// fields, the theme's highlight and the cells painted by a field's script.

#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableRenderer.h"
#include "RecordPanelViewFixture.h"
#include "TBUIRecordPanelTableRowRenderer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IViewPort.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
namespace recordpanelrendering {

// Gives a palette entry in the same text form as the recorded "rgb" lines, with the numbers passed
// through DisplayListNumber, so that the tests can compare colours as whole strings.
std::string Rgb(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const RealAGMColor& colour = palette->GetColor(entry);
    return "rgb " + DisplayListNumber(ToDouble(colour.red)) + " " + DisplayListNumber(ToDouble(colour.green)) + " " +
           DisplayListNumber(ToDouble(colour.blue));
}

// The colour set last before the line that starts with `start`.
std::string ColourBefore(const std::vector<std::string>& lines, const std::string& start)
{
    // Only the first line that starts with `start` counts. The two fallback strings tell a failed
    // expectation apart: the shape was drawn with no colour set before it, or the shape was never
    // drawn.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) != 0) continue;
        for (size_t j = i; j > 0;)
            if (lines[--j].rfind("rgb ", 0) == 0) return lines[j];
        return "no colour";
    }
    return "no " + start;
}

// The text drawn at the baseline of the row, from `x` on.
std::string TextOfRowAt(const std::vector<std::string>& lines, int32 x, int32 baseline)
{
    const std::string at = "text " + std::to_string(x) + " " + std::to_string(baseline) + " \"";
    for (const std::string& line : lines)
        if (line.rfind(at, 0) == 0) return line.substr(at.size(), line.size() - at.size() - 1);
    return "(none)";
}

class TBUIRecordPanelRendererTest : public RecordPanelViewFixture {
protected:
    int32 Baseline(int32 row) const { return RowTop(row) + 12; }
    // The name column is 120 wide and the value's text starts 4 points after the divider, hence
    // 124 from the table's left edge.
    int32 ValueX() const { return Left() + 124; }
    std::string Value(const std::vector<std::string>& lines, int32 row) const
    {
        return TextOfRowAt(lines, ValueX(), Baseline(row));
    }
    // Reads the log from the sandbox, so a test has to make the sandbox the project home before
    // anything is logged. A log that doesn't exist gives an empty string.
    std::string Log() const
    {
        std::ostringstream text;
        text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
        return text.str();
    }
};

TEST_F(TBUIRecordPanelRendererTest, NamesEndBeforeTheDividerAndValuesStartAfterIt)
{
    ShowRecord(0);
    const auto lines = Paint();
    EXPECT_EQ(Value(lines, 1), "Oak Desk Lamp");
    EXPECT_EQ(Value(lines, 2), "49.90");
    EXPECT_EQ(
        ColourBefore(lines, "fillrect " + std::to_string(Left()) + " " + std::to_string(RowTop(0) + 1) + " 120 16"),
        Rgb(10))
        << "the name column's ground";
    // The name ends 4 points before the divider.
    bool nameEnds = false;
    // Right alignment makes the name's x depend on the width of its text, so the search goes by
    // the baseline and the quoted name and leaves x open.
    for (const std::string& line : lines)
        if (line.find(" " + std::to_string(Baseline(1)) + " \"Name\"") != std::string::npos) nameEnds = true;
    EXPECT_TRUE(nameEnds);

    // A selected row takes the selection's ground on both sides.
    fModel->GetRow(1)->SetSelected(1);
    // The rows have to be painted again, as `lines` is a recording made before the row was
    // selected.
    const auto selected = Paint();
    EXPECT_EQ(
        ColourBefore(selected, "fillrect " + std::to_string(Left()) + " " + std::to_string(RowTop(1) + 1) + " 120 16"),
        Rgb(13));
}

TEST_F(TBUIRecordPanelRendererTest, ValuesAreCutAndAMatchIsCentredInTheColumn)
{
    ClearRows();
    Field(0, "Notes")->SetFormattedContentAsOK(PMString(std::string(300, 'a')));
    AddFieldRow(0, "Notes");
    // 400 + 5 + 100 = 505 characters, with the match at 400 and 5 long, the two numbers handed to
    // AddFieldRow below.
    PMString far(std::string(400, 'x'));
    far.Append("MATCH");
    far.Append(std::string(100, 'y').c_str());
    Field(1, "Notes")->SetFormattedContentAsOK(far);
    AddFieldRow(1, "Notes", 400, 5);
    const auto lines = Paint();

    const std::string cut = Value(lines, 0);
    EXPECT_LT(cut.size(), 255u);
    EXPECT_NE(cut.find("\u2026"), std::string::npos) << "ellipsized to the column";
    const std::string centred = Value(lines, 1);
    const size_t match = centred.find("MATCH");
    // A missing match would be npos, the largest size_t, which passes the "greater than 0" check
    // below, so the test stops here instead.
    ASSERT_NE(match, std::string::npos) << centred;
    EXPECT_GT(match, 0u) << "some of the text before the match shows";
    EXPECT_LE(match, 255u - 145u) << "the text starts no earlier than character 145";
    bool highlighted = false;
    // A highlight shows in the recording as two neighbouring lines: the colour of entry 15, then a
    // rectangle 1 point below the row's top. Writing the bound as i + 1 < size keeps the loop from
    // wrapping when nothing was recorded.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == Rgb(15) && lines[i + 1].rfind("fillrect ", 0) == 0 &&
            lines[i + 1].find(" " + std::to_string(RowTop(1) + 1) + " ") != std::string::npos)
            highlighted = true;
    EXPECT_TRUE(highlighted);
}

TEST_F(TBUIRecordPanelRendererTest, SpecialContentsCustomAndTabularFields)
{
    ClearRows();
    // The two contents differ in the case of "xml": the lower-case declaration is drawn as
    // "<xml/>", the upper-case one as it stands.
    Field(0, "Notes")->SetFormattedContentAsOK(PMString("<?xml version=\"1.0\"?><a/>"));
    Field(1, "Notes")->SetFormattedContentAsOK(PMString("<?XML shouting"));
    AddFieldRow(0, "Notes");
    AddFieldRow(1, "Notes");
    Definition("Price")->SetIsCustomField(kTrue);
    AddFieldRow(0, "Price");
    // Rows are numbered in the order they are added, so this one is row 3, after the two Notes
    // rows and the custom Price in row 2. The checks below rely on that order.
    AddFieldRow(0, "Name", -2, -2);
    auto lines = Paint();
    EXPECT_EQ(Value(lines, 0), "<xml/>");
    EXPECT_EQ(Value(lines, 1), "<?XML shouting");
    // The icon at the name column's end, not moved by the cell's x.
    bool icon = false;
    for (const std::string& line : lines)
        if (line.rfind("icon 0x8cc00 20154 ", 0) == 0 &&
            line.find(" at 100 " + std::to_string(RowTop(2) + 1)) != std::string::npos)
            icon = true;
    EXPECT_TRUE(icon);
    // A field taken from the document selection: its name is the match.
    bool nameHighlighted = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == Rgb(15) && lines[i + 1].rfind("fillrect ", 0) == 0 &&
            lines[i + 1].find(" " + std::to_string(RowTop(3) + 1) + " ") != std::string::npos)
            nameHighlighted = true;
    EXPECT_TRUE(nameHighlighted);

    // A tabular field: its value column in the name column's ground, no value.
    ClearRows();
    // Record 0's Notes was given content at the start of this test, so finding no text at the
    // value's place below comes from the tabular type and not from an empty field.
    Definition("Notes")->SetType(ITBFieldDefinition::kTabular);
    AddFieldRow(0, "Notes");
    lines = Paint();
    EXPECT_EQ(Value(lines, 0), "(none)");
    // The start string ends at the rectangle's top, which leaves the width of the value column
    // open.
    EXPECT_EQ(ColourBefore(lines, "fillrect " + std::to_string(Left() + 120) + " " + std::to_string(RowTop(0) + 1)),
              Rgb(10));
}

TEST_F(TBUIRecordPanelRendererTest, ADarkThemeHighlightsTheMatchTwoPointsInside)
{
    ClearRows();
    // The match starts at character 4 and is 4 long: "Desk" in "Oak Desk Lamp".
    AddFieldRow(0, "Name", 4, 4);
    const auto light = Paint();
    InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    host->SetInterfaceBrightness(0.2);
    const auto dark = Paint();
    // The brightness belongs to the session and not to this table, so it is raised again before
    // the checks; left at 0.2, later paints in the session would use the dark look.
    host->SetInterfaceBrightness(0.8);
    // The top is looked for between spaces and the height is read as the line's last number.
    // Rectangles that start at the table's left edge are passed over, since those are grounds of
    // the name column.
    auto highlight = [&](const std::vector<std::string>& lines, int32 top, int32 height) {
        for (const std::string& line : lines)
            if (line.rfind("fillrect ", 0) == 0 && line.find(" " + std::to_string(top) + " ") != std::string::npos &&
                line.size() > 3 && line.substr(line.rfind(' ') + 1) == std::to_string(height) &&
                line.find("fillrect " + std::to_string(Left()) + " ") != 0)
                return true;
        return false;
    };
    // Measured from the row's top, the light highlight runs from 1 to 17 and the dark one from 2
    // to 14.
    EXPECT_TRUE(highlight(light, RowTop(0) + 1, 16));
    EXPECT_TRUE(highlight(dark, RowTop(0) + 2, 12));
}

TEST_F(TBUIRecordPanelRendererTest, DrawCommandsRunForBothCellsInOneContextPerPaint)
{
    ShowRecord(0);
    // Each run counts itself in the shared state and paints a mark where it was told.
    Definition("Price")->SetDrawCommands(PMString("runs = (runs or 0) + 1 drawrect(x, y, width, runs)"));
    // The script uses its counter as the mark's height, so the heights show both the order and the
    // sharing: 1 in the name cell, 2 in the value cell. A new Lua state for each cell would give 1
    // twice.
    const auto lines = Paint();
    const int32 top = RowTop(2) + 1;
    EXPECT_TRUE(Has(lines, "fillrect " + std::to_string(Left()) + " " + std::to_string(top) + " 120 1"))
        << "the name cell first";
    bool valueCell = false;
    for (const std::string& line : lines)
        if (line.rfind("fillrect " + std::to_string(Left() + 120) + " " + std::to_string(top) + " ", 0) == 0 &&
            line.substr(line.rfind(' ') + 1) == "2")
            valueCell = true;
    EXPECT_TRUE(valueCell) << "then the value cell, in the same Lua state";
    EXPECT_EQ(Value(lines, 2), "49.90") << "the row is drawn around the script";

    // The paint's context is gone when it ends, and a paint that never ended loses its own
    // at the next start (the sanitizer build sees a leak otherwise).
    InterfacePtr<ITBUITableRenderer> renderer(fTable, IID_ITBUITABLERENDERER);
    // HoldsLuaContext is called on the concrete renderer class, so the cast depends on the table's
    // boss providing exactly that class.
    auto* panelRenderer = static_cast<TBUIRecordPanelTableRowRenderer*>(renderer.get());
    EXPECT_FALSE(panelRenderer->HoldsLuaContext());
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    AGMGraphicsContext context(viewPort, fTable, nullptr);
    // Row 2 in rows of 16: from 2 * 16 = 32 to 48.
    PMRect cell(0, 32, 284, 48);
    // From here the test drives the renderer by hand. AttachController starts a paint, DrawRow
    // runs the Price script, and no ending call follows, so the second AttachController meets a
    // context that is still held.
    renderer->AttachController(nullptr);
    renderer->DrawRow(fModel->GetRow(2), fModel, 0, 0, 2, &cell, port, &context, nullptr);
    EXPECT_TRUE(panelRenderer->HoldsLuaContext()) << "made by the row's script";
    renderer->AttachController(nullptr);
    EXPECT_FALSE(panelRenderer->HoldsLuaContext()) << "the paint that never ended lost its context";
}

TEST_F(TBUIRecordPanelRendererTest, AFailingScriptLeavesTheRowAndOneLogLinePerPaint)
{
    ShowRecord(0);
    // Record 0 fills rows 0 to 3, so this Price becomes row 4. Together with row 2 the field is
    // now drawn in two rows of two cells, which gives the script four chances to fail in one
    // paint.
    AddFieldRow(1, "Price");
    Definition("Price")->SetDrawCommands(PMString("error('out of ink')"));
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // The log is written under the project home, so this has to come before logging is turned on
    // for Log() to find the file in the sandbox.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    // Logging is on for this single paint, so the count below cannot take in lines from another
    // one.
    const auto lines = Paint();
    log->SetLogging(kFalse);
    EXPECT_EQ(Value(lines, 2), "49.90");
    EXPECT_EQ(Value(lines, 4), "120.00");
    const std::string logged = Log();
    const std::string line = "The drawing script of the record panel's field \"Price\" failed:";
    int count = 0;
    // Each search resumes one character after the last hit and ends at npos, so every occurrence
    // is counted once.
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1) << "one line for the paint and the field, not one per cell\n" << logged;
    EXPECT_NE(logged.find("out of ink"), std::string::npos) << logged;
}

}  // namespace recordpanelrendering
}  // namespace
