// The combined data source dialog's relationships table: its rows drawn as a tree of joined
// data sources, and the pointer over it (selection, what the dialog is told, the wheel).

#include "ExternalDataTableTest.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "TableClickLog.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"

#include <string>
#include <vector>

namespace {

constexpr PluginID kRelationshipTableTestPluginID{0x79e00};
constexpr RsrcID kRelationshipTableTestRsrc{611};

const PlugInResources& RelationshipTableTestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kRelationshipTableTestPluginID;
        r.fName = "relationship table test";
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79e01), .fFrame = {0, 0, 316, 100},
                          .fText = "Relationships"};
        dialog.fChildren = {
            {.fClass = kTBUICombinedRelationshipsTableWidgetBoss,
             .fID = kTBUICombinedRelationshipsTableWidgetID,
             .fFrame = {0, 0, 300, 100}},
            {.fClass = kVScrollBarWidgetBoss, .fID = kTBUICombinedRelationshipsScrollBarWidgetID,
             .fFrame = {300, 0, 316, 100}},
        };
        r.fViews = {{kRelationshipTableTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

using RelationshipTableTestPlugIn = ResourcesOnlyPlugIn<&RelationshipTableTestResources>;

}  // namespace

class TBUIRelationshipTableTest : public ExternalDataTableTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static RelationshipTableTestPlugIn plugIn;
        return {&plugIn};
    }

    void OpenTable()
    {
        ExternalDataTableTest::OpenTable(kRelationshipTableTestPluginID, kRelationshipTableTestRsrc,
                                         kTBUICombinedRelationshipsTableWidgetID, kTBUICombinedRelationshipsScrollBarWidgetID);
    }

    TBUIRelationshipTableRow* AddRow(const char* name, int32 depth)
    {
        auto* row = new TBUIRelationshipTableRow();
        row->SetDataSourceName(PMString(name));
        row->SetDepth(depth);
        fModel->Append(row);
        return row;
    }
    void AddRows(int32 count)
    {
        for (int32 i = 0; i < count; ++i) AddRow(("Source " + std::to_string(i)).c_str(), 0);
        fController->FitToFrame();
        fController->UpdateScrollBars();
    }

};

TEST_F(TBUIRelationshipTableTest, RowsAreIndentedByDepthWithElbowsContinuationLinesAndIcons)
{
    using namespace externaldatadrawing;
    OpenTable();
    AddRow("Catalogue", 0);
    TBUIRelationshipTableRow* specs = AddRow("Specs", 1);
    AddRow("Prices", 2);
    AddRow("Stock", 1);

    // A root: its name from x + 10, no tree line and no icon.
    auto lines = Draw(0, 4, 0);
    EXPECT_EQ(Matching(lines, "text "), (std::vector<std::string>{"text 14 14 \"Catalogue\""}));
    EXPECT_TRUE(Matching(lines, "M ").empty());
    EXPECT_TRUE(Matching(lines, "icon ").empty());
    EXPECT_EQ(ColourBefore(lines, "fillrect 4 0.5 300 19.5"), Palette(0));
    EXPECT_EQ(ColourBefore(lines, "text 14 14 \"Catalogue\""), InterfaceColour(55));

    // At depth 1, followed by its own deeper child: the elbow only, no continuation.
    lines = Draw(1, 4, 20);
    EXPECT_EQ(Matching(lines, "text "), (std::vector<std::string>{"text 39 34 \"Specs\""})) << "25 further";
    EXPECT_EQ(Matching(lines, "M "), (std::vector<std::string>{"M 37 30"}));
    EXPECT_EQ(Matching(lines, "L "), (std::vector<std::string>{"L 22.5 30", "L 22.5 16"}));
    EXPECT_EQ(ColourBefore(lines, "M 37 30"), Palette(3));

    // At depth 2, followed by a row at depth 1: that depth's line runs on through the row.
    lines = Draw(2, 4, 40);
    EXPECT_EQ(Matching(lines, "text "), (std::vector<std::string>{"text 64 54 \"Prices\""})) << "50 further";
    EXPECT_EQ(Matching(lines, "M "), (std::vector<std::string>{"M 62 50", "M 22.5 30"}));
    EXPECT_EQ(Matching(lines, "L "), (std::vector<std::string>{"L 47.5 50", "L 47.5 36", "L 22.5 60"}));
    EXPECT_EQ(Matching(lines, "stroke").size(), 1u) << "stroked together once";

    // Children and a validation error: both icons, the text 40 points on, and selected colours.
    specs->AddChildID(1234);
    specs->SetValidationError(1);
    specs->SetSelected(kTrue);
    lines = Draw(1, 4, 20);
    EXPECT_EQ(Matching(lines, "icon "), (std::vector<std::string>{"icon 0x8cc00 20136 16x16 at 39 22",
                                                                  "icon 0x8cc00 20142 16x16 at 59 22"}));
    EXPECT_EQ(Matching(lines, "text "), (std::vector<std::string>{"text 79 34 \"Specs\""}));
    EXPECT_EQ(ColourBefore(lines, "fillrect 4 20 300 20"), Palette(13));
    EXPECT_EQ(ColourBefore(lines, "text 79 34 \"Specs\""), InterfaceColour(17));

    // A long name is shortened to what is left of the row.
    specs->SetDataSourceName(PMString(std::string(200, 'w').c_str()));
    lines = Draw(1, 4, 20);
    const auto text = Matching(lines, "text 79 34 ");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("\u2026"), std::string::npos);
}

