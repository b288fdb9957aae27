// The rows of a dialog that lists a view's fields: the grouped field marked on its own
// background in its own text colour, a selected field in the header font.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIColumnHeaderRow.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "drawing/IInterfaceFonts.h"

#include <sstream>

namespace {

class TBUIColumnHeaderRowRendererTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }
};

// The lines of the draw from the first text of `text` back to the fill before it.
std::vector<std::string> RowOf(const std::string& dump, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(dump.substr(dump.find("last draw")));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find_first_not_of(' ')));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("\"" + text + "\"") == std::string::npos) continue;
        size_t start = i;
        while (start > 0 && lines[start].rfind("fillrect", 0) != 0) --start;
        return std::vector<std::string>(lines.begin() + static_cast<long>(start) - 1, lines.begin() + static_cast<long>(i) + 1);
    }
    return {};
}

TEST_F(TBUIColumnHeaderRowRendererTest, TheGroupedFieldIsMarkedAndASelectedOneIsInTheHeaderFont)
{
    const UIDRef project = MakeFileSource(fSandbox, "Items", "Code,Name,Price\n1,Chair,12\n");
    const UIDRef view = MakeView(project, "Items");
    ASSERT_TRUE(view.GetDataBase());
    InterfacePtr<ITBDSV>(view, IID_ITBDSV)->Initialise(kFalse);
    InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
    ASSERT_TRUE(groups && groups->AddOrRemove(PMString("Name")));
    InterfacePtr<ITBUIInterfaceFonts>(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS)
        ->SetHeaderFont(kInterfaceFontSmallBold);

    TableUnderTest table(TableUnderTest::Kind::kFieldList, 300, 220);
    ASSERT_TRUE(table.fModel);
    table.fModel->Create(1, 0);
    table.fModel->SetColumn(PMString("Field"), 300, 0);
    table.fModel->SetCellHeight(18);
    table.fModel->SetHeaderHeight(0);
    const char* names[] = {"Code", "Name", "Price"};
    for (int32 i = 0; i < 3; ++i) {
        auto* row = new TBUIColumnHeaderRow(i, PMString(names[i]), view);
        row->SetSelected(i != 2);
        table.fModel->Append(row);
    }
    const std::string dump = table.Paint();
    const auto code = RowOf(dump, "Code");
    const auto name = RowOf(dump, "Name");
    const auto price = RowOf(dump, "Price");
    ASSERT_FALSE(code.empty() || name.empty() || price.empty()) << dump;

    EXPECT_NE(code.front(), price.front()) << "selected, not selected: different backgrounds";
    EXPECT_NE(name.front(), code.front()) << "grouped: its own background, selected or not";
    EXPECT_NE(std::find(code.begin(), code.end(), "font \"Interface Small Bold\" 10"), code.end());
    EXPECT_EQ(std::find(name.begin(), name.end(), "font \"Interface Small Bold\" 10"), name.end())
        << "a grouped field keeps the main font";
    EXPECT_NE(name[name.size() - 2], price[price.size() - 2]) << "grouped: its own text colour";
    // The last line before the text is its colour: the highlight's on the selection only.
    // The colour the text is drawn in: white on the selection, the list's dark text elsewhere.
    EXPECT_EQ(code[code.size() - 2], "rgb 1 1 1");
    EXPECT_EQ(price[price.size() - 2], "rgb 0 0 0") << "no white name on the light ground";
}

}  // namespace
