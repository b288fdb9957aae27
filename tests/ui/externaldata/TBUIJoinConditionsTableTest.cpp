// The join conditions table: its rows' operator vocabulary, the rows drawn as indented
// where/and/or words and comparisons, and the pointer over it (selection, what the dialog is
// told, the wheel).

#include "ExternalDataTableTest.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIExternalDataLinksPanelTableRow.h"
#include "TBUIID.h"
#include "TableClickLog.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIIDs.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using LinksRow = TBUIExternalDataLinksPanelTableRow;

// Takes the operator vocabulary in both directions, code to key and key to code. Both lookups
// answer an unknown input with "equal" and not with an error, so a row with a damaged operator
// still has a valid comparison.
TEST(TBUIJoinConditionRowTest, OperatorKeysRoundTripAndUnknownOnesMeanEqual)
{
    // The run stops at 10 and resumes at 132, so the codes cannot be used as an index into a table
    // without handling the gap.
    for (const int32 code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 132, 133})
        EXPECT_EQ(LinksRow::GetOperatorCode(LinksRow::GetOperatorKey(code)), code) << code;
    // 11 and -1 lie just outside the run 0 to 10, one on each side.
    EXPECT_EQ(LinksRow::GetOperatorKey(11), PMString("0x53500kTBEqualsNameKey"));
    EXPECT_EQ(LinksRow::GetOperatorKey(-1), PMString("0x53500kTBEqualsNameKey"));
    // One key is compared literally because a round trip would still pass if two codes had
    // exchanged their keys in both directions.
    EXPECT_EQ(LinksRow::GetOperatorKey(133), PMString("0x53500kTBIsNameKey"));
    // Letter case is ignored in the lookup: the same key in capitals and in small letters gives 9,
    // the code that draws as "is empty".
    EXPECT_EQ(LinksRow::GetOperatorCode(PMString("0x53500KTBISEMPTYSTRINGKEY")), 9);
    EXPECT_EQ(LinksRow::GetOperatorCode(PMString("0x53500ktbisemptystringkey")), 9);
    // An empty key, and a display text in place of a key, both give 5, which draws as "equal to".
    EXPECT_EQ(LinksRow::GetOperatorCode(PMString()), 5);
    EXPECT_EQ(LinksRow::GetOperatorCode(PMString("greater than")), 5);
    // The range runs past the types on purpose: only 2 and 5 are not text, so -1 and 9 count as
    // text fields too.
    for (int32 type = -1; type <= 9; ++type)
        EXPECT_EQ(LinksRow::IsTextFieldType(type) != kFalse, type != 2 && type != 5) << type;
}

// A new row is usable before anything is set on it: type 2 draws as "All of (and)" and operator 5
// as "equal to".
TEST(TBUIJoinConditionRowTest, NewRowsAreAndGroupsWithConsecutiveNumbersUntilFilled)
{
    LinksRow first;
    LinksRow second;
    EXPECT_EQ(first.fNodeType, 2);
    EXPECT_EQ(first.fRightKind, 1);
    EXPECT_EQ(first.fOperator, 5);
    // Only a lower bound is checked, since rows made by earlier tests in the same process may
    // already have used up numbers. The next line relies on the two rows being constructed
    // directly after each other.
    EXPECT_GT(first.fConditionID, 9000);
    EXPECT_EQ(second.fConditionID, first.fConditionID + 1);
}

