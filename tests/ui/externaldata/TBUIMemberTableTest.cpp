// The combined data source dialog's data sources table: its rows read from and written to
// the model's members, their drawing, and the tool tip over a table of them.

#include "ExternalDataTableDrawing.h"
#include "ITBExternalDataManager.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataPanelToolTip.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

namespace {

constexpr PluginID kMemberTableTestPluginID{0x79d00};
constexpr RsrcID kMemberTableTestRsrc{610};
// Here the scroll bars have IDs of the test's own as well, unlike in the drag test's dialog.
constexpr WidgetID kMemberTableTestTableID{0x79d02};

const PlugInResources& MemberTableTestResources()
{
    // Made once and kept for the life of the program, as the plug-in refers to it and does not
    // copy it here.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kMemberTableTestPluginID;
        r.fName = "member table test";
        // 556 by 216 is the table's 540 by 200 plus 16 points on two sides for the scroll bars.
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79d01), .fFrame = {0, 0, 556, 216},
                          .fText = "Members"};
        dialog.fChildren = {
            {.fClass = kTBUICombinedDataSourcesTableWidgetBoss, .fID = kMemberTableTestTableID, .fFrame = {0, 0, 540, 200}},
            {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x79d03), .fFrame = {540, 0, 556, 200}},
            {.fClass = kHScrollBarWidgetBoss, .fID = WidgetID(0x79d04), .fFrame = {0, 200, 540, 216}},
        };
        r.fViews = {{kMemberTableTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

using MemberTableTestPlugIn = ResourcesOnlyPlugIn<&MemberTableTestResources>;

// The row is not in any table yet; the tests append it to the model themselves, some after setting
// more on it.
TBUIExternalDataPanelTableRow* MemberRow(const char* name, const char* keyPrefix, const char* fieldPrefix)
{
    auto* row = new TBUIExternalDataPanelTableRow();
    row->SetName(PMString(name));
    row->SetKeyPrefix(PMString(keyPrefix));
    row->SetFieldPrefix(PMString(fieldPrefix));
    return row;
}

}  // namespace

class TBUIMemberTableTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static MemberTableTestPlugIn plugIn;
        return {&plugIn};
    }

    void OpenTable()
    {
        fDialog = OpenModelessDialog(kMemberTableTestPluginID, kMemberTableTestRsrc);
        // ASSERT ends only this helper, so TearDown has to cope with a dialog that never opened.
        ASSERT_TRUE(fDialog);
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = panel->FindWidget(kMemberTableTestTableID);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(fModel);
        fModel->Create(4, 0);
        // The widths set here add up to 470, but the tests find column edges at 210, 350, 490 and
        // 540: the first column is 210 wide, 70 more than asked, and so the four fill the table's
        // width. Positions in the tests below follow these edges, not the widths given here.
        for (int32 column = 0; column < 4; ++column) fModel->SetColumn(PMString(), column == 3 ? 50 : 140, column);
    }
    void TearDown() override
    {
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }

    // The drawing of one row in the rectangle from (x, y), 540 wide and 20 high.
    std::vector<std::string> Draw(TBTableRow* row, double x, double y) const
    {
        // The rectangle is passed in, so a row can be drawn at any place, whatever its index in
        // the model.
        return externaldatadrawing::DrawRow(fTable, fModel, row, PMRect(x, y, x + 540, y + 20));
    }
    // The first call that starts with `start`, or "(none)".
    static std::string Starting(const std::vector<std::string>& lines, const std::string& start)
    {
        const auto found = externaldatadrawing::Matching(lines, start);
        return found.empty() ? "(none)" : found.front();
    }

    IDialog* fDialog = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

// Follows the values from a data source into a row and back again, using a real source from a
// manager and no table.
TEST_F(TBUIMemberTableTest, RowsReadAndWriteTheMembersPrefixesButNeverTheAccessibleFlag)
{
    InterfacePtr<ITBExternalDataManager> manager(
        static_cast<ITBExternalDataManager*>(CreateObject(kTBCombinedProjectBoss, IID_ITBEXTERNALDATAMANAGER)));
    ASSERT_TRUE(manager);
    auto source = manager->NewExternalDataSource();
    source->SetName(PMString("Specs"));
    source->SetKeyPrefix(PMString("Sup."));
    source->SetFieldPrefix(PMString("S."));
    source->SetSynchronizeAutomatically(kTrue);

    auto* row = new TBUIExternalDataPanelTableRow(source);
    // This row is never appended to a table, so the test holds its own reference and gives it back
    // with Release at the end.
    row->AddRef();
    EXPECT_EQ(row->GetName(), PMString("Specs"));
    EXPECT_EQ(row->GetKeyPrefix(), PMString("Sup."));
    EXPECT_EQ(row->GetFieldPrefix(), PMString("S."));
    EXPECT_EQ(row->GetSynchronizeAutomatically(), kTrue);
    // Compared with the source's own answer, because the test sets no value for this flag.
    EXPECT_EQ(row->IsAccessible(), source->IsAccessible());
    EXPECT_EQ(row->IsChanged(), kFalse);
    EXPECT_EQ(row->IsHeaderRow(), kFalse);
    EXPECT_EQ(row->GetValidationError(), 0);

    // A null source is allowed and leaves the row as it was, so the name read by the constructor
    // is still there.
    row->ReadFromDataSource(nullptr, kTrue);
    EXPECT_EQ(row->GetName(), PMString("Specs")) << "an empty source changes nothing";

    row->SetName(PMString("Renamed"));
    row->SetKeyPrefix(PMString("K."));
    row->SetSynchronizeAutomatically(kFalse);
    // With kFalse the prefixes and the synchronisation setting are written but the name is held
    // back. The row already says "Renamed", so the source keeping "Specs" shows that the flag
    // decides it.
    row->WriteToDataSource(source, kFalse);
    EXPECT_EQ(source->GetName(), PMString("Specs")) << "written without the name";
    EXPECT_EQ(source->GetKeyPrefix(), PMString("K."));
    EXPECT_EQ(source->GetSynchronizeAutomatically(), kFalse);
    // The same row written with kTrue now passes on its name too.
    row->WriteToDataSource(source, kTrue);
    EXPECT_EQ(source->GetName(), PMString("Renamed"));
    row->Release();
}

