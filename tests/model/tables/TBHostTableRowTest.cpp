// Logical table rows and columns: their extent, copies of them with their text, options and
// attributes, the post-population merge marker, and the section row counts that grow by copies.

#include "TableDocumentTest.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBHostTableColumn.h"
#include "TBHostTableRow.h"
#include "TBTableColumnOptions.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableRowHeights.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Builds small tables in a test document, changes them through processed commands and option
// helpers, and checks what logical rows and columns make of them. A row or column object is
// created from a table and a start index, and the expectations then read the table model itself:
// text, spans, heights, attributes and section ranges. The helpers here pass cell text in and out
// and merge areas, so a test can state a table's content as plain strings. Where an operation must
// leave nothing behind, the dump of the whole document before it is compared with the one after.
class TBHostTableRowTest : public TableDocumentTest {
protected:
    TBHostTableRowTest() : TableDocumentTest("tablerow") {}

    // The cell's text without its closing character; U+FEFF shows as "|".
    std::string CellText(ITableModel* table, const GridAddress& cell) { return TableCellTexts::Get(table, cell, "|"); }
    void SetText(ITableModel* table, const GridAddress& cell, const char* text) { TableCellTexts::Set(table, cell, text); }
    std::vector<std::string> Column(ITableModel* table, int32 col)
    {
        std::vector<std::string> texts;
        // The row count is read from the table, so comparing the result with a list also checks
        // the number of rows: four expected texts fail on a table that has grown to five rows.
        for (int32 row = 0; row < table->GetTotalRows().count; ++row) texts.push_back(CellText(table, GridAddress(row, col)));
        return texts;
    }
    // The area is given as top, left, bottom, right with the ends excluded, so (0, 0, 3, 1) covers
    // rows 0 to 2 of column 0. A failed assertion in here returns from this helper only; the
    // calling test is marked as failed but runs on.
    void Merge(ITableModel* table, const GridArea& area)
    {
        InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area));
        ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    }
};

}  // namespace

TEST_F(TBHostTableRowTest, ALogicalRowFollowsChainsOfRowSpans)
{
    InterfacePtr<ITableModel> table = NewTable(6, 3);
    Merge(table.get(), GridArea(0, 0, 3, 1));  // rows 0-2
    Merge(table.get(), GridArea(2, 1, 4, 2));  // rows 2-3, starting inside the first
    TBHostTableRow row(table.get(), 0);
    // The first span reaches row 2, where the second begins, and that one reaches row 3. Stopping
    // after the spans that start in row 0 would give 3 instead of 4.
    EXPECT_EQ(row.GetNumberOfRows(), 4);
    // The area takes the full width of three columns, although the merged cells lie in the first
    // two only.
    EXPECT_EQ(row.GetGridArea(), GridArea(0, 0, 4, 3));
    EXPECT_EQ(TBHostTableRow(table.get(), 4).GetNumberOfRows(), 1);

    // A count once set or computed stays, in copies too, until 0 asks for it again.
    row.SetNumberOfRows(1);
    // The table itself would give 4 here, so a 1 in the copy shows that the count was carried over
    // and not computed again.
    const TBHostTableRow copy(row);
    EXPECT_EQ(copy.GetNumberOfRows(), 1);
    row.SetNumberOfRows(0);
    EXPECT_EQ(row.GetNumberOfRows(), 4);
}