namespace {

constexpr PluginID kJoinConditionsTableTestPluginID{0x7a600};
constexpr RsrcID kJoinConditionsTableTestRsrc{612};

const PlugInResources& JoinConditionsTableTestResources()
{
    // Built by the first call and kept until the program ends, so the returned reference stays
    // valid for the plug-in that uses it.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kJoinConditionsTableTestPluginID;
        r.fName = "join conditions table test";
        // The width of 316 is the table's 300 plus 16 for the scroll bar beside it.
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x7a601), .fFrame = {0, 0, 316, 100},
                          .fText = "Conditions"};
        dialog.fChildren = {
            {.fClass = kTBUIJoinConditionsTableWidgetBoss,
             .fID = kTBUIJoinConditionsTableWidgetID,
             .fFrame = {0, 0, 300, 100}},
            {.fClass = kVScrollBarWidgetBoss, .fID = kTBUIJoinConditionsScrollBarWidgetID,
             .fFrame = {300, 0, 316, 100}},
        };
        r.fViews = {{kJoinConditionsTableTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

using JoinConditionsTableTestPlugIn = ResourcesOnlyPlugIn<&JoinConditionsTableTestResources>;

}  // namespace

class TBUIJoinConditionsTableTest : public ExternalDataTableTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static because the caller receives a bare pointer, which has to outlive this function.
        static JoinConditionsTableTestPlugIn plugIn;
        return {&plugIn};
    }

    // This name hides the base class's OpenTable, so the call inside must be qualified;
    // unqualified, it would find only this version without parameters.
    void OpenTable()
    {
        ExternalDataTableTest::OpenTable(kJoinConditionsTableTestPluginID, kJoinConditionsTableTestRsrc,
                                         kTBUIJoinConditionsTableWidgetID, kTBUIJoinConditionsScrollBarWidgetID);
    }

    // The defaults make a comparison with operator 5 and an empty right side of kind 1. The
    // returned pointer remains useful after Append: a test changes the child count and the
    // selection through it, and the next drawing shows the change.
    LinksRow* AddRow(int32 type, int32 level, const char* left = "", int32 op = 5, int32 kind = 1,
                     const char* right = "")
    {
        auto* row = new LinksRow();
        row->fNodeType = type;
        row->fLevel = level;
        row->fLeftField = PMString(left);
        row->fOperator = op;
        row->fRightKind = kind;
        row->fRightSide = PMString(right);
        fModel->Append(row);
        return row;
    }
    // Gives comparison rows named F0, F1 and so on. The pointer and wheel tests use this helper
    // because it also fits the table and updates its scroll bars, which AddRow alone does not do.
    void AddRows(int32 count)
    {
        for (int32 i = 0; i < count; ++i) AddRow(6, 1, ("F" + std::to_string(i)).c_str());
        fController->FitToFrame();
        fController->UpdateScrollBars();
    }
    // Draws the row at the origin and keeps only its text calls, so that icons, fills and lines
    // cannot disturb the comparison.
    std::vector<std::string> Texts(int32 index) const
    {
        return externaldatadrawing::Matching(Draw(index, 0, 0), "text ");
    }
};

// Each level indents by 25 points: the text starts at 27 on level 0, at 52 on level 1 and at 77 on
// level 2. The baseline lies 14 points below the row's top.
TEST_F(TBUIJoinConditionsTableTest, RowsShowGroupWordsAndComparisonsIndentedByLevel)
{
    using namespace externaldatadrawing;
    OpenTable();
    AddRow(1, 0);
    AddRow(2, 1);
    AddRow(3, 1);
    // The right kind decides the quoting: kind 2 puts the right side in single quotes, kind 1
    // shows it bare, as with a field name.
    AddRow(6, 0, "Name", 5, 2, "ABC");
    AddRow(6, 0, "Name", 5, 1, "Specs.Name");
    // Operators 9 and 10 take no right side, so one that is still stored in the row must not be
    // drawn.
    AddRow(6, 0, "Name", 9, 2, "left over");
    AddRow(6, 0, "Name", 10, 1, "Specs.Name");
    // Type 4 still makes a text call, with an empty string, so the expected list below has one
    // entry and is not empty.
    AddRow(4, 0);
    AddRow(6, 0, "Note", 6, 2, "it's");

    EXPECT_EQ(Texts(0), (std::vector<std::string>{"text 27 14 \"Where\""}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"text 52 14 \"All of (and)\""}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"text 52 14 \"Any of (or)\""}));
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"text 27 14 \"Name equal to 'ABC'\""}));
    EXPECT_EQ(Texts(4), (std::vector<std::string>{"text 27 14 \"Name equal to Specs.Name\""}));
    EXPECT_EQ(Texts(5), (std::vector<std::string>{"text 27 14 \"Name is empty\""}));
    EXPECT_EQ(Texts(6), (std::vector<std::string>{"text 27 14 \"Name is not empty\""}));
    EXPECT_EQ(Texts(7), (std::vector<std::string>{"text 27 14 \"\""}));
    EXPECT_EQ(Texts(8), (std::vector<std::string>{"text 27 14 \"Note contains 'it's'\""})) << "nothing escaped";

    // A group with children at level 2: its icon 50 and its text 72 points on from level 0.
    LinksRow* nested = AddRow(2, 2);
    // The icon depends on the child count and not on the type: row 1 is also of type 2 but has no
    // children.
    nested->fChildCount = 1;
    auto lines = Draw(9, 0, 40);
    EXPECT_EQ(Matching(lines, "icon "), (std::vector<std::string>{"icon 0x8cc00 20136 16x16 at 55 42"}));
    EXPECT_EQ(Matching(lines, "text "), (std::vector<std::string>{"text 77 54 \"All of (and)\""}));
    EXPECT_TRUE(Matching(Draw(1, 0, 0), "icon ").empty()) << "no children, no icon";

    // Selected: the whole cell in entry 13 and text colour 17; else entry 0 and 55.
    EXPECT_EQ(ColourBefore(lines, "fillrect 0 40.5 300 19.5"), Palette(0));
    EXPECT_EQ(ColourBefore(lines, "text 77 54 \"All of (and)\""), InterfaceColour(55));
    // The lines are a record of an earlier drawing, so the row has to be drawn again before the
    // selection can show in them.
    nested->SetSelected(kTrue);
    lines = Draw(9, 0, 40);
    // The highlight covers all 20 points from 40, while the unselected fill starts half a point
    // lower and is 19.5 high.
    EXPECT_EQ(ColourBefore(lines, "fillrect 0 40 300 20"), Palette(13));
    EXPECT_EQ(ColourBefore(lines, "text 77 54 \"All of (and)\""), InterfaceColour(17));
}