TEST_F(TBUIMemberTableTest, TheTipShowsTheStoredTextOfTheCellUnderThePointerAtTheTablesRowHeight)
{
    OpenTable();
    InterfacePtr<ITBTableController>& model = fModel;
    InterfacePtr<ITip> tip(fTable, IID_ITIP);
    ASSERT_TRUE(tip);
    auto* header = new TBUIExternalDataPanelTableRow();
    header->SetHeaderRow(kTrue);
    // The header gets a name so that an empty tip proves the row is skipped; without one, the tip
    // would be empty in any case.
    header->SetName(PMString("never shown"));
    model->Append(header);
    model->Append(MemberRow("Catalogue", "Cat.", "C."));
    model->Append(MemberRow("Specs", "Sup.", "S."));

    struct Case {
        int32 height;
        double x, y;
        const char* tip;
    };
    // The row is y divided by the row height: at 20 points 50 is in row 2, "Specs", and 65 is past
    // the last row. At 24 points 45 is still in row 1, where a fixed height of 20 would give row
    // 2. Exact column edges (0, 210 and 350) belong to no cell.
    for (const Case& c : std::vector<Case>{{20, 100, 10, ""},         // the header row
                                           {20, 100, 30, "Catalogue"},
                                           {20, 300, 50, "Sup."},     // as stored, with its dot
                                           {20, 400, 50, "S."},
                                           {20, 210, 50, ""},         // on a column boundary
                                           {20, 350, 50, ""},
                                           {20, 0, 50, ""},
                                           {20, 500, 50, ""},         // the synchronisation column
                                           {20, 100, 65, ""},         // below the last row
                                           {24, 100, 45, "Catalogue"},  // rows of 24 points
                                           {24, 100, 50, "Specs"},
                                           {24, 100, 75, ""}}) {
        // Changed between calls on the same tip, so the height has to be read from the model each
        // time and cannot be remembered from the first call.
        model->SetCellHeight(c.height);
        EXPECT_EQ(tip->GetTipText(PMPoint(c.x, c.y)).GetUTF8String(), c.tip)
            << c.height << " at " << c.x << "," << c.y;
    }
}

TEST_F(TBUIMemberTableTest, TheHeaderRowShowsTheColumnsIconsAndTitlesAndIsNeverHighlighted)
{
    using namespace externaldatadrawing;
    OpenTable();
    auto* header = new TBUIExternalDataPanelTableRow();
    header->SetHeaderRow(kTrue);
    // Selected on purpose, to show below that the header ignores it.
    header->SetSelected(kTrue);
    fModel->Append(header);
    // Drawn at (4, 20): the anchor is trunc(4 + 2) + 3 = 9, the baseline 20 + 20 - 6 = 34.
    const auto lines = Draw(header, 4, 20);
    // In the first three columns the icon stands 10 points and the title 31 points from the
    // column's left edge. The second column starts at 4 + 210 = 214, which gives 224 and 245; the
    // third starts at 354, which gives 364 and 385.
    EXPECT_EQ(Starting(lines, "icon 0x8cc00 20160 "), "icon 0x8cc00 20160 16x16 at 14 22");
    EXPECT_TRUE(Has(lines, "text 35 34 \"Data Source\""));
    EXPECT_EQ(Starting(lines, "icon 0x8cc00 20151 "), "icon 0x8cc00 20151 16x16 at 224 23");
    EXPECT_TRUE(Has(lines, "text 245 34 \"Key Prefix\""));
    EXPECT_EQ(Starting(lines, "icon 0x20601 120 "), "icon 0x20601 120 16x16 at 364 23");
    EXPECT_TRUE(Has(lines, "text 385 34 \"Field Prefix\""));
    // The last column has an icon but no title. It is centred: the column starts at 494 and is 50
    // wide, and (50 - 16) / 2 = 17 gives 511.
    EXPECT_EQ(Starting(lines, "icon 0x10101 1517 "), "icon 0x10101 1517 16x16 at 511 23");
    EXPECT_EQ(ColourBefore(lines, "fillrect 4 20.5 540 19.5"), Palette(10));
    // A highlight would fill the full 20 points from the row's top, while the normal fill starts
    // half a point lower, so the two calls can be told apart.
    EXPECT_FALSE(Has(lines, "fillrect 4 20 540 20")) << "selected, but not highlighted";
    EXPECT_EQ(ColourBefore(lines, "text 35 34 \"Data Source\""), InterfaceColour(12));
    // The bottom line and the four column lines close every row.
    for (const char* edge : {"M 4.5 39.5", "L 544.5 39.5", "M 214.5 39.5", "L 214.5 20", "M 354.5 39.5",
                             "M 494.5 39.5", "M 544.5 39.5", "L 544.5 20"})
        EXPECT_TRUE(Has(lines, edge)) << edge;
}

