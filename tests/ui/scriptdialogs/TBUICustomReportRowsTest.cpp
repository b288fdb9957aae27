// Custom report rows in their result table: cells at their widths (an unmeasured one 150, a
// wide one 500 with its text shortened), error and one-cell rows whole, a selected heading on
// the heading background in the selected text colour; the tip of the cell under the mouse.

#include "ITBTableController.h"
#include "TBUICustomReportRow.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/UIDumper.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens a dialog with a single report table, fills it with rows of given cell widths, and reads
// back what was drawn or what tip is shown. Rows go in through Add, which appends them to the
// table's controller. RowDraw then cuts one row's commands out of the window dump, and Tip asks
// the table's ITip about a point. Both depend on the geometry that SetUp fixes: one column, rows
// 20 high and no header, so row n starts 20 times n below the table's top.
constexpr PluginID kReportRowsPluginID{0x79f40};
constexpr RsrcID kReportRowsRsrc{708};
constexpr WidgetID kReportRowsTable{0x8cc02};

const PlugInResources& ReportRowsResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kReportRowsPluginID;
        r.fName = "report rows test";
        ViewWidget dialog{
            .fClass = kDialogBoss, .fID = WidgetID(0x79f41), .fFrame = {0, 0, 1216, 216}, .fText = "Report"};
        // The table takes 1200 by 200, and the two scroll bars fill the 16 units left at the
        // dialog's right and bottom, so they cover no cell.
        dialog.fChildren = {
            {.fClass = kTBUICustomReportTableWidgetBoss, .fID = kReportRowsTable, .fFrame = {0, 0, 1200, 200}},
            {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc04), .fFrame = {1200, 0, 1216, 200}},
            {.fClass = kHScrollBarWidgetBoss, .fID = WidgetID(0x8cc05), .fFrame = {0, 200, 1200, 216}}};
        r.fViews = {{kReportRowsRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

class TBUICustomReportRowsTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&ReportRowsResources> plugIn;
        return {&plugIn};
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fDialog = OpenModelessDialog(kReportRowsPluginID, kReportRowsRsrc);
        ASSERT_TRUE(fDialog);
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = panel->FindWidget(kReportRowsTable);
        ASSERT_TRUE(fTable);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(fModel);
        fModel->Create(1, 0);
        fModel->SetColumn(PMString(), 1000, 0);
        // RowDraw computes its fill positions from this height; changing it here means changing
        // the 20 there too.
        fModel->SetCellHeight(20);
        // Without a header the first row starts at the table's top edge, as RowDraw and the tip
        // test assume.
        fModel->SetHeaderHeight(0);
    }
    void TearDown() override
    {
        // The controller belongs to the table widget, so its reference is given up before the
        // dialog closes. The dialog is tested for null because TearDown also runs after a SetUp
        // that failed early.
        fModel.reset();
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }

    TBUICustomReportRow* Add(std::initializer_list<std::pair<const char*, int32>> cells, bool heading = false,
                             bool error = false)
    {
        // The new row goes to the controller by raw pointer. A cell width of 0 stands for one that
        // has not been measured.
        auto* row = new TBUICustomReportRow();
        for (const auto& [text, width] : cells) row->AddCell(WideString(PMString(text)), width);
        row->SetHeading(heading ? kTrue : kFalse);
        row->SetError(error ? kTrue : kFalse);
        fModel->Append(row);
        return row;
    }

    // The drawing's lines from the first fill of the row at `index` to the next row's.
    std::vector<std::string> RowDraw(int32 index)
    {
        // Redraws first, so that the "last draw" section of the dump shows the rows and selection
        // as they are now.
        fTable->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        std::istringstream in(dump.substr(dump.find("last draw")));
        std::vector<std::string> lines, out;
        // Leading spaces are stripped and blank lines dropped, so a command can be matched from
        // its first character whatever its indentation in the dump.
        for (std::string line; std::getline(in, line);)
            if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line.substr(line.find_first_not_of(' ')));
        const PMRect box = fTable->GetBBox();
        const auto fillOf = [&](int32 row) {
            // A row's fill starts one unit below the row's top: row 2 is looked for at the table's
            // top plus 41. The closing space ends the number, so a search for 1 does not match 11.
            return "fillrect " + std::to_string(static_cast<int>(box.Left().GetValue())) + " " +
                   std::to_string(static_cast<int>(box.Top().GetValue()) + 20 * row + 1) + " ";
        };
        bool in_row = false;
        // Collecting starts at this row's fill and stops at the next row's. For the last row there
        // is no such line, so the rest of the dump is included.
        for (const std::string& line : lines) {
            if (line.rfind(fillOf(index), 0) == 0) in_row = true;
            else if (in_row && line.rfind(fillOf(index + 1), 0) == 0) break;
            if (in_row) out.push_back(line);
        }
        return out;
    }

    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::string Tip(double x, double y)
    {
        InterfacePtr<ITip> tip(fTable, IID_ITIP);
        // The y given is counted from the table's top, while x is passed on unchanged.
        const PMRect box = fTable->GetBBox();
        return tip ? tip->GetTipText(PMPoint(x, box.Top() + y)).GetUTF8String() : "(no tip)";
    }

    IDialog* fDialog = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

