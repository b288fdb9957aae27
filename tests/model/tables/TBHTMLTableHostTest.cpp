// The HTML table and host tables: insertion into a story with one undo step, reading a host
// table back, widths and heights from cell attributes, spans clamped before merging, columns
// matched to the host's, and the cell formatting a host cell's script label asks for.

#include "HTMLTableWalk.h"
#include "TableDocumentTest.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBTablePopulationData.h"
#include "ITBTableAttributeUtils.h"
#include "TBHTMLTable.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableSpans.h"
#include "tables/ITableStyleRegions.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "testing/DocumentDumper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Parses HTML markup into a table object and checks what it does to host tables. Insert makes a
// new host table in the story and fills it, all in one undo step. For a host table that already
// exists, MakeTablesCompatible first fits columns and sections to each other where a test needs
// it, and FillTable then writes texts, sizes, spans and styles. Both of these must be given the
// same header and footer flags and first column. Results are read back from the host's widths,
// heights, spans and styles or from a dump, and at times from the HTML table, which these calls
// change too.
class TBHTMLTableHostTest : public TableDocumentTest {
protected:
    TBHTMLTableHostTest() : TableDocumentTest("htmltablehost") {}

    using Held = std::shared_ptr<TBHTMLTable>;
    static Held Parse(const char* markup)
    {
        auto* made = new TBHTMLTable;
        made->AddRef();
        // The object counts its references and was given one above, so the shared pointer must end
        // by releasing that reference and not by deleting the object.
        Held table(made, [](TBHTMLTable* held) { held->Release(); });
        table->PopTable(Str(markup), kTrue);
        return table;
    }
    ITextModel* Story()
    {
        // The story is fetched anew on each call and kept in the member, so the raw pointer handed
        // out stays good at least until the next call.
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        return fStory.get();
    }
    InterfacePtr<ITableModel> FirstTable()
    {
        UIDList tables(fStoryRef.GetDataBase());
        TBTextUtils::GetStoryTables(Story(), tables);
        // A story without tables gives a null pointer, which the callers check before they read
        // from it.
        if (tables.Length() == 0) return InterfacePtr<ITableModel>();
        return InterfacePtr<ITableModel>(tables.GetRef(0), IID_ITABLEMODEL);
    }
    static double Width(ITableModel* table, int32 column)
    {
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        return ::ToDouble(widths->GetColumnWidth(column));
    }
    static double Height(ITableModel* table, int32 row)
    {
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        return ::ToDouble(heights->GetRowHeight(row));
    }
    InterfacePtr<ITableModel> TableOfColumns(int32 rows, int32 columns, double width)
    {
        InterfacePtr<ITableModel> table = NewTable(rows, columns);
        EXPECT_EQ(TBTableUtils::ApplyColumnWidth(table.get(), 0, columns, width), kSuccess);
        return table;
    }
    std::string Text(ITableModel* table, int32 row, int32 column)
    {
        return TableCellTexts::Get(table, GridAddress(row, column));
    }

