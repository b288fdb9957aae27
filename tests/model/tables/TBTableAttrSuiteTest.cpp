// The table attribute suite as the user interface meets it: asked on the active selection,
// forwarded to the table or text selection's concrete suite.

#include "../FailingCommand.h"
#include "ITBTableAttrSuite.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TableDocumentTest.h"

#include "commands/ICommandHistory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "text/TextIDs.h"

namespace {

using Suite = ITBTableAttrSuite;

// The tests run against a table of three rows and two columns. They set up cell state through the
// attribute utilities or the text helpers, make a selection, and only then call the suite that
// answers for the selection. Where a result is read back through Attrs(), the check does not
// depend on the suite's own reading.
class TBTableAttrSuiteTest : public TableDocumentTest {
protected:
    TBTableAttrSuiteTest() : TableDocumentTest("tableattrsuite") {}

    void SetUp() override
    {
        // A fatal assertion in the base class returns only from the base's SetUp. The wrapper
        // makes this one return too, before a table is created without its document.
        ASSERT_NO_FATAL_FAILURE(TableDocumentTest::SetUp());
        fTable = NewTable(3, 2);
        ASSERT_TRUE(fTable);
        fTableRef = ::GetUIDRef(fTable.get());
    }

    // The selection is made before the suite is asked for, because the suite is found through the
    // active selection. A failed selection is recorded but does not stop the test, so callers
    // still assert the pointer they get.
    InterfacePtr<Suite> SelectCells(const GridArea& area)
    {
        EXPECT_TRUE(Utils<ISelectionUtils>()->SelectCells(fTableRef, area));
        return ActiveSuite();
    }
    static InterfacePtr<Suite> ActiveSuite()
    {
        return InterfacePtr<Suite>(Utils<ISelectionUtils>()->QueryActiveSuite<Suite>());
    }
    // The position is looked up on each call, not kept, because text inserted into an earlier cell
    // would shift it.
    int32 CellStart(const GridAddress& cell) const
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        return start;
    }
    // Without an active selection the range is (-1, -1), which cannot equal a real text position,
    // so the comparison fails instead of a null pointer being followed.
    RangeData TextSelection() const
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        return selection ? selection->GetTextRange() : RangeData(-1, -1);
    }

    static Utils<ITBTableAttributeUtils> Attrs() { return {}; }
    InterfacePtr<ITableModel> fTable;
    UIDRef fTableRef;
};

// Nothing selected: tests answer false, reads succeed without touching their output, so
// callers must ask first.
TEST_F(TBTableAttrSuiteTest, WithoutATableSelectionNothingIsOfferedAndNothingChanges)
{
    // Even with nothing selected the query must return a suite, so the answers below come from a
    // real object and not from a skipped call.
    Utils<ISelectionUtils>()->DeselectAll();
    InterfacePtr<Suite> suite(ActiveSuite());
    ASSERT_TRUE(suite);
    EXPECT_FALSE(suite->CanGetWidthColumnOption());
    EXPECT_FALSE(suite->CanSetAnyRowOptions());
    EXPECT_FALSE(suite->IsTableAttrCharSelected());
    // The output starts at a definite value and is compared afterwards, since kSuccess alone does
    // not show whether anything was read.
    auto width = TBTableColumnOptions::eColumnWidthFitToText;
    EXPECT_EQ(suite->GetWidthColumnOption(width), kSuccess);
    EXPECT_EQ(width, TBTableColumnOptions::eColumnWidthFitToText);
    EXPECT_EQ(suite->SetRowTypeRowOption(TBTableRowOptions::kRowTypeHeader), kSuccess);
    EXPECT_EQ(suite->SetTableFilterData(nullptr), kSuccess);
    // The table's own reference serves as the starting value. An empty one could not show whether
    // the failed call had cleared it.
    UIDRef item = fTableRef;
    EXPECT_FALSE(suite->GetAssociatedSplinItem(item));
    EXPECT_EQ(item, fTableRef);
    ITBTablePopulationData::CellData data;
    EXPECT_EQ(suite->SetTablePopulationCellData(&data), kSuccess);
    EXPECT_EQ(suite->GetTablePopulationCellData(&data), kSuccess);
}