TEST_F(TBHostTableRowTest, ARowCopiedWithinItsTableOrAttributeByAttributeTakesTheTargetsPlace)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    const UIDRef ref = ::GetUIDRef(table.get());
    SetText(table.get(), GridAddress(0, 0), "A");
    SetText(table.get(), GridAddress(0, 1), "B");
    // Row 2 starts with a text of its own, so the later check sees a replacement and not just the
    // filling of an empty cell.
    SetText(table.get(), GridAddress(2, 1), "old");
    InterfacePtr<ITableCellAttributes> cells(table, IID_ITABLECELLATTRIBUTES);
    // The two attributes test opposite directions. The fill sits on the source row and must arrive
    // at the target; the tint sits only on row 3 and must be gone once the source's attributes are
    // copied there.
    for (auto [area, attribute, value] :
         {std::tuple{GridArea(0, 0, 1, 1), ITableCellAttributes::kFill, "Red"},
          std::tuple{GridArea(3, 0, 4, 1), ITableCellAttributes::kFillTint, "40"}}) {
        InterfacePtr<ICommand> set(TableCommandUtils::CreateApplyCellAttributeCmd(ref, area, attribute, Str(value)));
        ASSERT_EQ(CmdUtils::ProcessCommand(set), kSuccess);
    }
    InterfacePtr<ICommand> tall(TableCommandUtils::CreateResizeRowsCmd(ref, 0, 1, PMReal(30)));
    ASSERT_EQ(CmdUtils::ProcessCommand(tall), kSuccess);
    const TBHostTableRow first(table.get(), 0);

    // The copy family: a copy over row 2 (no row inserted) ...
    const std::unique_ptr<TBHostTableRow> copy = first.CreateCopyOfRow(2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRowNumber(), 2);
    EXPECT_EQ(table->GetTotalRows().count, 4);
    // The "B" at row 2 replaced "old", and the list still has four entries, so nothing was pushed
    // down.
    EXPECT_EQ(Column(table.get(), 1), (std::vector<std::string>{"B", "", "B", ""}));
    EXPECT_TRUE(first.CompareCellText(*copy, 0));
    EXPECT_TRUE(first.CompareAllCellAttributes(*copy));
    EXPECT_FALSE(first.CompareCellText(TBHostTableRow(table.get(), 1), 0));
    EXPECT_FALSE(first.CompareCellText(0, 0, 1)) << "A and B";
    // The first argument is a row of the table, not an offset into the logical row. Counted from
    // row 1 it would mean row 2, which holds A and B since the copy, and the comparison would be
    // false.
    EXPECT_TRUE(TBHostTableRow(table.get(), 1).CompareCellText(1, 0, 1)) << "two empty cells";

    // ... and attribute by attribute onto row 3, whose own tint goes.
    first.CopyAllRowAttributes(3);
    first.CopyAllCellAttributes(3);
    first.CopyAllCellText(3);
    InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
    EXPECT_EQ(heights->GetRowHeight(3), PMReal(30));
    EXPECT_EQ(cells->Get(table->GetGridID(GridAddress(3, 0)), ITableCellAttributes::kFill), Str("Red"));
    // An empty value here means the target's attributes were replaced as a set. Merely adding the
    // source's attributes to those of row 3 would have left the 40 in place.
    EXPECT_TRUE(cells->Get(table->GetGridID(GridAddress(3, 0)), ITableCellAttributes::kFillTint).IsEmpty());
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"A", "", "A", "A"}));
    EXPECT_EQ(first.GetCellTextLength(0, 0), 2) << "with its end-of-cell character";
    // The cell's whole text, its end-of-cell character included.
    EXPECT_EQ(first.GetCellText(0, 1, kFalse)->GetUTF8String(), "B\r");
    EXPECT_EQ(first.GetCellText(0, 1, kTrue)->GetUTF8String(), "<text:B\r>");

    // A row copied past the table is refused with the cells' reason.
    EXPECT_THROW(first.CopyAllCellAttributes(6), TBError);
}

