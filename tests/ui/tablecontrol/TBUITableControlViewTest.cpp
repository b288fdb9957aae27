// The table control's paint, read from its window's draw: the renderer's calls in order,
// the empty grid below the data, the borders, and the header's marks and script.

#include "DrawLines.h"
#include "ITBDSVSortOptions.h"
#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class TBUITableControlViewTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }
};

TEST_F(TBUITableControlViewTest, TheRendererIsAttachedDrawsEachExistingRowDownAndEnds)
{
    TableUnderTest table(true, 300, 110);
    table.Fill(3, 6, 80, 18);
    const auto lines = DrawLines(table.Paint());
    EXPECT_EQ(RendererCalls(), (std::vector<std::string>{"attach", "row 0 20 38 first 0 offset 0",
                                                         "row 1 38 56 first 0 offset 0",
                                                         "row 2 56 74 first 0 offset 0", "end"}));
    // Below the data the view draws the grid itself, down to the bottom.
    EXPECT_TRUE(Has(lines, "fillrect 1 75 79 17"));
    EXPECT_TRUE(Has(lines, "fillrect 241 93 79 17"));
    EXPECT_FALSE(Has(lines, "fillrect 1 21 79 17")) << "the renderer's rows are the renderer's";

    table.fModel->SetViewTopRow(1);
    table.Paint();
    EXPECT_EQ(RendererCalls(), (std::vector<std::string>{"attach", "row 1 20 38 first 0 offset 0",
                                                         "row 2 38 56 first 0 offset 0", "end"}));

    // Scrolled horizontally into the second column: it comes first, 30 pixels in.
    ASSERT_EQ(table.fController->ScrollToHorizontalPosition(110), kSuccess);
    table.Paint();
    ASSERT_GE(RendererCalls().size(), 2u);
    EXPECT_EQ(RendererCalls()[1], "row 1 20 38 first 1 offset -30");
}

TEST_F(TBUITableControlViewTest, AnEmptyTableIsAGridWithoutRendererRows)
{
    TableUnderTest table(true, 300, 110);
    table.Fill(0, 2, 80, 18);
    table.fModel->SetColumnEnabled(1, kFalse);
    const auto lines = DrawLines(table.Paint());
    EXPECT_EQ(RendererCalls(), (std::vector<std::string>{"attach", "end"}));
    EXPECT_EQ(Count(lines, "fillrect 1 21 79 17"), 1);
    // The disabled column is filled in entry 4 of the palette, the others in entry 0.
    const auto disabledFill = std::find(lines.begin(), lines.end(), "fillrect 81 21 79 17");
    ASSERT_NE(disabledFill, lines.end());
    const auto enabledFill = std::find(lines.begin(), lines.end(), "fillrect 1 21 79 17");
    EXPECT_NE(*(disabledFill - 1), *(enabledFill - 1)) << "different colours";
}

TEST_F(TBUITableControlViewTest, BorderFlagsChooseTheLinesButTheRightOneIsAlwaysDrawn)
{
    struct Case {
        int16 fFlags;
        int fLines;
    };
    const std::string right = "M 299.5 109.5";
    const Case cases[] = {{0, 1}, {15, 4}, {-1, 0}};
    for (const Case& c : cases) {
        TableUnderTest table(false, 300, 110);
        table.Fill(1, 1, 80, 18);
        table.fModel->SetFlagValue(c.fFlags);
        const auto lines = DrawLines(table.Paint());
        const int borders = Count(lines, "M 0.5 109.5") + Count(lines, "M 0.5 0.5") + Count(lines, right);
        // The bottom border starts at the right edge too.
        EXPECT_EQ(borders, c.fLines) << "flags " << c.fFlags;
        if (c.fFlags == 0) {
            EXPECT_TRUE(Has(lines, right));
        }
    }
}