// Columns count as one value only when every selected column agrees; the read still gives
// the left column's.
TEST_F(TBTableAttrSuiteTest, ColumnOptionsAreCommonOnlyWhenAllColumnsAgree)
{
    using W = TBTableColumnOptions;
    // Width and field name are judged separately. Fixed against variable gives no common width,
    // yet the two empty names still agree. With both columns field specified, names "A" and "B"
    // make the width differ as well.
    struct Case {
        const char* fName;
        W::TBTableColumnWidthAttr fLeft, fRight;
        const char *fLeftField, *fRightField;
        bool fCommonWidth, fCommonField;
    } cases[] = {
        {"fixed and variable", W::eColumnWidthFixed, W::eColumnWidthVariable, "", "", false, true},
        {"field specified, names differ", W::eColumnWidthFieldSpecified, W::eColumnWidthFieldSpecified, "A", "B", false,
         false},
        {"field specified, names agree", W::eColumnWidthFieldSpecified, W::eColumnWidthFieldSpecified, "A", "A", true,
         true},
    };
    // The cases share one table, so each writes both widths and both names. Otherwise the names of
    // an earlier case would decide a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_EQ(Attrs()->SetWidthOption(fTable.get(), 0, c.fLeft), kSuccess);
        ASSERT_EQ(Attrs()->SetWidthOption(fTable.get(), 1, c.fRight), kSuccess);
        ASSERT_EQ(Attrs()->SetFieldSpecifiedWidthFieldNameColumnOption(fTable.get(), 0, Str(c.fLeftField)), kSuccess);
        ASSERT_EQ(Attrs()->SetFieldSpecifiedWidthFieldNameColumnOption(fTable.get(), 1, Str(c.fRightField)), kSuccess);
        InterfacePtr<Suite> suite(SelectCells(GridArea(0, 0, 1, 2)));
        ASSERT_TRUE(suite);
        EXPECT_EQ(bool(suite->CanGetWidthColumnOption()), c.fCommonWidth);
        EXPECT_EQ(bool(suite->CanGetFieldSpecifiedWidthFieldName()), c.fCommonField);
        // No case uses fit-to-text, so the output can match fLeft only if the read wrote it. In
        // the first case it becomes fixed although the columns disagree.
        auto width = W::eColumnWidthFitToText;
        EXPECT_EQ(suite->GetWidthColumnOption(width), kSuccess);
        EXPECT_EQ(width, c.fLeft);
    }
}