TEST_F(TBHostTableRowTest, ACopiedRowBringsItsTextMarkersOptionsAndAttributes)
{
    InterfacePtr<ITableModel> table = NewTable(3, 2);
    const UIDRef ref = ::GetUIDRef(table.get());
    SetText(table.get(), GridAddress(1, 0), "A");
    // The text is six characters long: a U+FEFF at offset 0, the four letters at 1 to 4 and
    // another U+FEFF at 5. The start and end markers of the field are set on the first and the
    // last of them.
    SetText(table.get(), GridAddress(1, 1), "\xEF\xBB\xBFSize\xEF\xBB\xBF");
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table.get(), GridAddress(1, 1), start, length));
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table.get()));
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->ApplyCharAttribute(story.get(), start, ITBTagBoundsAttrData::eFieldStart, Str("Shop"),
                                            Str("P1"), Str("Size"), 0, 1));
    // The offset counts characters, not UTF-8 bytes. In bytes the second U+FEFF would begin at 7,
    // since the first one takes three.
    ASSERT_TRUE(markers->ApplyCharAttribute(story.get(), start + 5, ITBTagBoundsAttrData::eFieldEnd, Str("Shop"),
                                            Str("P1"), Str("Size"), 0, 1));
    Utils<ITBTableAttributeUtils> attributes;
    ASSERT_EQ(attributes->SetGroupName(table.get(), 1, Str("G")), kSuccess);
    InterfacePtr<ICommand> fill(TableCommandUtils::CreateApplyCellAttributeCmd(ref, GridArea(1, 0, 2, 1),
                                                                               ITableCellAttributes::kFill, Str("Red")));
    ASSERT_EQ(CmdUtils::ProcessCommand(fill), kSuccess);

    // The third argument is the row after which the copy goes in: 2 puts it at row 3, the end of
    // what was a table of three rows.
    const std::unique_ptr<TBHostTableRow> copy = TBHostTableRow(table.get(), 1).InsertCopyOfRow(table.get(), 2, 15, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRowNumber(), 3);
    ASSERT_EQ(table->GetTotalRows().count, 4);
    EXPECT_EQ(InterfacePtr<ITableRowHeights>(table, IID_ITABLEROWHEIGHTS)->GetRowHeight(3), PMReal(3));
    // The copy is compared with its source cell and not with a literal "A", because options stored
    // on a row or cell can add characters to the text.
    EXPECT_EQ(CellText(table.get(), GridAddress(3, 0)), CellText(table.get(), GridAddress(1, 0)));
    EXPECT_EQ(CellText(table.get(), GridAddress(3, 1)), CellText(table.get(), GridAddress(1, 1)));
    // Start and length still describe the source cell, so they are fetched again for the copy in
    // row 3. Without this the check below would find the original field and pass even if the copy
    // had lost its markers.
    ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table.get(), GridAddress(3, 1), start, length));
    EXPECT_TRUE(Utils<ITBTextUtils>()->ContainsFieldSpecifier(story.get(), start, length, 0));
    EXPECT_EQ(attributes->GetGroupName(table.get(), 3), Str("G"));
    InterfacePtr<ITableCellAttributes> cells(table, IID_ITABLECELLATTRIBUTES);
    EXPECT_EQ(cells->Get(table->GetGridID(GridAddress(3, 0)), ITableCellAttributes::kFill), Str("Red"));

    // With options 0 the rows take the host's height.
    TBHostTableRow(table.get(), 1).InsertCopyOfRow(table.get(), 3, 0, 0);
    // This second copy went in after row 3 and is therefore row 4. Its height must exceed the 3
    // found on the copy made with options 15.
    EXPECT_GT(InterfacePtr<ITableRowHeights>(table, IID_ITABLEROWHEIGHTS)->GetRowHeight(4), PMReal(3));
}

