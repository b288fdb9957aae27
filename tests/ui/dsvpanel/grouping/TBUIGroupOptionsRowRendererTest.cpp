// The grouping dialog's levels drawn as a staircase: each level one step in from the one
// above with a connector, the list's top level at the edge when scrolled, the last of a run
// of locked levels with its match value and a line, the order icon after the text.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "UIHostTest.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TBUIGroupOptionsRowRendererTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        const UIDRef project =
            MakeFileSource(fSandbox, "Catalogue", "SKU,Name,Category,Year\nTB-100,Oak Desk Lamp,Living,2024\n");
        fView = MakeView(project, "Catalogue");
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
    }
    // The draw of the levels list with `levels` (the view's), scrolled to `top`, with row
    // `selected` selected (-1: none).
    std::string Paint(const K2Vector<ITBDSVGroupOptions::GroupCriteria>& levels, int32 top, int32 selected)
    {
        InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS)->SetCriteriaList(levels);
        std::string dump;
        HeadlessUser::Get().QueueDialogCallback(300, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            InterfacePtr<IControlView> list(utils->QueryWidget(WidgetID(0x8cca6)));
            InterfacePtr<ITBTableController> model(list, IID_ITBTABLECONTROLLER);
            model->SetViewTopRow_FORCED(top);
            if (selected >= 0) model->SelectRow(selected, kFalse);
            list->ForceRedraw(nullptr, kTrue);
            dump = UIDumper::DumpWindows();
        });
        Utils<ITBUIDialogs>()->ShowGroupingDialog(InterfacePtr<ITBDSVGroupOptions>(fView, IID_ITBDSVGROUPOPTIONS));
        return dump;
    }

    UIDRef fView;
};

ITBDSVGroupOptions::GroupCriteria RowLevel(const std::string& field, bool ascending = true, const char* match = nullptr)
{
    ITBDSVGroupOptions::GroupCriteria level;
    level.fField = level.fDisplay = PMString(field.c_str());
    level.fAscending = ascending;
    if (match) {
        level.fHasMatchValue = level.fMatchLock = kTrue;
        level.fMatchValue = PMString(match);
    }
    return level;
}

// The drawing of the levels list's row at `row` from the top of the list: from its fill to
// the next row's, each line trimmed.
std::vector<std::string> RowDrawOf(const std::string& dump, int32 row)
{
    std::vector<std::string> lines;
    std::istringstream in(dump.substr(dump.find("last draw")));
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line.substr(line.find_first_not_of(' ')));
    // The list sits at (220, 40) with a 20 pixel header and 20 pixel rows.
    const std::string fill = "fillrect 221 " + std::to_string(61 + 20 * row) + " 263 20";
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != fill) continue;
        out.push_back(lines[i - 1]);
        // Up to the colour of the next row's fill.
        for (size_t j = i; j < lines.size(); ++j) {
            if (j + 1 < lines.size() && lines[j + 1].rfind("fillrect 221 ", 0) == 0) break;
            out.push_back(lines[j]);
        }
        break;
    }
    return out;
}

bool RowHas(const std::vector<std::string>& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST_F(TBUIGroupOptionsRowRendererTest, LevelsStepInWithTheirConnectorLockAndOrderIcon)
{
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    levels.push_back(RowLevel("Year", true, "2024"));
    levels.push_back(RowLevel("Name", false));
    levels.push_back(RowLevel("SKU"));
    const std::string dump = Paint(levels, 0, 2);
    const auto year = RowDrawOf(dump, 1), name = RowDrawOf(dump, 2), sku = RowDrawOf(dump, 3);
    const auto filler = RowDrawOf(dump, 4);
    ASSERT_FALSE(year.empty() || name.empty() || sku.empty() || filler.empty()) << dump;

    EXPECT_TRUE(RowHas(year, "text 244 94 \"Year(2024)\"")) << "index 0: 24 pixels in";
    EXPECT_TRUE(RowHas(year, "M 221 100")) << "locked: the line along the bottom";
    EXPECT_TRUE(RowHas(year, "L 484 100"));
    EXPECT_FALSE(RowHas(year, "M 241 91")) << "index 0: no connector";
    EXPECT_NE(std::find_if(year.begin(), year.end(), [](const std::string& l) { return l.find(" 20134 ") != l.npos; }),
              year.end());
    EXPECT_TRUE(RowHas(sku, "text 280 134 \"SKU\"")) << "index 2: 60 pixels in";
    for (const char* connector : {"M 277 131", "L 270 131", "L 270 121"}) EXPECT_TRUE(RowHas(sku, connector)) << connector;
    EXPECT_NE(std::find_if(name.begin(), name.end(), [](const std::string& l) { return l.find(" 20136 ") != l.npos; }),
              name.end()) << "descending";
    // Selected: its own background and text colour.
    EXPECT_NE(name.front(), sku.front());
    EXPECT_EQ(sku.front(), filler.front());
    EXPECT_NE(std::find(name.begin(), name.end(), name.front()) + 1, name.end());
    EXPECT_EQ(filler.size(), 2u) << "a row without a level shows only its background";

    const std::string selectedFiller = Paint(levels, 0, 6);
    EXPECT_EQ(RowDrawOf(selectedFiller, 6).front(), filler.front()) << "a selected filler row keeps colour 0";
    EXPECT_EQ(RowDrawOf(selectedFiller, 1), year) << "the locked row drawn alike again";
}

TEST_F(TBUIGroupOptionsRowRendererTest, ScrolledTheTopLevelInViewStartsAtTheEdge)
{
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
    for (int32 i = 0; i < 20; ++i) levels.push_back(RowLevel("F" + std::to_string(i)));
    // Row 5 on top: level 4 there, unindented, level 5 one step in.
    const std::string dump = Paint(levels, 5, -1);
    const auto top = RowDrawOf(dump, 0), next = RowDrawOf(dump, 1);
    ASSERT_FALSE(top.empty() || next.empty()) << dump;
    EXPECT_TRUE(RowHas(top, "text 244 74 \"F4\""));
    EXPECT_TRUE(RowHas(next, "text 262 94 \"F5\""));
}

}  // namespace