TEST_F(TBTableAttrSuiteTest, MinimumWidthsWithinToleranceAreEqualAndWritesReachEveryColumn)
{
    InterfacePtr<Suite> suite(SelectCells(GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(suite);
    ASSERT_EQ(Attrs()->SetMinWidthColumnOption(fTable.get(), 0, PMReal(10.0)), kSuccess);
    ASSERT_EQ(Attrs()->SetMinWidthColumnOption(fTable.get(), 1, PMReal(10.000000001)), kSuccess);
    EXPECT_TRUE(suite->CanGetMinWidthColumnOption());
    ASSERT_EQ(Attrs()->SetMinWidthColumnOption(fTable.get(), 1, PMReal(10.1)), kSuccess);
    EXPECT_FALSE(suite->CanGetMinWidthColumnOption());

    EXPECT_EQ(suite->SetMaxWidthColumnOption(PMReal(72.0)), kSuccess);
    // The second column is the one read back, because a write that reached only the first would
    // otherwise pass unnoticed.
    EXPECT_DOUBLE_EQ(ToDouble(Attrs()->GetMaxWidthOption(fTable.get(), 1)), 72.0);
    EXPECT_TRUE(suite->CanGetMaxWidthColumnOption());
    EXPECT_TRUE(suite->CanSetAnyColumnOptions());
}

// The second row's write fails: the first keeps its new type, the third is untouched, the
// error comes back, and the whole call is one undo step.
TEST_F(TBTableAttrSuiteTest, ARowWriteThatFailsStopsTheWalkAndIsOneUndoStep)
{
    InterfacePtr<Suite> suite(SelectCells(GridArea(0, 0, 3, 1)));
    ASSERT_TRUE(suite);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // Steps are counted before the call and compared as a difference, so whatever building the
    // table recorded does not matter.
    const int32 steps = history->CountUndoSteps(fDocument);
    {
        // Each row takes one apply command, so failing the second one hits row 1. The block ends
        // the object's life before the checks and the undo.
        FailingCommand apply(kApplyTextAttrCmdBoss, 2);
        EXPECT_NE(suite->SetRowTypeRowOption(TBTableRowOptions::kRowTypeHeader), kSuccess);
    }
    EXPECT_EQ(Attrs()->GetRowType(fTable.get(), 0), TBTableRowOptions::kRowTypeHeader);
    EXPECT_EQ(Attrs()->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeBody);
    EXPECT_EQ(Attrs()->GetRowType(fTable.get(), 2), TBTableRowOptions::kRowTypeBody);
    // The rows now hold header, body, body, so there is no common type to offer.
    EXPECT_FALSE(suite->CanGetRowTypeRowOption());
    EXPECT_EQ(history->CountUndoSteps(fDocument), steps + 1);
    // One undo must also take back row 0, which shows that the partial write belongs to the
    // recorded step even though the call reported an error.
    history->Undo(fDocument);
    EXPECT_EQ(Attrs()->GetRowType(fTable.get(), 0), TBTableRowOptions::kRowTypeBody);
}

// A caret before a cell's attribute character selects it; adjusting moves the selection
// after it, keeping its end; a selection from inside the cell's text is left alone.
TEST_F(TBTableAttrSuiteTest, TheAttributeCharacterIsKeptOutOfTheTextSelection)
{
    // The text goes in first. Setting the row type then puts the attribute character in front of
    // it, which the helper shows as "@".
    TableCellTexts::Set(fTable.get(), GridAddress(1, 0), "XYZ");
    ASSERT_EQ(Attrs()->SetRowType(fTable.get(), 1, TBTableRowOptions::kRowTypeFooter), kSuccess);
    ASSERT_EQ(TableCellTexts::Get(fTable.get(), GridAddress(1, 0), "@"), "@XYZ");
    // Taken after the attribute character is in place, so offset 0 is that character and offset 1
    // is the X.
    const int32 start = CellStart(GridAddress(1, 0));
    // fFrom and fLength describe the selection to make, while fAfter is a start and an end, both
    // counted from the cell's start. Selecting {0, 3} covers the character, X and Y; afterwards 1
    // to 3 leaves X and Y.
    struct Case {
        int32 fFrom, fLength;
        bool fSelected;
        RangeData fAfter;
    } cases[] = {
        {0, 0, true, RangeData(1, 1)},   // a caret before it
        {0, 1, true, RangeData(1, 1)},   // only the character
        {0, 3, true, RangeData(1, 3)},   // it and more: the end stays
        {1, 2, false, RangeData(1, 3)},  // the middle of the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fFrom * 10 + c.fLength);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStoryRef, start + c.fFrom, c.fLength));
        InterfacePtr<Suite> suite(ActiveSuite());
        ASSERT_TRUE(suite);
        EXPECT_EQ(bool(suite->IsTableAttrCharSelected()), c.fSelected);
        // Success is expected in the last case too, where there is nothing to move.
        EXPECT_EQ(suite->AdjustSelectionToExcludeAttrChar(), kSuccess);
        const RangeData after = TextSelection();
        EXPECT_EQ(after.Start(), start + c.fAfter.Start());
        EXPECT_EQ(after.End(), start + c.fAfter.End());
    }
    // Only the selection may change; the attribute character itself must still be in the cell.
    EXPECT_EQ(TableCellTexts::Get(fTable.get(), GridAddress(1, 0), "@"), "@XYZ");
}

// Cell data is common only when every label holds the same; a label that is not XML is
// passed over, an empty one makes the cells disagree.
TEST_F(TBTableAttrSuiteTest, CellDataIsReadOnlyWhenAllCellsAgree)
{
    InterfacePtr<Suite> suite(SelectCells(GridArea(0, 0, 1, 2)));
    ASSERT_TRUE(suite);
    ITBTablePopulationData::CellData written;
    written.fFormatting = Str("%1.2f");
    written.fPositionIndex = Str("3");
    // One call writes the data to the label of both selected cells, which is why the common read
    // below succeeds.
    EXPECT_EQ(suite->SetTablePopulationCellData(&written), kSuccess);

    ITBTablePopulationData::CellData read;
    EXPECT_EQ(suite->GetTablePopulationCellData(&read), kSuccess);
    EXPECT_EQ(read.fFormatting, written.fFormatting);
    EXPECT_EQ(read.fPositionIndex, written.fPositionIndex);

    Utils<ITBTableUtils> tables;
    // Only the second cell's label is damaged, so the values read next can come from the first
    // cell alone.
    ASSERT_EQ(tables->SetCellScriptLabel(fTable.get(), GridAddress(0, 1), Str("<celldata unclosed")), kSuccess);
    ITBTablePopulationData::CellData overBad;
    EXPECT_NO_THROW(EXPECT_EQ(suite->GetTablePopulationCellData(&overBad), kSuccess));
    EXPECT_EQ(overBad.fFormatting, written.fFormatting);

    ASSERT_EQ(tables->SetCellScriptLabel(fTable.get(), GridAddress(0, 1), Str("")), kSuccess);
    // The call returns kSuccess even when the cells disagree. Only the preset "kept" shows that
    // the output was left alone.
    ITBTablePopulationData::CellData untouched;
    untouched.fFormatting = Str("kept");
    EXPECT_EQ(suite->GetTablePopulationCellData(&untouched), kSuccess);
    EXPECT_EQ(untouched.fFormatting, Str("kept"));
}

TEST_F(TBTableAttrSuiteTest, TableLabelAndFrameItemOfTheSelectedTable)
{
    InterfacePtr<Suite> suite(SelectCells(GridArea(0, 0, 1, 1)));
    ASSERT_TRUE(suite);
    EXPECT_TRUE(suite->CanGetTablePopulationData());
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    ASSERT_TRUE(data);
    data->SetScriptLabel(Str("<tablepopulationdata/>"));
    EXPECT_EQ(suite->SetTablePopulationData(data.get()), kSuccess);
    // The same object carries the label both ways. It is emptied in between, so the label found
    // afterwards must have come from the table.
    data->SetScriptLabel(Str(""));
    EXPECT_EQ(suite->GetTablePopulationData(data.get()), kSuccess);
    EXPECT_EQ(data->GetScriptLabel(), Str("<tablepopulationdata/>"));

    // The item starts unset, so the call has to answer true and also fill in the frame that holds
    // the table.
    UIDRef item;
    EXPECT_TRUE(suite->GetAssociatedSplinItem(item));
    EXPECT_EQ(item, fBuilder.GetFrame(0));
}

}  // namespace