TEST_F(TBUITableControlViewTest, HeaderCellsShowSortRanksKeyMarksAndScriptedSpace)
{
    TableUnderTest table(false, 300, 110);
    table.Fill(2, 3, 80, 18);
    table.fModel->SetKey(0, 1);
    table.fModel->SetCustom(0, 1, PMString());
    table.fModel->SetDrawFlags(1, 1);
    table.fModel->SetDrawCommands(2, PMString("x = x + 30"));
    K2Vector<ITBDSVSortOptions::SortCriteria> sorts(2);
    sorts[0].fIndex = 1;
    sorts[1].fIndex = 0;
    sorts[1].fAscending = kFalse;
    table.fModel->SetSortCriteria(sorts);
    auto lines = DrawLines(table.Paint());

    EXPECT_TRUE(Has(lines, "icon 0x8cc00 20151 16x16 at 3 1")) << "the key mark, not the custom one";
    EXPECT_FALSE(Has(lines, "icon 0x8cc00 20154 16x16 at 3 1"));
    EXPECT_TRUE(Has(lines, "icon 0x8cc00 20136 16x16 at 62 -5")) << "column 0 sorted descending, second";
    EXPECT_TRUE(Has(lines, "text 67 17 \"2\""));
    EXPECT_TRUE(Has(lines, "icon 0x8cc00 20134 16x16 at 142 -5")) << "column 1 sorted ascending, first";
    EXPECT_TRUE(Has(lines, "text 147 17 \"1\""));
    EXPECT_TRUE(Has(lines, "M 85.5 10")) << "column 1's circle-plus mark";
    EXPECT_TRUE(Has(lines, "text 194 14 \"Column 3\"")) << "column 2's title after the script's 30 pixels";

    // One criterion: no rank; in column selection mode no sort mark at all.
    sorts.pop_back();
    table.fModel->SetSortCriteria(sorts);
    lines = DrawLines(table.Paint());
    EXPECT_TRUE(Has(lines, "icon 0x8cc00 20134 16x16 at 142 -3"));
    EXPECT_FALSE(Has(lines, "text 147 17 \"1\""));
    table.fModel->SetSelectionMode(2);
    lines = DrawLines(table.Paint());
    EXPECT_FALSE(Has(lines, "icon 0x8cc00 20134 16x16 at 142 -3"));
}

// A header script that fails is written to the debug log once per paint, naming its column;
// nobody is asked anything and the cell is laid out as if it had no script.
TEST_F(TBUITableControlViewTest, AHeaderScriptThatFailsIsLoggedOncePerPaintAndClaimsNoSpace)
{
    TableUnderTest table(false, 300, 110);
    table.Fill(2, 3, 80, 18);
    table.fModel->SetDrawCommands(2, PMString("x = x + 30\nerror('out of ink')"));
    HeadlessUser::Get().ClearRecord();
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    const auto lines = DrawLines(table.Paint());
    table.Paint();
    log->SetLogging(kFalse);
    EXPECT_TRUE(Has(lines, "text 164 14 \"Column 3\"")) << "the title where it would be without a script";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    std::ostringstream text;
    text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
    const std::string logged = text.str();
    const std::string line = "The drawing script of the column \"Column 3\" failed: 2: out of ink";
    int count = 0;
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 2) << "once for each of the two paints\n" << logged;
}

// A header script paints into its cell with the drawing functions, its text through the
// interface fonts.
TEST_F(TBUITableControlViewTest, AHeaderScriptDrawsInItsCell)
{
    TableUnderTest table(false, 300, 110);
    table.Fill(2, 3, 80, 18);
    table.fModel->SetDrawCommands(
        1, PMString("setcolor(0, 0, 255) drawrect(x, y, 4, height) drawstring(x + 6, y + 14, 'scripted', width)"));
    const auto lines = DrawLines(table.Paint());
    EXPECT_TRUE(Has(lines, "rgb 0 0 1"));
    EXPECT_TRUE(Has(lines, "fillrect 81 0 4 19"));
    // In the host's smooth drawing mode while it runs, the port's own mode afterwards.
    const auto smooth = std::find(lines.begin(), lines.end(), "mode 2");
    ASSERT_NE(smooth, lines.end());
    EXPECT_LT(smooth - lines.begin(), std::find(lines.begin(), lines.end(), "fillrect 81 0 4 19") - lines.begin());
    EXPECT_NE(std::find(smooth, lines.end(), "mode 0"), lines.end());
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("text 87 14 \"scripted\"", 0) == 0; }));
}

}  // namespace