TEST_F(TBUIMemberTableTest, MembersShowTheirNameWarningPrefixesAsTypedAndSynchronisation)
{
    using namespace externaldatadrawing;
    OpenTable();
    auto* missing = MemberRow("Catalogue", "Sup.", "S.");
    // This code brings up the warning icon. The other row gets error 1, which is not zero either
    // but must draw no icon.
    missing->SetValidationError(0x535F3);
    missing->SetSynchronizeAutomatically(kTrue);
    fModel->Append(missing);
    auto* other = MemberRow("Specs", "NoDot", "a.b.");
    other->SetValidationError(1);
    fModel->Append(other);

    auto lines = Draw(missing, 0, 0);
    // Anchor trunc(0 + 2) + 3 = 5, baseline 14.
    EXPECT_EQ(Starting(lines, "icon 0x8cc00 20141 "), "icon 0x8cc00 20141 16x16 at 10 2");
    EXPECT_TRUE(Has(lines, "text 31 14 \"Catalogue\"")) << "26 points right of the anchor, after the warning";
    // The second column starts at 210 and its text 5 points further in. Only the drawing drops the
    // dot; the tip shows the prefix as stored.
    EXPECT_TRUE(Has(lines, "text 215 14 \"Sup\"")) << "the key prefix without its dot";
    EXPECT_TRUE(Has(lines, "text 355 14 \"S\""));
    EXPECT_EQ(ColourBefore(lines, "text 31 14 \"Catalogue\""), InterfaceColour(55));
    EXPECT_EQ(ColourBefore(lines, "fillrect 0 0.5 540 19.5"), Palette(0));
    // The disc and its tick are drawn in the port's smooth mode, which is then put back.
    const auto smooth = std::find(lines.begin(), lines.end(), "mode 2");
    // Has to be an ASSERT: the search for "mode 0" starts at smooth + 1, which would be invalid if
    // smooth were the end of the list.
    ASSERT_NE(smooth, lines.end());
    const auto disc = std::find(smooth, lines.end(), "M 507 10");
    const auto tick = std::find(smooth, lines.end(), "M 511 10");
    // Searched for after the switch, since a "mode 0" from earlier drawing would say nothing about
    // the mode being put back.
    const auto back = std::find(smooth + 1, lines.end(), "mode 0");
    // A search that fails returns the end of the list, so this one condition proves that all three
    // were found and came in this order.
    EXPECT_TRUE(disc < tick && tick < back && back != lines.end());
    // The disc is green and the tick on it white, each colour being set before its own path
    // starts.
    EXPECT_EQ(ColourBefore(lines, "M 507 10"), "rgb 0.349 0.624 0.231");
    EXPECT_EQ(ColourBefore(lines, "M 511 10"), "rgb 1 1 1");

    // Drawn one row lower, so the baseline moves from 14 to 34.
    lines = Draw(other, 0, 20);
    EXPECT_EQ(Starting(lines, "icon "), "(none)") << "only a missing data source is warned of";
    // Without a warning icon the name starts at the anchor itself, 5, and not 26 points further
    // right.
    EXPECT_TRUE(Has(lines, "text 5 34 \"Specs\""));
    EXPECT_TRUE(Has(lines, "text 215 34 \"NoDot\"")) << "a prefix without a dot as stored";
    // "a.b." loses the dot after the a and keeps the last one, so the rule is not about a trailing
    // dot; "Sup." only looks that way because its first dot is also its last.
    EXPECT_TRUE(Has(lines, "text 355 34 \"ab.\"")) << "only the first dot goes";
    EXPECT_FALSE(Has(lines, "mode 2")) << "not synchronised: nothing in the last column";

    other->SetSelected(kTrue);
    lines = Draw(other, 0, 20);
    // Unlike the header, a selected member is highlighted over its whole height, and its text
    // colour changes from 55 to 17.
    EXPECT_EQ(ColourBefore(lines, "fillrect 0 20 540 20"), Palette(13));
    EXPECT_EQ(ColourBefore(lines, "text 5 34 \"Specs\""), InterfaceColour(17));
}