    // Holds the reference behind the raw pointer that Story() returns.
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBHTMLTableHostTest, AnInsertedTableHasItsSectionsFrameWideColumnsAndDecodedTextInOneUndoStep)
{
    const std::string before = DocumentDumper::Dump(fDocument);
    auto empty = Parse("<table></table>");
    // With no rows the call answers false, and the dump shows that it leaves no empty table
    // behind.
    EXPECT_FALSE(empty->Insert(Story(), 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "a table without rows inserts nothing";

    auto html = Parse("<table><thead><tr><th>Size</th><th>Price</th></tr></thead>"
                      "<tr><td>caf&eacute;</td><td>3</td></tr><tr><td>tea</td><td>4</td></tr>"
                      "<tfoot><tr><td>total</td><td>7</td></tr></tfoot></table>");
    // The result has four rows: the header at 0, the body at 1 and 2 and the footer at 3.
    ASSERT_TRUE(html->Insert(Story(), 0, nullptr, nullptr, nullptr));
    InterfacePtr<ITableModel> table = FirstTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetHeaderRows().count, 1);
    EXPECT_EQ(table->GetBodyRows().count, 2);
    EXPECT_EQ(table->GetFooterRows().count, 1);
    const std::string inserted = DocumentDumper::Dump(fDocument);
    // The body begins after one header row and has two rows, so its last row is 2, counted from
    // the top of the table.
    EXPECT_NE(inserted.find("last body row told 2\n"), std::string::npos) << "the table knows where its body ends\n" << inserted;
    EXPECT_EQ(table->GetTotalCols().count, 2);
    EXPECT_DOUBLE_EQ(Width(table.get(), 0), 270.0) << "half of the 540 pt frame";
    EXPECT_DOUBLE_EQ(Width(table.get(), 1), 270.0);
    EXPECT_EQ(Text(table.get(), 1, 0), "café");
    EXPECT_EQ(Text(table.get(), 0, 1), "Price");

    // Reads the host table back into a fresh object, so that what was inserted is checked through
    // the reading side as well.
    TBRefCountedPtr<TBHTMLTable> back(new TBHTMLTable, kTrue);
    EXPECT_EQ(back->PopTable(table.get()), 1);
    ASSERT_EQ(back->GetRowCount(), 4);
    // GetCell takes the column first and then the row, the other way round from GridAddress and
    // the Text helper: this is column 0 of row 3, the footer.
    EXPECT_EQ(back->GetCell(0, 3).fText.GetUTF8String(), "total");
    EXPECT_EQ(back->GetCell(0, 1).fText.GetUTF8String(), "café");
    EXPECT_EQ(back->GetCell(1, 2).fText.GetUTF8String(), "4");
    EXPECT_EQ(back->GetCell(0, 0).fText.GetUTF8String(), "Size");

    // The pointer is let go before undo takes the table out of the document.
    table.reset();
    PMString step = CmdUtils::GetUndoStepName(fDocument.GetDataBase());
    // The step's name comes as a key and has to be translated before it can be compared with the
    // text a user sees.
    step.Translate();
    EXPECT_EQ(step.GetUTF8String(), "Insert Table") << "the step's name has its text";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "the table and its fill were one step";
}

TEST_F(TBHTMLTableHostTest, CellWidthsAndHeightsResizeOnlyWithinTheirBounds)
{
    // Each table has four columns of 100, so 400 points in all. 50% gives 200, while 600% would be
    // 2400 and 500pt is more than the table, so both leave the column as it was, as 0% does. 100pt
    // over a colspan of 2 gives 50 to each of the two columns.
    const struct {
        const char* fCells;
        double fFirst;
        double fSecond;
    } cases[] = {
        {"<td width=\"50%\">a<td>b<td>c<td>d", 200.0, 100.0},
        {"<td width=\"600%\">a<td>b<td>c<td>d", 100.0, 100.0},
        {"<td width=\"0%\">a<td>b<td>c<td>d", 100.0, 100.0},
        {"<td width=\"500pt\">a<td>b<td>c<td>d", 100.0, 100.0},
        {"<td width=\"120pt\">a<td>b<td>c<td>d", 120.0, 100.0},
        {"<td colspan=2 width=\"100pt\">a<td>c<td>d", 50.0, 50.0},
    };
    for (const auto& c : cases) {
        // Every case needs a new table, since percentages are taken of the table's width and the
        // case before may have changed it.
        InterfacePtr<ITableModel> table = TableOfColumns(1, 4, 100.0);
        const std::string markup = std::string("<table><tr>") + c.fCells + "</tr></table>";
        auto html = Parse(markup.c_str());
        EXPECT_EQ(html->FillTable(nullptr, nullptr, nullptr, table.get(), 0, kFalse, kFalse, 1, kFalse), 0) << c.fCells;
        EXPECT_DOUBLE_EQ(Width(table.get(), 0), c.fFirst) << c.fCells;
        EXPECT_DOUBLE_EQ(Width(table.get(), 1), c.fSecond) << c.fCells;
    }
    // A text that is no width gives -1, which no real width can be, so callers can tell it from
    // one.
    EXPECT_DOUBLE_EQ(::ToDouble(TBHTMLTable::ComputeColumnWidth(Str("abc"), 400.0, nullptr)), -1.0);

    InterfacePtr<ITableModel> table = NewTable(2, 1);
    // Read from the host and not written as a number, since a new row's height is the host's own
    // choice.
    const double untouched = Height(table.get(), 0);
    auto html = Parse("<table><tr><td height=0>a<tr><td height=\"20pt\">b</tr></table>");
    html->FillTable(nullptr, nullptr, nullptr, table.get(), 0, kFalse, kFalse, 1, kFalse);
    EXPECT_DOUBLE_EQ(Height(table.get(), 0), untouched) << "a height of 0 leaves the row";
    EXPECT_DOUBLE_EQ(Height(table.get(), 1), 20.0);
}

// Columns sized to their text hold the cells' side insets too: "Lamp" is 30 points wide at
// 12 points, its cell's insets 3 and 5; "12.50" 27.36 without any.
TEST_F(TBHTMLTableHostTest, ColumnsSizedToTheirTextHoldTheCellsInsets)
{
    InterfacePtr<ITableModel> table = TableOfColumns(1, 2, 100.0);
    for (const auto& [edge, inset] :
         {std::pair{ITableCellAttributes::kLeftEdge, "3"}, std::pair{ITableCellAttributes::kRightEdge, "5"}}) {
        // The area is the first cell alone, so the second column shows the bare width of its text
        // in the same fill.
        InterfacePtr<ICommand> apply(TableCommandUtils::CreateApplyCellAttributeCmd(
            ::GetUIDRef(table.get()), GridArea(0, 0, 1, 1),
            ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, edge), Str(inset)));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }
    auto html = Parse("<table><tr><td>Lamp</td><td>12.50</td></tr></table>");
    // kColumnsAuto is what asks for columns sized to their text; the other tests pass 0 here.
    EXPECT_EQ(html->FillTable(nullptr, nullptr, nullptr, table.get(), ITBHTMLTable::kColumnsAuto, kFalse, kFalse, 1,
                              kFalse),
              0);
    // 30 for the text, 3 for the left inset and 5 for the right make 38.
    EXPECT_NEAR(Width(table.get(), 0), 38.0, 1e-6);
    EXPECT_NEAR(Width(table.get(), 1), 27.36, 1e-6);
}