TEST_F(TBHostTableRowTest, ARowATableCannotHoldIsNotCopiedAndChangesNothing)
{
    InterfacePtr<ITableModel> wide = NewTable(2, 3);
    InterfacePtr<ITableModel> narrow = NewTable(2, 1);
    // Taken when both tables exist and before the attempt, so any row or text left in either table
    // by the failed copy shows up as a difference.
    const std::string before = DocumentDumper::Dump(fDocument);
    try {
        TBHostTableRow(wide.get(), 0).InsertCopyOfRow(narrow.get(), 0, 15, 0);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        // Without it a copy that wrongly succeeded would pass unnoticed.
        FAIL() << "copied";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBCopyCellFailedErr);
        EXPECT_TRUE(error.GetErrorText().Contains(Str("Can't copy row"))) << error.GetErrorText().GetUTF8String();
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBHostTableRowTest, ThePostPopulationMergeMarker)
{
    struct Case {
        const char* text;
        std::optional<std::pair<int32, int32>> numbers;  // none: no marker
        const char* error;                               // the text the error names, when it fails
    };
    // A text without a marker is an ordinary "not found", while one that opens a marker and gets
    // it wrong is an error: a number missing, letters, 1001 as the second number, or no closing
    // braces. Zero is accepted. Of two good markers the first counts, so the second case gives 3
    // and 4, not 5 and 6.
    const Case cases[] = {
        {"{{MERGE2,0}}", std::pair{2, 0}, nullptr},
        {"x{{MERGE3,4}}y{{MERGE5,6}}", std::pair{3, 4}, nullptr},
        {"", std::nullopt, nullptr},
        {"no marker", std::nullopt, nullptr},
        {"{{MERGE}}", std::nullopt, "{{MERGE}}"},
        {"{{MERGE,2}}", std::nullopt, "{{MERGE,2}}"},
        {"{{MERGE2}}", std::nullopt, "{{MERGE2}}"},
        {"{{MERGEa,b}}", std::nullopt, "{{MERGEa,b}}"},
        {"{{MERGE2,1001}}", std::nullopt, "{{MERGE2,1001}}"},
        {"a {{MERGE2,0", std::nullopt, "a {{MERGE2,0"},
    };
    InterfacePtr<ITableModel> table = NewTable(1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(table.get(), GridAddress(0, 2), c.text);
        // No case expects -1, so a call that reports success without filling in both numbers fails
        // the comparison.
        int32 first = -1, second = -1;
        try {
            const bool16 found = TBHostTableRow(table.get(), 0).GetPostPopulationMergeRange(first, second);
            // Reached only when the call did not throw, so this catches a malformed marker that
            // was silently accepted or taken for no marker.
            EXPECT_EQ(c.error, nullptr) << "no error";
            EXPECT_EQ(found != kFalse, c.numbers.has_value());
            if (c.numbers) {
                EXPECT_EQ(std::pair(first, second), *c.numbers);
            }
        } catch (const TBError& error) {
            // This has to stop the test: an exception in a case that expects none leaves a null
            // text, which the check below would otherwise turn into a string.
            ASSERT_NE(c.error, nullptr) << error.GetErrorText().GetUTF8String();
            EXPECT_EQ(error.GetErrorCode(), kTBMergeMarkerErr);
            EXPECT_TRUE(error.GetErrorText().Contains(Str(c.error))) << error.GetErrorText().GetUTF8String();
        }
    }
    // Only the row's last cell holds the marker.
    SetText(table.get(), GridAddress(0, 2), "");
    SetText(table.get(), GridAddress(0, 0), "{{MERGE2,0}}");
    int32 first = 0, second = 0;
    EXPECT_FALSE(TBHostTableRow(table.get(), 0).GetPostPopulationMergeRange(first, second));

    SetText(table.get(), GridAddress(0, 2), "x{{MERGE3,4}}y{{MERGE2000,6}}z{{MERGE");
    TBHostTableRow(table.get(), 0).DeleteMergeCommand();
    // Both closed markers are removed, the one with 2000 as well, so deletion is not limited to
    // the first marker or to numbers as small as those read above. The unclosed one at the end
    // stays as text, which leaves x, y, z and its opening.
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 2)), "xyz{{MERGE");
}