TEST_F(TBUICustomReportRowsTest, CellsAreDrawnAtTheirWidthsAndLongTextsShortenedExceptOnErrorRows)
{
    const std::string longText(200, 'W');
    // The three widths 0, 800 and 40 cover an unmeasured cell, one over the limit and an ordinary
    // one.
    Add({{"", 0}, {longText.c_str(), 800}, {"end", 40}});
    Add({{longText.c_str(), 800}, {"x", 40}}, false, true);
    Add({{longText.c_str(), 800}});
    const std::string cells = Joined(RowDraw(0));
    // The unmeasured cell is 150 wide, the wide one 500: the lines between them at 150 and 650.
    const PMRect box = fTable->GetBBox();
    const int left = static_cast<int>(box.Left().GetValue());
    const std::string at150 = std::to_string(left + 150), at650 = std::to_string(left + 650);
    EXPECT_NE(cells.find("M " + at150 + " 0\nL " + at150 + " 20\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("M " + at650 + " 0\nL " + at650 + " 20\n"), std::string::npos) << cells;
    // The third cell starts at 150 + 500 = 650, and its text is inset by 5, hence 655.
    EXPECT_NE(cells.find("text " + std::to_string(left + 655) + " 14 \"end\""), std::string::npos) << cells;
    EXPECT_NE(cells.find("\u2026"), std::string::npos) << "shortened: " << cells;
    EXPECT_EQ(cells.find(longText), std::string::npos);
    EXPECT_NE(Joined(RowDraw(1)).find(longText), std::string::npos) << "an error row is whole";
    EXPECT_NE(Joined(RowDraw(2)).find(longText), std::string::npos) << "a one-cell row is whole";
}

TEST_F(TBUICustomReportRowsTest, ASelectedHeadingKeepsItsBackgroundButTakesTheSelectedTextColour)
{
    Add({{"Heading", 100}, {"Two", 100}}, true);
    Add({{"Plain", 100}, {"Two", 100}});
    // Both rows are drawn before anything is selected, to have something to compare with.
    const std::string before = Joined(RowDraw(0));
    const std::string plain = Joined(RowDraw(1));
    fModel->SelectRow(0, kFalse);
    // kTrue adds row 1 and leaves row 0 selected. If it replaced the selection, row 0 would be
    // drawn as before and the comparison of its text colour would fail.
    fModel->SelectRow(1, kTrue);
    const std::string selected = Joined(RowDraw(0));
    const std::string selectedPlain = Joined(RowDraw(1));
    const auto firstLine = [](const std::string& text, size_t skip) {
        std::istringstream in(text);
        std::string line;
        for (size_t i = 0; i <= skip; ++i) std::getline(in, line);
        return line;
    };
    ASSERT_FALSE(before.empty() || plain.empty()) << before << plain;
    // The colour set before the fill: the line above each row's fill is part of the row before.
    EXPECT_EQ(firstLine(selected, 0), firstLine(before, 0));
    EXPECT_NE(selected, before) << "the text colour changes";
    EXPECT_NE(selectedPlain, plain);
}

TEST_F(TBUICustomReportRowsTest, TheTipIsTheTextOfTheCellUnderTheMouseOrASpace)
{
    // The middle cell is unmeasured and counts as 150, so the cells end at 100, 250 and 300. The
    // tip changes 20 units after each edge: "first" up to 120, "second" up to 270, and the empty
    // cell up to 320.
    Add({{"first", 100}, {"second", 0}, {"", 50}});
    EXPECT_EQ(Tip(5, 5), "first");
    EXPECT_EQ(Tip(110, 5), "first") << "10 past its edge";
    EXPECT_EQ(Tip(120, 5), "first");
    EXPECT_EQ(Tip(121, 5), "second");
    EXPECT_EQ(Tip(270, 5), "second") << "20 past its edge";
    EXPECT_EQ(Tip(275, 5), " ") << "an empty cell";
    EXPECT_EQ(Tip(400, 5), " ") << "past the last cell";
    // Rows are 20 high and there is just one, so y 25 lies where a second row would be.
    EXPECT_EQ(Tip(5, 25), " ") << "below the last row";
}

}  // namespace