TEST_F(TBHTMLTableHostTest, SpansAreClampedToTheHostTableBeforeMerging)
{
    InterfacePtr<ITableModel> table = NewTable(2, 3);
    auto html = Parse("<table><tr><td>a<td colspan=4>b<tr><td>c<td>d<td>e</tr></table>");
    // One column for "a" and four for "b" make 5, two more than the host has.
    EXPECT_EQ(html->GetColCount(), 5);
    html->FillTable(nullptr, nullptr, nullptr, table.get(), 0, kFalse, kFalse, 1, kFalse);
    // Clamping the span changes how wide the row is, so the kept column count must be brought down
    // with it. The walk counts afresh from the cells and would show a count left behind.
    EXPECT_EQ(html->GetColCount(), WidestRowByWalk(*html)) << "the merged cells span no more";
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    const GridArea merged = spans->GetCellArea(GridAddress(0, 1));
    // The cell starts at column 1 of 3, so only 3 - 1 = 2 of the 4 columns it asks for are there
    // to merge.
    EXPECT_EQ(merged.GetColCount(), 2);
    EXPECT_EQ(merged.GetRowCount(), 1);
    EXPECT_EQ(Text(table.get(), 0, 1), "b");
    // The row below must keep its last cell, which a span running past the row's end could have
    // disturbed.
    EXPECT_EQ(Text(table.get(), 1, 2), "e");
}