TEST_F(TBHostTableRowTest, SectionsGrowByCopiesOfTheirRowsAndShrinkFromTheirEnd)
{
    InterfacePtr<ITableModel> table = NewTable(2, 1);
    SetText(table.get(), GridAddress(0, 0), "A");
    SetText(table.get(), GridAddress(1, 0), "B");
    ASSERT_EQ(TBTableUtils::SetBodyRowCount(table.get(), 5), kSuccess);
    // The two original rows are repeated in order until five are reached: A B, A B, then A alone.
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"A", "B", "A", "B", "A"}));
    const std::string five = DocumentDumper::Dump(fDocument);
    // A body of no rows is refused through the return value, and the dump below confirms that the
    // five rows were not touched first.
    EXPECT_EQ(TBTableUtils::SetBodyRowCount(table.get(), 0), kFailure);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), five);
    ASSERT_EQ(TBTableUtils::SetBodyRowCount(table.get(), 2), kSuccess);
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"A", "B"}));

    SetText(table.get(), GridAddress(0, 0), "Name");
    ASSERT_EQ(TBTableUtils::SetHeaderRowCount(table.get(), 2), kSuccess);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 2));
    // The two header rows are new copies of the first body row, and the body keeps its own two,
    // which makes four in all. Turning body rows into header rows would have left only two.
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"Name", "Name", "Name", "B"}));
    ASSERT_EQ(TBTableUtils::SetFooterRowCount(table.get(), 1), kSuccess);
    EXPECT_EQ(table->GetFooterRows(), RowRange(4, 1));
    // The footer is grown from the last body row. The range above is a start and a count: after
    // two header and two body rows it starts at row 4.
    EXPECT_EQ(CellText(table.get(), GridAddress(4, 0)), "B");
    ASSERT_EQ(TBTableUtils::SetHeaderRowCount(table.get(), 0), kSuccess);
    ASSERT_EQ(TBTableUtils::SetFooterRowCount(table.get(), 0), kSuccess);
    // Setting a section to 0 deletes its rows and does not hand them to the body, so the two body
    // rows are what remains.
    EXPECT_EQ(Column(table.get(), 0), (std::vector<std::string>{"Name", "B"}));
    EXPECT_EQ(table->GetHeaderRows().count + table->GetFooterRows().count, 0);
}