// Rows are 20 points high, so a pointer height divided by 20 gives the row: 45 is row 2, 65 is row
// 3, and 95 is past the four rows, which end at 80.
TEST_F(TBUIJoinConditionsTableTest, ClicksSelectAndTellTheDialogAndTheRightButtonDoesNothing)
{
    OpenTable();
    AddRows(4);
    Do(PointerStep::Kind::kClick, 45);
    EXPECT_EQ(Selected(), (std::vector<int32>{2}));
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc71}));

    // Shift toggles one row and leaves the others alone: the first click adds row 0, the next one
    // takes row 2 out again.
    Do(PointerStep::Kind::kClick, 5, ModifierKeys::kShift);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 2}));
    Do(PointerStep::Kind::kClick, 45, ModifierKeys::kShift);
    EXPECT_EQ(Selected(), (std::vector<int32>{0}));
    // This modifier selects a range, here from the selected row 0 to the clicked row 3.
    Do(PointerStep::Kind::kClick, 65, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3}));

    // Dragging an already selected row keeps the selection; a plain click does not.
    Do(PointerStep::Kind::kDrag, 25);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3}));

    // Emptied first, so that the check after the right click sees only what that click caused.
    fLog.fHeard.clear();
    Do(PointerStep::Kind::kRightClick, 25);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_TRUE(fLog.fHeard.empty());

    // A click on empty space clears the selection and is still reported, with the same single
    // notice as a click on a row.
    Do(PointerStep::Kind::kClick, 95);
    EXPECT_TRUE(Selected().empty()) << "below the last row";
    EXPECT_EQ(fLog.fHeard, (std::vector<uint32>{0x8cc71}));

    // With nothing selected the range starts at row 0, so a click on row 1 selects both.
    Do(PointerStep::Kind::kClick, 25, ModifierKeys::kOptionAlt);
    EXPECT_EQ(Selected(), (std::vector<int32>{0, 1}));

    fLog.fHeard.clear();
    // Only the last notice is compared, because the presses within a double click may be reported
    // before it. The ASSERT keeps back() from being called on an empty list.
    Do(PointerStep::Kind::kDoubleClick, 65);
    EXPECT_EQ(Selected(), (std::vector<int32>{3}));
    ASSERT_FALSE(fLog.fHeard.empty());
    EXPECT_EQ(fLog.fHeard.back(), 0x8cc72u);
}

TEST_F(TBUIJoinConditionsTableTest, TheWheelScrollsTheTableTowardsItsFirstRow)
{
    OpenTable();
    // Twelve rows of 20 points need 240, more than the frame's 100, so there is something to
    // scroll.
    AddRows(12);
    InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> bar(panel->FindWidget(kTBUIJoinConditionsScrollBarWidgetID),
                                          IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    // The bar and the model are both set to 6, so they agree on the position before the wheel
    // turns.
    bar->SetValue(6, kFalse, kTrue);
    fModel->SetVScrollPosition(6);
    ASSERT_EQ(fModel->GetViewTopRow(), 6);
    // A vertical delta of 3 moves the top row from 6 to 3, one row per unit, and leaves the
    // horizontal position at 0.
    Do(PointerStep::Kind::kWheel, 30, 0, PMPoint(0, 3));
    EXPECT_EQ(fModel->GetViewTopRow(), 3);
    EXPECT_EQ(fModel->GetViewLeftPosition(), 0);
}