TEST_F(TBHTMLTableHostTest, CellStylesApplyAndCellsMergeOnlyWhereTheirOptionsAsk)
{
    // The style has to exist in the document before the fill, as the markup refers to it by its
    // name.
    const UID style = TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), Str("Price"),
                                                       {{ITableCellAttributes::kFillTint, Str("50")}});
    ASSERT_TRUE(style.IsValid());
    InterfacePtr<ITableModel> table = NewTable(3, 2);
    // Column 0 holds A, A, B and asks to merge equal content; column 1 holds the same 1 three
    // times but does not ask. So rows 0 and 1 merge in column 0 and nothing merges in column 1.
    auto html = Parse("<table><tr><td vmerge=\"CONTENTMATCH\">A</td><td cellstyle=\"Price\">1</td></tr>"
                      "<tr><td vmerge=\"CONTENTMATCH\">A</td><td>1</td></tr>"
                      "<tr><td vmerge=\"CONTENTMATCH\">B</td><td>1</td></tr></table>");
    html->FillTable(nullptr, nullptr, nullptr, table.get(), 0, kFalse, kFalse, 1, kFalse);
    EXPECT_EQ(TableStyleUtils::GetCellStyle(table.get(), GridAddress(0, 1)), style);
    // The cell below has the same text but no cellstyle, which shows that the style goes to the
    // one cell and not to its column.
    EXPECT_NE(TableStyleUtils::GetCellStyle(table.get(), GridAddress(1, 1)), style);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 0)).GetRowCount(), 2) << "equal content asked to merge merges";
    EXPECT_EQ(Utils<ITBTableAttributeUtils>()->GetVertMergeOption(table.get(), GridAddress(0, 0)),
              TBTableCellOptions::eIfContentMatches)
        << "the text put in keeps the option the fill gave the cell";
    EXPECT_EQ(spans->GetCellArea(GridAddress(2, 0)).GetRowCount(), 1);
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 1)).GetRowCount(), 1) << "equal content without the option stays";

    // The same rule across a row: the first row asks to merge its equal cells, the second has
    // equal cells and does not ask.
    InterfacePtr<ITableModel> across = NewTable(2, 2);
    auto rows = Parse("<table><tr><td hmerge=\"CONTENTMATCH\">x</td><td hmerge=\"CONTENTMATCH\">x</td></tr>"
                      "<tr><td>y</td><td>y</td></tr></table>");
    rows->FillTable(nullptr, nullptr, nullptr, across.get(), 0, kFalse, kFalse, 1, kFalse);
    InterfacePtr<ITableSpans> acrossSpans(across, IID_ITABLESPANS);
    EXPECT_EQ(acrossSpans->GetCellArea(GridAddress(0, 0)).GetColCount(), 2);
    EXPECT_EQ(acrossSpans->GetCellArea(GridAddress(1, 0)).GetColCount(), 1);
}

// An inserted table's style brings the cell styles of its regions; a cell's own style wins.
TEST_F(TBHTMLTableHostTest, AnInsertedTablesStyleBringsItsRegionsCellStyles)
{
    using R = ITableStyleRegions;
    IDataBase* db = fDocument.GetDataBase();
    const UID body = TableStyleUtils::CreateCellStyle(db, Str("Body"), {{ITableCellAttributes::kFill, Str("Blue")}});
    const UID head = TableStyleUtils::CreateCellStyle(db, Str("Head"), {{ITableCellAttributes::kFill, Str("Red")}});
    const UID price = TableStyleUtils::CreateCellStyle(db, Str("Price"), {{ITableCellAttributes::kFillTint, Str("50")}});
    const UID grid = TableStyleUtils::CreateTableStyle(db, Str("Grid"), {});
    ASSERT_TRUE(body.IsValid() && head.IsValid() && price.IsValid() && grid.IsValid());
    // Gives the table style a cell style for its body and one for its header, so that each region
    // can be told apart in the inserted table.
    for (const auto& [region, style] : {std::pair{R::kBodyRegion, body}, std::pair{R::kHeaderRegion, head}}) {
        InterfacePtr<ICommand> set(
            TableStyleUtils::CreateSetTableStyleRegionCmd(UIDRef(db, grid), region, UIDRef(db, style), kFalse));
        ASSERT_EQ(CmdUtils::ProcessCommand(set), kSuccess);
    }
    auto html = Parse("<table><thead><tr><th>Size</th><th>Price</th></tr></thead>"
                      "<tr><td>S</td><td cellstyle=\"Price\">3</td></tr><tr><td>M</td><td>4</td></tr></table>");
    // The style is given by name and must be set before Insert, which applies it to the table it
    // makes.
    html->SetTableStyle(Str("Grid"));
    // Taken after the styles were created, so the undo must remove the table and leave the styles
    // in the document.
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_TRUE(html->Insert(Story(), 0, nullptr, nullptr, nullptr));
    InterfacePtr<ITableModel> table = FirstTable();
    ASSERT_TRUE(table);
    std::string styles;
    for (int32 row = 0; row < 3; ++row) {
        if (row > 0) styles += "/";
        for (int32 col = 0; col < 2; ++col) {
            const UID style = TableStyleUtils::GetCellStyle(table.get(), GridAddress(row, col));
            // Each cell becomes one letter and rows are split by a slash. "HH/BP/BB" reads as a
            // header row in Head, a body row whose second cell keeps its own Price, and a body row
            // in Body; "-" would be any other style.
            styles += style == body ? "B" : style == head ? "H" : style == price ? "P" : "-";
        }
    }
    EXPECT_EQ(styles, "HH/BP/BB");
    EXPECT_EQ(TableStyleUtils::GetTableStyle(table.get()), grid);
    table.reset();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "styles and all, one step";
}