TEST_F(TBHostTableRowTest, AGrownBodyEqualsOneCopiedRowAtATimeAndUndoesInOneStep)
{
    // Header H, body A B C (B filled, C taller), footer F; its twin grows a row at a time.
    const auto make = [this] {
        InterfacePtr<ITableModel> table = NewTable(5, 2);
        const char* texts[] = {"H", "A", "B", "C", "F"};
        for (int32 row = 0; row < 5; ++row) SetText(table.get(), GridAddress(row, 1), texts[row]);
        const UIDRef ref = ::GetUIDRef(table.get());
        // All three commands are created before the first is processed; they then run in list
        // order, each held by a pointer for its own pass. With one header and one footer row set,
        // the fill lands on row 2 (B) and the height on row 3 (C).
        for (ICommand* command : {TableCommandUtils::CreateSetTableSectionsCmd(ref, 1, 1),
                                  TableCommandUtils::CreateApplyCellAttributeCmd(ref, GridArea(2, 0, 3, 2),
                                                                                 ITableCellAttributes::kFill, Str("Red")),
                                  TableCommandUtils::CreateResizeRowsCmd(ref, 3, 1, 30.0)}) {
            InterfacePtr<ICommand> held(command);
            EXPECT_EQ(CmdUtils::ProcessCommand(held), kSuccess);
        }
        return table;
    };
    // Reduces each row to one string of text, fill and height, so two tables in the same document
    // can be compared by content. Text comes from column 1 and fill from column 0.
    const auto rows = [this](ITableModel* table) {
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        std::vector<std::string> out;
        for (int32 row = 0; row < table->GetTotalRows().count; ++row)
            out.push_back(CellText(table, GridAddress(row, 1)) + " " +
                          attributes->Get(table->GetGridID(GridAddress(row, 0)), ITableCellAttributes::kFill).GetUTF8String() +
                          " " + std::to_string(::ToDouble(heights->GetRowHeight(row))));
        return out;
    };
    InterfacePtr<ITableModel> twin = make();
    // With the header at row 0, count is both the number of body rows and the index of the last
    // one, so each copy goes in just above the footer. The source moves on a row each time and
    // from row 4 reads earlier copies, which keeps the A B C order. The last pass copies row 8, a
    // B, to row 11.
    for (int32 count = 3, next = 1; count < 11; ++count, ++next) {
        TBHostTableRow source(twin.get(), next);
        // Fixing the count at 1 keeps each step to a single row, whatever the table's spans would
        // give.
        source.SetNumberOfRows(1);
        source.InsertCopyOfRow(twin.get(), count, 15, 0);
    }
    InterfacePtr<ITableModel> table = make();
    // The dump covers the whole document, so it is taken only now, with the twin fully grown and
    // the second table built. The undo at the end must come back to exactly this state.
    const std::string before = DocumentDumper::Dump(fDocument);

    // The sequence gathers all that the growth does into one step, so the single undo below has to
    // remove all eight added rows.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(TBTableUtils::SetBodyRowCount(table.get(), 11), kSuccess);
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 11));
    EXPECT_EQ(table->GetFooterRows(), RowRange(12, 1));
    // Body row 11 is the eleventh, and 11 is three full turns of three plus two, which ends on B.
    EXPECT_EQ(CellText(table.get(), GridAddress(11, 1)), "B") << "A B C in turn, the last turn cut short";
    EXPECT_EQ(rows(table.get()), rows(twin.get()));

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBHostTableRowTest, ALogicalColumnFollowsChainsOfColumnSpansAndCopiesItself)
{
    InterfacePtr<ITableModel> table = NewTable(4, 5);
    Merge(table.get(), GridArea(0, 0, 1, 3));  // a header over columns 0-2
    Merge(table.get(), GridArea(2, 2, 3, 4));  // columns 2-3, starting inside it
    TBHostTableColumn column(table.get(), 0);
    // Copied before the count was asked for, so there is no computed number to take over.
    const TBHostTableColumn uncomputed(column);
    // The header spans columns 0 to 2, and the lower cell starts in column 2 and ends in column 3,
    // which draws the fourth column in. Column 4 is touched by neither and stands alone.
    EXPECT_EQ(column.GetNumberOfColumns(), 4);
    EXPECT_EQ(uncomputed.GetNumberOfColumns(), 4) << "a copy computes its own count";
    EXPECT_EQ(column.GetGridArea(), GridArea(0, 0, 4, 4));
    EXPECT_EQ(TBHostTableColumn(table.get(), 4).GetNumberOfColumns(), 1);

    InterfacePtr<ITableModel> plain = NewTable(5, 3);
    Merge(plain.get(), GridArea(2, 0, 5, 1));
    // The merged cell over rows 2 to 4 does not split the result: one range starting at 0 with
    // five rows covers the column.
    EXPECT_EQ(TBHostTableColumn(plain.get(), 0).GetRowsToCopy(), (K2Vector<RowRange>{RowRange(0, 5)}));

    SetText(plain.get(), GridAddress(0, 0), "Size");
    SetText(plain.get(), GridAddress(1, 0), "S");
    Utils<ITBTableAttributeUtils> attributes;
    ASSERT_EQ(attributes->SetWidthOption(plain.get(), 0, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    const std::unique_ptr<TBHostTableColumn> copy =
        TBHostTableColumn(plain.get(), 0).InsertCopyOfColumnWithThrow(nullptr, 1, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetColumnNumber(), 2);
    ASSERT_EQ(plain->GetTotalCols().count, 4);
    EXPECT_EQ(CellText(plain.get(), GridAddress(0, 2)), CellText(plain.get(), GridAddress(0, 0)));
    EXPECT_EQ(CellText(plain.get(), GridAddress(1, 2)), CellText(plain.get(), GridAddress(1, 0)));
    EXPECT_EQ(attributes->GetWidthOption(plain.get(), 2), TBTableColumnOptions::eColumnWidthFitToText);
    EXPECT_EQ(InterfacePtr<ITableColumnWidths>(plain, IID_ITABLECOLUMNWIDTHS)->GetColumnWidth(2), PMReal(3));
}

TEST_F(TBHostTableRowTest, EmptyRecordRowsAreIgnoredAndRowsCollapseByTheirDeleteOption)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    Utils<ITBTableAttributeUtils> attributes;
    // Options only: the row's cells hold nothing but their attribute characters.
    ASSERT_EQ(attributes->SetDeleteRowOption(table.get(), 1, TBTableRowOptions::kDeleteRowIfCellsEmpty), kSuccess);
    TBHostTableRow optionsOnly(table.get(), 1);
    EXPECT_TRUE(optionsOnly.IsRecordRow()) << "no populate-with option reads as a record";
    EXPECT_TRUE(optionsOnly.IsEmptyRow());
    EXPECT_TRUE(optionsOnly.ShouldIgnoreRow());
    ASSERT_EQ(attributes->SetPopulateWith(table.get(), 1, TBTableRowOptions::kPopulateWithGroup), kSuccess);
    // The same row object answers differently after the option was changed, so it reads its
    // options from the table when asked and keeps no earlier answer.
    EXPECT_TRUE(optionsOnly.IsGroupRow());
    EXPECT_FALSE(optionsOnly.ShouldIgnoreRow()) << "a group row stays even when empty";
    SetText(table.get(), GridAddress(2, 1), "x");
    EXPECT_FALSE(TBHostTableRow(table.get(), 2).IsEmptyRow());
    SetText(table.get(), GridAddress(2, 1), "  ");
    EXPECT_TRUE(TBHostTableRow(table.get(), 2).ContainsOnlyWhiteSpace(1));
    InterfacePtr<ICommand> graphic(
        CellContentUtils::CreateConvertToGraphicCellCmd(::GetUIDRef(table.get()), GridAddress(3, 0), UIDRef::gNull));
    ASSERT_EQ(CmdUtils::ProcessCommand(graphic), kSuccess);
    // The cell was converted with a null reference, so no item was handed over for it, and it
    // still counts as content.
    EXPECT_FALSE(TBHostTableRow(table.get(), 3).IsEmptyRow()) << "a graphic cell is never empty";

    InterfacePtr<ITableModel> logical = NewTable(4, 2);
    Merge(logical.get(), GridArea(0, 0, 3, 1));
    SetText(logical.get(), GridAddress(0, 1), "A");
    SetText(logical.get(), GridAddress(2, 1), "C");
    // The option is set on all three rows of the logical row, but only row 1 has no text and may
    // go.
    for (int32 row = 0; row < 3; ++row)
        ASSERT_EQ(attributes->SetDeleteRowOption(logical.get(), row, TBTableRowOptions::kDeleteRowIfCellsEmpty), kSuccess);
    TBHostTableRow three(logical.get(), 0);
    ASSERT_EQ(three.GetNumberOfRows(), 3);
    // The result is the number of rows the logical row has left: 3 less the empty one. The table
    // goes from 4 to 3, and C moves up from row 2 to row 1, although the merged cell in column 0
    // covered the deleted row.
    EXPECT_EQ(three.CollapseRows(), 2);
    EXPECT_EQ(logical->GetTotalRows().count, 3);
    EXPECT_EQ(CellText(logical.get(), GridAddress(1, 1)), "|C");
}

TEST_F(TBHostTableRowTest, MatchingCellsMergeAcrossEmptyingTheCellsMergedAwayAndAreTakenBack)
{
    InterfacePtr<ITableModel> table = NewTable(1, 4);
    Utils<ITBTableAttributeUtils> attributes;
    const char* texts[] = {"A", "A", "A", "B"};
    for (int32 col = 0; col < 4; ++col) {
        SetText(table.get(), GridAddress(0, col), texts[col]);
        // The last cell gets the option too, so it is its different text, and not a missing
        // option, that keeps it out of the merge.
        ASSERT_EQ(attributes->SetHorizMergeOption(table.get(), GridAddress(0, col), TBTableCellOptions::eIfContentMatches),
                  kSuccess);
    }
    TBHostTableRow(table.get(), 0).ApplyMergeHorizAttribute();
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 2)), GridArea(0, 0, 1, 3));
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 3)), GridArea(0, 3, 1, 4));
    // The merged cell keeps one A. The texts of the cells taken in are emptied and not appended,
    // which would have given three.
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 0)), "|A");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 1)), "");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 2)), "");

    // Taken back: the cells stand apart, each with the first one's text again.
    TBHostTableRow(table.get(), 0).___UnapplyMergeHorizAttribute();
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 2)), GridArea(0, 2, 1, 3));
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 1)), "|A");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 2)), "|A");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 3)), "|B");
}