TEST_F(TBUIRelationshipTableTest, ClicksSelectAndTellTheDialogAndTheRightButtonDoesNothing)
{
    OpenTable();
    AddRows(4);
    Do(PointerStep::Kind::kClick, 45);
    EXPECT_EQ(Selected(), (std::vector<int32>{2}));
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc71}));

    // Shift toggles the row alone; option adds the range up to the row.
    Do(PointerStep::Kind::kClick, 5, ModifierKeys::kShift);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 2}));
    Do(PointerStep::Kind::kClick, 45, ModifierKeys::kShift);
    EXPECT_EQ(Selected(), (std::vector<int32>{0}));
    Do(PointerStep::Kind::kClick, 65, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3}));

    fLog.fHeard.clear();
    Do(PointerStep::Kind::kRightClick, 25);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3})) << "a right click selects nothing";
    EXPECT_TRUE(fLog.fHeard.empty());

    // Below the last row: nothing selected, still told.
    Do(PointerStep::Kind::kClick, 95);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc71}));

    // With nothing selected, option selects from the first row to the clicked one.
    Do(PointerStep::Kind::kClick, 25, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1}));

    // A double click selects its row before the dialog hears of it.
    fLog.fHeard.clear();
    Do(PointerStep::Kind::kDoubleClick, 65);
    EXPECT_EQ(Selected(), (std::vector<int32>{3}));
    ASSERT_FALSE(fLog.fHeard.empty());
    EXPECT_EQ(fLog.fHeard.back(), 0x8cc72u);
}

TEST_F(TBUIRelationshipTableTest, TheWheelScrollsTheTableTowardsItsFirstRow)
{
    OpenTable();
    AddRows(12);
    InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> bar(panel->FindWidget(kTBUICombinedRelationshipsScrollBarWidgetID),
                                          IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    bar->SetValue(6, kFalse, kTrue);
    fModel->SetVScrollPosition(6);
    ASSERT_EQ(fModel->GetViewTopRow(), 6);
    Do(PointerStep::Kind::kWheel, 30, 0, PMPoint(0, 3));
    EXPECT_EQ(fModel->GetViewTopRow(), 3);
    EXPECT_EQ(fModel->GetViewLeftPosition(), 0);
    // A click after scrolling counts from the top visible row.
    Do(PointerStep::Kind::kClick, 5);
    EXPECT_EQ(Selected(), (std::vector<int32>{3}));
}