TEST_F(TBHTMLTableHostTest, ColumnsAreMatchedByIndexShiftedRightAndHostSectionsAreSizedOrKept)
{
    InterfacePtr<ITableModel> ordered = NewTable(1, 3);
    auto indexed = Parse("<table><tr><td index=2>two<td>none<td index=1>one</tr></table>");
    // Puts the cells in the order of their indexes: "one" with 1, "two" with 2, and then "none",
    // which has no index and is given 100, so that it comes after them.
    indexed->MakeTablesCompatible(ordered.get(), kFalse, kFalse, 1);
    EXPECT_EQ(indexed->GetCell(0, 0).fText.GetUTF8String(), "one");
    EXPECT_EQ(indexed->GetCell(1, 0).fText.GetUTF8String(), "two");
    EXPECT_EQ(indexed->GetCell(2, 0).fText.GetUTF8String(), "none");
    EXPECT_EQ(indexed->GetCell(2, 0).fIndex, 100);

    auto same = Parse("<table><tr><td index=1>first<td index=1>second</tr></table>");
    InterfacePtr<ITableModel> pair = NewTable(1, 2);
    same->MakeTablesCompatible(pair.get(), kFalse, kFalse, 1);
    // Cells with the same index must stay in the order of the markup, so the sort has to be a
    // stable one.
    EXPECT_EQ(same->GetCell(0, 0).fText.GetUTF8String(), "first") << "equal indexes keep their order";

    InterfacePtr<ITableModel> shifted = NewTable(1, 4);
    TableCellTexts::Set(shifted.get(), GridAddress(0, 0), "keep");
    auto html = Parse("<table><tr><td>a<td>b<td>c<td>d</tr></table>");
    // The first column is counted from 1, so 3 means host column 2. Two of the four host columns
    // are left, which take "a" and "b"; "c" and "d" have no place.
    html->MakeTablesCompatible(shifted.get(), kFalse, kFalse, 3);
    html->FillTable(nullptr, nullptr, nullptr, shifted.get(), 0, kFalse, kFalse, 3, kFalse);
    EXPECT_EQ(Text(shifted.get(), 0, 0), "keep") << "columns before the first are not touched";
    EXPECT_EQ(Text(shifted.get(), 0, 2), "a");
    EXPECT_EQ(Text(shifted.get(), 0, 3), "b");

    InterfacePtr<ITableModel> headed = NewTable(2, 1);
    ASSERT_EQ(TBTableUtils::SetHeaderRowCount(headed.get(), 1), kSuccess);
    TableCellTexts::Set(headed.get(), GridAddress(0, 0), "Host head");
    auto rows = Parse("<table><thead><tr><th>Mine</th></tr></thead><tr><td>b1<tr><td>b2</tr></table>");
    // The first flag keeps the host's header rows. "Mine" is therefore not written, and just the
    // body is sized to the two rows of the markup.
    rows->MakeTablesCompatible(headed.get(), kTrue, kFalse, 1);
    rows->FillTable(nullptr, nullptr, nullptr, headed.get(), 0, kTrue, kFalse, 1, kFalse);
    EXPECT_EQ(headed->GetBodyRows().count, 2);
    EXPECT_EQ(Text(headed.get(), 0, 0), "Host head");
    EXPECT_EQ(Text(headed.get(), 1, 0), "b1");
    EXPECT_EQ(Text(headed.get(), 2, 0), "b2");

    // Footer rows: the HTML table's become the host's, or the host's are kept.
    const char* footed = "<table><thead><tr><th>H</th></tr></thead><tr><td>b1<tr><td>b2</tr>"
                         "<tfoot><tr><td>F</td></tr></tfoot></table>";
    InterfacePtr<ITableModel> plain = NewTable(2, 1);
    auto html2 = Parse(footed);
    // With neither flag set, the two host rows become four: one header, two body and one footer
    // row, as in the markup.
    html2->MakeTablesCompatible(plain.get(), kFalse, kFalse, 1);
    EXPECT_EQ(plain->GetHeaderRows().count, 1);
    EXPECT_EQ(plain->GetBodyRows().count, 2);
    EXPECT_EQ(plain->GetFooterRows().count, 1);

    InterfacePtr<ITableModel> kept = NewTable(2, 1);
    ASSERT_EQ(TBTableUtils::SetFooterRowCount(kept.get(), 1), kSuccess);
    // The last row is worked out and not assumed, so the text is sure to go into the footer row
    // that was just set.
    const int32 last = kept->GetTotalRows().count - 1;
    TableCellTexts::Set(kept.get(), GridAddress(last, 0), "Host foot");
    auto html3 = Parse(footed);
    // Here the header comes from the markup and the footer stays the host's, so "Host foot" must
    // survive and "F" must not be written.
    html3->MakeTablesCompatible(kept.get(), kFalse, kTrue, 1);
    html3->FillTable(nullptr, nullptr, nullptr, kept.get(), 0, kFalse, kTrue, 1, kFalse);
    EXPECT_EQ(kept->GetFooterRows().count, 1);
    // The table has a different number of rows by now, so the last one is worked out again; the
    // body starts at row 1, under the new header row.
    EXPECT_EQ(Text(kept.get(), kept->GetTotalRows().count - 1, 0), "Host foot");
    EXPECT_EQ(Text(kept.get(), 1, 0), "b1");
}