TEST_F(TBHostTableRowTest, ARowsMergedCellsAreRepeatedOnRowsBelow)
{
    InterfacePtr<ITableModel> table = NewTable(4, 3);
    Merge(table.get(), GridArea(0, 0, 1, 2));  // the template row's cell over columns 0-1
    Merge(table.get(), GridArea(1, 0, 3, 1));  // in the way: rows 1-2 of column 0
    TBHostTableRow(table.get(), 0).MergeCells(2);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // The template's span over columns 0 and 1 is repeated on row 2. For that the vertical cell
    // over rows 1 and 2 had to be split, which leaves row 1 with a single cell in column 0.
    EXPECT_EQ(spans->GetCellArea(GridAddress(2, 1)), GridArea(2, 0, 3, 2));
    EXPECT_EQ(spans->GetCellArea(GridAddress(1, 0)), GridArea(1, 0, 2, 1)) << "the cell in the way was split";

    // A span the table cannot take below names the area.
    Merge(table.get(), GridArea(3, 1, 4, 3));
    try {
        TBHostTableRow(table.get(), 0).MergeCells(3);
        FAIL() << "merged across a merged cell";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBVerticalMergeFailedErr);
        // The message gives the area as left, top, right, bottom, unlike GridArea: columns 0 to 2
        // and rows 3 to 4, ends excluded.
        EXPECT_TRUE(error.GetErrorText().Contains(Str("(0, 3, 2, 4)"))) << error.GetErrorText().GetUTF8String();
    }
}