// Columns past the host's go, a merged last cell among them: its span ends at the host's
// last column instead of keeping the width its removal was to take away.
TEST_F(TBHTMLTableHostTest, AMergedLastCellNarrowsToTheHostsColumns)
{
    // In the first case "c" begins at column 2 of 3 and loses one of its 2 columns, while the row
    // below drops "g". In the second "b" begins at column 1 and narrows from 3 to 2, and the row's
    // third cell has an empty text. In the third one column is left, so just "a" and "b" remain.
    const struct {
        const char* fMarkup;
        int32 fHostColumns;
        const char* fTexts;
    } cases[] = {
        {"<table><tr><td>a<td>b<td colspan=2>c</tr><tr><td>d<td>e<td>f<td>g</tr></table>", 3, "a|b|c/d|e|f"},
        {"<table><tr><td>a<td colspan=3>b</tr></table>", 3, "a|b|"},
        {"<table><tr><td colspan=4>a</tr><tr><td>b<td>c<td colspan=2>d</tr></table>", 1, "a/b"},
    };
    for (const auto& c : cases) {
        InterfacePtr<ITableModel> table = NewTable(2, c.fHostColumns);
        auto html = Parse(c.fMarkup);
        html->MakeTablesCompatible(table.get(), kFalse, kFalse, 1);
        EXPECT_EQ(html->GetColCount(), c.fHostColumns) << c.fMarkup;
        std::string texts;
        for (int32 row = 0; row < html->GetRowCount(); ++row) {
            if (row > 0) texts += "/";
            // Rows may hold different numbers of cells, so each row is asked for its own count.
            for (int32 column = 0; column < html->GetRow(row)->GetCellCount(); ++column) {
                const TBHTMLTableCell& cell = html->GetCell(column, row);
                if (column > 0) texts += "|";
                texts += cell.fText.GetUTF8String();
                // Checked for every cell and not just the last: where it starts plus what it spans
                // must stay within the host's columns.
                EXPECT_LE(column + cell.fColSpan, c.fHostColumns) << c.fMarkup;
            }
        }
        EXPECT_EQ(texts, c.fTexts) << c.fMarkup;
    }
}