// Each cell's logic is evaluated for the product, then the Lua code of the branches kept runs;
// the first error stops the row, its text handed back or shown, and the cells after it wait.
TEST_F(TBHostTableRowTest, TheLogicOfEachCellIsEvaluatedForTheProductUntilTheFirstError)
{
    TBRefCountedPtr<ITBRecord> record(new TBRecord(Str("K1")), kTrue);
    TBRefCountedPtr<ITBProductGroupWrapper> product(
        Utils<ITBClassFactory>()->NewProductWrapper(nullptr, record.get(), 0), kTrue);
    InterfacePtr<ITableModel> table = NewTable(2, 3);
    SetText(table.get(), GridAddress(0, 0), "@@if 'a' = 'a'@@kept@@else@@dropped@@endif@@");
    // The condition is false, so the second branch is kept. Its 1+1 must come out as 2, which
    // shows that the code was run and not pasted as text, and the " pt" after the block stays.
    SetText(table.get(), GridAddress(0, 1), "@@if 'a' = 'b'@@[[ TEXT.insert(1) ]]@@else@@[[ TEXT.insert(1+1) ]]@@endif@@ pt");
    SetText(table.get(), GridAddress(1, 0), "@@if 'a' = 'a'@@below@@endif@@");
    PMString error;
    EXPECT_TRUE(TBHostTableRow(table.get(), 0).ProcessLogic(product.get(), &error));
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 0)), "kept");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 1)), "2 pt");
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 2)), "");
    EXPECT_EQ(CellText(table.get(), GridAddress(1, 0)), "@@if 'a' = 'a'@@below@@endif@@") << "not the row's";
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();

    const std::string unclosed = "@@if 'a' = 'a'@@open";
    SetText(table.get(), GridAddress(0, 0), unclosed.c_str());
    SetText(table.get(), GridAddress(0, 1), "@@if 'a' = 'a'@@later@@endif@@");
    // Drops what was recorded before, so the alert checks below see only what these calls cause.
    HeadlessUser::Get().ClearRecord();
    EXPECT_FALSE(TBHostTableRow(table.get(), 0).ProcessLogic(product.get(), &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 0)), unclosed);
    // This cell's logic is valid and would have become "later". That it is unchanged shows the row
    // stopped at the cell before it.
    EXPECT_EQ(CellText(table.get(), GridAddress(0, 1)), "@@if 'a' = 'a'@@later@@endif@@");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "handed back, not shown";

    // The failed call left the cell as it was, so the same error occurs again. With no string to
    // receive it, the text goes to the user, and it must equal the one handed back before.
    EXPECT_FALSE(TBHostTableRow(table.get(), 0).ProcessLogic(product.get()));
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Fatal, because the next line reads the first alert and would go out of bounds on an empty
    // list.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), error.GetUTF8String());
}