TEST_F(TBHTMLTableHostTest, ACellsLabelCleansesOrFormatsItsTextAndRowsBecomeRecords)
{
    InterfacePtr<ITableModel> table = NewTable(1, 1);
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    ASSERT_TRUE(data);
    // "1=9;" turns each 1 into a 9, so 12 becomes 92. It is not 92.00, so the precision is not
    // applied when there is cleansing to do. Without cleansing, 3 becomes 3.00, and a text that is
    // no number becomes NaN.
    const struct {
        const char* fPre;
        const char* fFormat;
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"1=9;", "[PRECISION=2]", "12", "92"},
        {"", "[PRECISION=2]", "abc", "NaN"},
        {"", "[PRECISION=2]", "3", "3.00"},
    };
    for (const auto& c : cases) {
        ITBTablePopulationData::CellData cell;
        cell.fPreCleansing = Str(c.fPre);
        cell.fFormatting = Str(c.fFormat);
        PMString label;
        // The options are written as label text and set on the host's cell, which is where the
        // call below finds them; the HTML cell holds only its text.
        ASSERT_TRUE(data->WriteCellData(label, cell));
        ASSERT_EQ(TBTableUtils::SetCellScriptLabel(table.get(), GridAddress(0, 0), label), kSuccess);
        TBRefCountedPtr<TBHTMLTable> html(new TBHTMLTable, kTrue);
        // GetCell on a table that is still empty gives a cell that can be written to. It is held
        // by reference because the formatting changes its text in place.
        TBHTMLTableCell& target = html->GetCell(0, 0);
        target.fText = Str(c.fText);
        html->ApplyCellFormattingOptions(nullptr, nullptr, nullptr, table.get(), GridAddress(0, 0), target, 0);
        EXPECT_EQ(target.fText.GetUTF8String(), c.fExpected) << c.fPre << " " << c.fFormat << " " << c.fText;
    }

    auto rows = Parse("<table><tr><td>a<td>b<tr><td>c<td>d<tr><td>e<td>f<tr><td>g<td>h</tr></table>");
    // A Query method returns an object that already carries a reference for the caller, so kFalse
    // keeps the pointer from adding another, unlike kTrue for objects just made with new.
    TBRefCountedPtr<ITBRecord> record(rows->QueryRecordForRow(3, -1), kFalse);
    ASSERT_TRUE(record);
    ITBField* first = record->GetFieldByName(Str("Col 1"));
    ITBField* second = record->GetFieldByName(Str("Col 2"));
    // The row is counted from 0, so 3 is the fourth row with "g" and "h", and ROWINDEX holds the
    // same 3. The column names count from 1.
    ITBField* index = record->GetFieldByName(Str("ROWINDEX"));
    ASSERT_TRUE(first && second && index);
    EXPECT_EQ(first->GetContent().GetUTF8String(), "g");
    EXPECT_EQ(second->GetContent().GetUTF8String(), "h");
    EXPECT_EQ(index->GetContent().GetUTF8String(), "3");
    // A field the record does not have comes back as null; with -1 as the second argument no
    // CELLCONTENT field is made.
    EXPECT_EQ(record->GetFieldByName(Str("CELLCONTENT")), nullptr);
}

TEST_F(TBHTMLTableHostTest, CellMarkupIsStyledAndANestedTableLeavesItsTextInItsCell)
{
    // The first cell mixes a styled run with an entity and plain text; the second has text of its
    // own in front of a nested table.
    auto html = Parse("<table><tr><td><b>bold</b> &amp; plain</td>"
                      "<td>in<table><tr><td>n1</td><td>n2</td></tr></table></td></tr></table>");
    ASSERT_TRUE(html->Insert(Story(), 0, nullptr, nullptr, nullptr));
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("cell 0,0 \"bold & plain\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("font style Bold"), std::string::npos) << dump;
    // The host takes no table inside a cell: the nested table's cells stay as text.
    EXPECT_NE(dump.find("cell 0,1 \"inn1<0009>n2\""), std::string::npos) << dump;
}
