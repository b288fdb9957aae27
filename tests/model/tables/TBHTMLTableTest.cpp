// The HTML table model: the markup parser's cells, spans, sections and attributes, the
// attribute splitter, section counts and the row and column operations.

#include "HTMLTableWalk.h"
#include "TBHTMLTable.h"
#include "TBRefCountedPtr.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

PMString HTMLTableText(const char* utf8)
{
    return PMString(utf8);
}

std::string Utf8(const PMString& text)
{
    return text.GetUTF8String();
}

using Table = std::shared_ptr<TBHTMLTable>;

// Both checks in here run for each table a test parses, so a test need not repeat them. skipOuter
// tells the parser to pass over the outer table tag; the result holds one reference, given back by
// the deleter.
Table Parse(const char* markup, bool16 skipOuter = kTrue)
{
    auto* made = new TBHTMLTable;
    made->AddRef();
    Table table(made, [](TBHTMLTable* held) { held->Release(); });
    const PMString text(HTMLTableText(markup));
    // EXPECT and not ASSERT, because the fatal macros return without a value and so cannot stand
    // in a function that returns a table.
    EXPECT_EQ(table->PopTable(text, skipOuter), 1);
    EXPECT_EQ(text, HTMLTableText(markup)) << "the markup is left as it was";
    return table;
}

// Rows as "a,b/c,d": each cell's text, with "*" for a covered cell.
std::string Grid(TBHTMLTable& table)
{
    std::string out;
    // Walks the rows through GetRow and GetCells because GetCell makes cells that are missing, and
    // printing the table would then change it.
    for (int32 row = 0; row < table.GetRowCount(); ++row) {
        if (row > 0) out += "/";
        const TBHTMLTableRow* cells = table.GetRow(row);
        // Goes by the row's own cell count, so rows of unequal length show as they are. A table
        // without rows gives an empty string.
        for (int32 column = 0; column < cells->GetCellCount(); ++column) {
            const TBHTMLTableCell& cell = cells->GetCells()[static_cast<size_t>(column)];
            if (column > 0) out += ",";
            // A covered cell has a zero in at least one span, depending on the direction it is
            // covered from; a cell of its own has at least 1 in both.
            out += cell.fColSpan == 0 || cell.fRowSpan == 0 ? std::string("*") : Utf8(cell.fText);
        }
    }
    return out;
}

}  // namespace

TEST(TBHTMLTableTest, MarkupGivesCellsSpansAndNestedTablesAsText)
{
    const struct {
        const char* fWhy;
        const char* fMarkup;
        bool16 fSkipOuter;
        const char* fGrid;
    } cases[] = {
        {"unclosed cells", "<TABLE><TR><TD>a<TD>b</TR></TABLE>", kTrue, "a,b"},
        {"the outer tag taken for a nested table", "<TABLE><TR><TD>a<TD>b</TR></TABLE>", kFalse, ""},
        {"a column span", "<table><tr><td colspan=2>x</td></tr><tr><td>a</td><td>b</td></tr></table>", kTrue,
         "x,*/a,b"},
        {"a row span pushes the next row's cell right",
         "<table><tr><td rowspan=2>x</td><td>y</td></tr><tr><td>z</td></tr></table>", kTrue, "x,y/*,z"},
        {"a nested table stays markup",
         "<table><tr><td>in<table><tr><td>n</td></tr></table></td><td>2</td></tr></table>", kTrue,
         "in<table><tr><td>n</td></tr></table>,2"},
        {"entities and inner tags stay as written", "<table><tr><td>caf&eacute; <b>x</b></td></tr></table>", kTrue,
         "caf&eacute; <b>x</b>"},
        {"the outer closing tag goes to a cell left open", "<table><tr><td>a</table>", kTrue, "a</table>"},
        {"text around cells is no cell's", "<table>lost<tr> <td> a </td> </tr></table>", kTrue, "a"},
    };
    for (const auto& c : cases) {
        auto table = Parse(c.fMarkup, c.fSkipOuter);
        EXPECT_EQ(Grid(*table), c.fGrid) << c.fWhy;
    }

    auto spans = Parse("<table><tr><td colspan=2>x</td></tr><tr><td>a</td><td>b</td></tr></table>");
    EXPECT_EQ(spans->GetColCount(), 2);
    EXPECT_EQ(spans->GetCell(0, 0).fColSpan, 2);
    EXPECT_EQ(spans->GetCell(0, 0).fRowSpan, 1);
    // The cell covered by the span to its left has a column span of 0 but keeps a row span of 1.
    // It is not free either, so nothing else may be placed there.
    EXPECT_EQ(spans->GetCell(1, 0).fColSpan, 0);
    EXPECT_EQ(spans->GetCell(1, 0).fRowSpan, 1);
    EXPECT_FALSE(spans->GetCell(1, 0).fFree);
}

TEST(TBHTMLTableTest, SectionsFlagTheirRowsAndCountAsAHostTableWouldTakeThem)
{
    // The body rows stand without a tbody. The rows are H, b1, b2 and F, so the footer is row 3.
    auto table = Parse("<table><thead><tr><th>H</th></tr></thead><tr><td>b1</td></tr><tr><td>b2</td></tr>"
                       "<tfoot><tr><td>F</td></tr></tfoot></table>");
    EXPECT_TRUE(table->GetCell(0, 0).fHeader);
    EXPECT_FALSE(table->GetCell(0, 1).fHeader);
    EXPECT_TRUE(table->GetCell(0, 3).fFooter);
    // Starting at -1 shows up a count that the call fails to set, since a real count is never
    // negative.
    int32 header = -1, body = -1, footer = -1;
    table->GetHeaderBodyCount(header, body, footer);
    EXPECT_EQ(std::to_string(header) + "/" + std::to_string(body) + "/" + std::to_string(footer), "1/2/1");

    // Header rows count only as an unbroken run from the top, and footer rows only if there is a
    // header. Rows that miss these terms move to the body, so the three numbers still add up to
    // the row count: 0/2/0 for two rows, 2/1/0 for three.
    const struct {
        const char* fWhy;
        const char* fMarkup;
        const char* fCounts;
    } counts[] = {
        {"header rows after a body row are body rows", "<table><tr><td>b</td></tr><tr><th>h</th></tr></table>",
         "0/2/0"},
        {"footer rows without header rows are body rows", "<table><tr><td>b</td></tr><tr><tf>f</tf></tr></table>",
         "0/2/0"},
        {"a spanning header cell covers its rows",
         "<table><tr><th rowspan=2>h</th><th>x</th></tr><tr><th>y</th></tr><tr><td>b</td></tr></table>", "2/1/0"},
        {"only header rows and body rows", "<table><tr><th>h</th></tr><tr><td>b</td></tr></table>", "1/1/0"},
    };
    for (const auto& c : counts) {
        auto parsed = Parse(c.fMarkup);
        parsed->GetHeaderBodyCount(header, body, footer);
        EXPECT_EQ(std::to_string(header) + "/" + std::to_string(body) + "/" + std::to_string(footer), c.fCounts)
            << c.fWhy;
    }
}

TEST(TBHTMLTableTest, CellAttributesAreReadAsWrittenAndSpansBounded)
{
    // The member pointer lets one loop check different fields. The input is what follows the tag
    // name, closing ">" included. Case is ignored for the VALIGN values but not for IFEMPTY, so
    // "ifempty" leaves the cell at kDeleteNever. Row spans are held between 1 and kMaxRowSpan: -3
    // becomes 1 and 70000 the maximum.
    const struct {
        const char* fAttributes;
        int32 TBHTMLTableCell::*fField;
        int32 fValue;
    } numbers[] = {
        {" VALIGN=middle>", &TBHTMLTableCell::fVerticalAlignment, TBHTMLTableCell::kAlignMiddle},
        {" valign=\"Bottom\">", &TBHTMLTableCell::fVerticalAlignment, TBHTMLTableCell::kAlignBottom},
        {" WIDTH=fixed>", &TBHTMLTableCell::fWidthMode, TBHTMLTableCell::kWidthFixed},
        {" WIDTH=VARIABLE>", &TBHTMLTableCell::fWidthMode, TBHTMLTableCell::kWidthVariable},
        {" VMERGE=contentmatch>", &TBHTMLTableCell::fVerticalMerge, 0},
        {" HMERGE=POPULATEDCONTENTMATCH>", &TBHTMLTableCell::fHorizontalMerge, 2},
        {" DELETE=IFEMPTY>", &TBHTMLTableCell::fDeleteMode, TBHTMLTableCell::kDeleteIfEmpty},
        {" delete=ifempty>", &TBHTMLTableCell::fDeleteMode, TBHTMLTableCell::kDeleteNever},
        {" INDEX=\"7\">", &TBHTMLTableCell::fIndex, 7},
        {" ROWSPAN=-3>", &TBHTMLTableCell::fRowSpan, 1},
        {" ROWSPAN=70000>", &TBHTMLTableCell::fRowSpan, ITBHTMLTable::kMaxRowSpan},
    };
    for (const auto& c : numbers) {
        // A new cell for each case, so a field that is not set shows its default and not the value
        // of the case before.
        TBHTMLTableCell cell;
        TBHTMLTable::ExtractCell(HTMLTableText(c.fAttributes), cell);
        EXPECT_EQ(cell.*c.fField, c.fValue) << c.fAttributes;
    }
    const struct {
        const char* fAttributes;
        int32 fColSpan;
    } colSpans[] = {{" COLSPAN=1000000>", ITBHTMLTable::kMaxColSpan}, {" COLSPAN=0>", 1}, {" COLSPAN= 2>", 1}};
    // In " COLSPAN= 2>" the blank ends the value before the 2 is reached, so the span falls back
    // to 1, as it does for 0.
    for (const auto& c : colSpans) {
        TBHTMLTableCell cell;
        TBHTMLTable::ExtractCell(HTMLTableText(c.fAttributes), cell);
        EXPECT_EQ(cell.fColSpan, c.fColSpan) << c.fAttributes;
    }
    TBHTMLTableCell cell;
    // A blank ends an unquoted value, while quotes keep the blank in "12 pt". The width is kept as
    // text here as well as giving the width mode checked above.
    TBHTMLTable::ExtractCell(HTMLTableText(" WIDTH=fixed HEIGHT=\"12 pt\" CELLSTYLE=Body ROTATION=90>"), cell);
    EXPECT_EQ(Utf8(cell.fWidthText), "fixed");
    EXPECT_EQ(Utf8(cell.fHeightText), "12 pt");
    EXPECT_EQ(Utf8(cell.fStyleName), "Body");
    EXPECT_DOUBLE_EQ(ToDouble(cell.fRotation), 90.0);

    K2Vector<std::pair<PMString, PMString>> pairs;
    // COLSPAN gets an empty value because a blank follows its "=". The 2, NOWRAP and CLASS then
    // run together into one key until the next "=", so four words give two pairs.
    TBHTMLTable::ParseTagsParams(HTMLTableText("COLSPAN= 2 NOWRAP CLASS=\"a b\">"), pairs);
    // ASSERT, because the lines below index both pairs.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(Utf8(pairs[0].first) + "=" + Utf8(pairs[0].second), "COLSPAN=");
    EXPECT_EQ(Utf8(pairs[1].first) + "=" + Utf8(pairs[1].second), "2NOWRAPCLASS=a b") << "keys without = glue on";
}

// A span of a few bytes of markup makes the cells it covers one by one: the cells a table's
// spans make are budgeted, a span past the budget ends early and the table says it was cut.
TEST(TBHTMLTableTest, TheCellsSpansMakeAreBudgeted)
{
    // Counts the cells that really exist, row by row, so the result does not depend on the spans
    // the cells claim to have.
    const auto cells = [](TBHTMLTable& table) {
        int64 count = 0;
        for (int32 row = 0; row < table.GetRowCount(); ++row) count += table.GetRow(row)->GetCellCount();
        return count;
    };
    // The third case shows that the budget belongs to the table and not to a single span: 1000 x
    // 100 alone passes, as the last case shows, but together with 5000 x 20 it comes to 200000
    // places and is cut.
    const struct {
        const char* fMarkup;
        bool fCut;
    } cases[] = {
        {"<table><tr><td rowspan=65534 colspan=1000>x</td></tr></table>", true},
        {"<table><tr><td rowspan=5000 colspan=200>x</td></tr></table>", true},
        {"<table><tr><td rowspan=1000 colspan=100>x</td><td rowspan=5000 colspan=20>y</td></tr></table>", true},
        {"<table><tr><td rowspan=1000 colspan=100>x</td></tr></table>", false},
    };
    for (const auto& c : cases) {
        Table table = Parse(c.fMarkup);
        EXPECT_EQ(table->WasCut() != kFalse, c.fCut) << c.fMarkup;
        // The 2 allows for the anchor cells, at most two in these tables, which come from the
        // markup and not from a span.
        EXPECT_LE(cells(*table), TBHTMLTable::kMostSpannedCells + 2) << c.fMarkup;
        const TBHTMLTableCell& anchor = table->GetCell(0, 0);
        EXPECT_EQ(Utf8(anchor.fText), "x") << c.fMarkup;
        // The anchor covers columns times rows less itself. The check shows that a cut span is
        // also shortened in the cell's own fields and does not go on claiming places that were
        // never made.
        EXPECT_LE(static_cast<int64>(anchor.fColSpan) * anchor.fRowSpan - 1, TBHTMLTable::kMostSpannedCells)
            << c.fMarkup;
    }
    // The 2 x 2 span takes columns 0 and 1 of both rows, so b and c both land in column 2.
    Table within = Parse("<table><tr><td rowspan=2 colspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    EXPECT_EQ(Grid(*within), "a,*,b/*,*,c");
    EXPECT_FALSE(within->WasCut());
}

TEST(TBHTMLTableTest, ReadingGrowsTheTableAndColumnNamesComeFromHeaderCells)
{
    // kTrue makes the pointer take a reference of its own.
    TBRefCountedPtr<TBHTMLTable> table(new TBHTMLTable, kTrue);
    // Asks for column 5 in row 3: this makes four rows and fills row 3 up to six cells, while row
    // 0 stays without any, so rows need not be equally long.
    table->GetCell(5, 3);
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetRow(3)->GetCellCount(), 6);
    EXPECT_EQ(table->GetRow(0)->GetCellCount(), 0);
    PMString name;
    // Without a header cell the call returns 0 and makes up a name that counts from one: index 2
    // gives "cell3".
    EXPECT_EQ(table->GetHeaderRowColumnData(2, name), 0);
    EXPECT_EQ(Utf8(name), "cell3");

    auto named = Parse("<table><tr><th>Size</th><th>Price</th></tr><tr><td>S</td><td>3</td></tr></table>");
    EXPECT_EQ(named->GetHeaderRowColumnData(1, name), 1);
    EXPECT_EQ(Utf8(name), "Price");
    // The table has two columns, so index 2 lies beyond them and gets the made-up name although a
    // header row exists.
    EXPECT_EQ(named->GetHeaderRowColumnData(2, name), 0);
    EXPECT_EQ(Utf8(name), "cell3");
}

TEST(TBHTMLTableTest, RowsAndColumnsAreInsertedCopiedAndRemoved)
{
    auto table = Parse("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    // Inserts one column behind column 0. The shorter second row is filled up too and ends with
    // three cells.
    table->InsertCols(0, 1);
    EXPECT_EQ(Grid(*table), "a,,b/c,,");
    table->CopyColumn(0, 1);
    EXPECT_EQ(Grid(*table), "a,a,b/c,c,");
    // Behind index -1 means ahead of the first row. The old rows move down by one, so the CopyRow
    // that follows finds "c" in row 2.
    table->InsertRows(-1, 1);
    table->CopyRow(2, 0);
    EXPECT_EQ(Grid(*table), "c,c,/a,a,b/c,c,");
    table->RemoveRow(1);
    // There is no row 9; the call is ignored, and the grid below shows only the removal of row 1.
    table->RemoveRow(9);
    EXPECT_EQ(Grid(*table), "c,c,/c,c,");
    // Only column 2 is empty in both rows, so it alone goes.
    table->RemoveEmptyColumns();
    EXPECT_EQ(Grid(*table), "c,c/c,c");

    // H is flagged and has only a blank below it, which counts as empty. K is just as empty but
    // has no flag, and L has the flag but holds an x. The header text itself does not keep a
    // column.
    auto flagged = Parse("<table><tr><th delete=IFEMPTY>H</th><th>K</th><th DELETE=IFEMPTY>L</th></tr>"
                         "<tr><td> </td><td></td><td>x</td></tr></table>");
    flagged->RemoveEmptyColumnsIfFlagged();
    EXPECT_EQ(Grid(*flagged), "K,L/,x") << "only the flagged empty column goes";

    // Two rows are left at this point, so one header row and one footer row take the table up
    // completely.
    table->SetHeaderRowCount(1);
    table->SetFooterRowCount(1);
    EXPECT_TRUE(table->GetCell(1, 0).fHeader);
    EXPECT_TRUE(table->GetCell(1, 1).fFooter);
    EXPECT_FALSE(table->GetCell(1, 1).fHeader);
    table->SetScriptLabel(HTMLTableText("label"));
    // Clear drops the rows, but the script label belongs to the table and stays.
    table->Clear();
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(Utf8(table->GetScriptLabel()), "label");
    // Rows come first here, unlike in GetCell, which takes the column first. The 3 that comes back
    // equals the column count.
    EXPECT_EQ(table->InitRowsCols(2, 3), 3);
    EXPECT_EQ(table->GetColCount(), 3);
}

// The column count is kept between changes: each kind of change, with the count asked for
// before it, must answer what a walk over every row finds after it.
TEST(TBHTMLTableTest, TheColumnCountFollowsEveryChangeOfTheRows)
{
    auto table = Parse(
        "<table><tr><td>a</td><td colspan=\"3\">b</td></tr><tr><td>c</td></tr>"
        "<tr><td>d</td><td>e</td></tr></table>");
    // A reference of its own keeps this row alive when "the widest row removed" takes it out of
    // the table.
    TBRefCountedPtr<TBHTMLTableRow> kept(table->GetRow(1), kTrue);
    // The changes build on one another: each works on the table the earlier ones left, and their
    // indexes fit only that state. Moving or dropping an entry can change what later ones do.
    const struct {
        const char* fChange;
        std::function<void(TBHTMLTable&)> fApply;
    } changes[] = {
        {"markup spans", [](TBHTMLTable&) {}},
        {"a span narrowed", [](TBHTMLTable& t) { t.GetCell(1, 0).fColSpan = 1; }},
        {"a span widened", [](TBHTMLTable& t) { t.GetCell(1, 2).fColSpan = 6; }},
        {"a covered last cell", [](TBHTMLTable& t) { t.GetCell(1, 2).fColSpan = 0; }},
        {"a cell grows its row", [](TBHTMLTable& t) { t.GetCell(6, 1).fText = HTMLTableText("far"); }},
        {"a spanning cell copied over a plain one",
         [](TBHTMLTable& t) {
             // Assigns a whole cell through the reference instead of setting its span. The width
             // then is the index of the last cell plus its span, 6 + 9 = 15, though the row holds
             // only seven cells.
             TBHTMLTableCell wide;
             wide.fColSpan = 9;
             t.GetCell(6, 1) = wide;
         }},
        {"the widest row removed", [](TBHTMLTable& t) { t.RemoveRow(1); }},
        {"a narrower row removed", [](TBHTMLTable& t) { t.RemoveRow(1); }},
        {"rows inserted", [](TBHTMLTable& t) { t.InsertRows(-1, 2); }},
        {"rows through", [](TBHTMLTable& t) { t.AddRowsThrough(7); }},
        {"a column inserted", [](TBHTMLTable& t) { t.InsertCols(0, 1); }},
        {"a column removed", [](TBHTMLTable& t) { t.RemoveColumn(0); }},
        {"a column copied", [](TBHTMLTable& t) { t.CopyColumn(0, 4); }},
        {"a row copied", [](TBHTMLTable& t) { t.CopyRow(2, 5); }},
        {"the last cells spanning, then sorted to the front",
         [](TBHTMLTable& t) {
             // The span sits on the last cell, where it reaches past the end of the row. Once the
             // sort has moved cells about, it may no longer count towards the width in the same
             // way, so the count must be taken anew.
             t.GetCell(t.GetRow(2)->GetCellCount() - 1, 2).fColSpan = 3;
             t.GetCell(0, 2).fText = HTMLTableText("z");
             t.SetSortType(HTMLTableText("alpha"));
             t.SortColumnsByRow(2, 0, -1);
         }},
        {"rows sorted", [](TBHTMLTable& t) { t.SortRowsByColumns(0, -1, {0}, {HTMLTableText("alpha")}); }},
        {"empty columns removed", [](TBHTMLTable& t) { t.RemoveEmptyColumns(); }},
        {"squared up", [](TBHTMLTable& t) { t.SquareUp(); }},
        {"cleared", [](TBHTMLTable& t) { t.Clear(); }},
        {"rows made", [](TBHTMLTable& t) { t.InitRowsCols(3, 2); }},
        {"more markup",
         [](TBHTMLTable& t) { t.PopTable(HTMLTableText("<table><tr><td colspan=4>x</td></tr></table>"), kTrue); }},
    };
    for (const auto& change : changes) {
        // The result is dropped on purpose: the call makes the table store its count, so a change
        // that fails to update it leaves a stale number for the check below to find.
        table->GetColCount();
        change.fApply(*table);
        EXPECT_EQ(table->GetColCount(), WidestRowByWalk(*table)) << change.fChange;
    }
    // A row the table let go of counts no more, and outlives the table safely.
    kept->GetCell(40);
    EXPECT_EQ(table->GetColCount(), WidestRowByWalk(*table));
    // Taken while the row is still in the table, unlike kept, so the two cover a row removed
    // earlier and a row left over when its table goes.
    TBRefCountedPtr<TBHTMLTableRow> last(table->GetRow(0), kTrue);
    table.reset();
    // Cell 41 with a span of 2 reaches to column 43, counted from one, although the row has 42
    // cells.
    kept->GetCell(41).fColSpan = 2;
    EXPECT_EQ(kept->GetWidth(), 43);
    // The row must not reach for its table when it grows here, since that table is gone.
    last->GetCell(3);
    EXPECT_EQ(last->GetCellCount(), 4);
}

// For well-formed tables the grid is the HTML table model's, as html5lib's parse places it.
TEST(TBHTMLTableTest, WellFormedTablesGiveTheGridOfTheHTMLTableModel)
{
    const char* cases[] = {
        "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
        "<table><thead><tr><th colspan=\"2\">Sizes</th></tr></thead><tbody><tr><td rowspan=\"2\">S</td>"
        "<td>1</td></tr><tr><td>2</td></tr></tbody><tfoot><tr><td>T</td><td>3</td></tr></tfoot></table>",
        "<table><tr><td rowspan=\"3\">x</td><td colspan=\"2\">y</td></tr><tr><td>p</td><td rowspan=\"2\">q</td>"
        "</tr><tr><td>r</td></tr><tr><th>h</th><td colspan=\"3\">w</td></tr></table>",
        "<table><tr><th>k</th><td>v</td></tr><tr><td colspan=\"3\">wide</td></tr><tr><td>n</td></tr></table>",
    };
    // The script is looked for beside this source file, so the path recorded at compile time must
    // still exist when the test runs.
    const auto script = std::filesystem::path(__FILE__).parent_path() / "html5lib_table_grid.py";
    const auto file = std::filesystem::temp_directory_path() / "tz_html5lib_table.html";
    for (const char* markup : cases) {
        // The unnamed stream closes at the end of this statement, so the markup is fully written
        // before the script opens the file.
        std::ofstream(file) << markup;
        std::string expected;
        FILE* pipe = popen(("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) expected += buffer.data();
        // pclose gives the exit status of the script; a nonzero one means it failed and its output
        // is no use for the comparison.
        ASSERT_EQ(pclose(pipe), 0) << "html5lib is needed: " << markup;

        auto table = Parse(markup);
        std::string grid;
        for (int32 row = 0; row < table->GetRowCount(); ++row) {
            const TBHTMLTableRow* cells = table->GetRow(row);
            for (int32 column = 0; column < cells->GetCellCount(); ++column) {
                const TBHTMLTableCell& cell = cells->GetCells()[static_cast<size_t>(column)];
                // Only cells with a place of their own give a line; free places and covered cells
                // are passed over, since their anchor's spans already describe them.
                if (cell.fFree || cell.fColSpan == 0 || cell.fRowSpan == 0) continue;
                const char* section = cell.fHeader ? "H" : cell.fFooter ? "F" : "B";
                // A line holds row, column, row span, column span, section and text. The "Sizes"
                // header gives "0 0 1 2 H Sizes", and the S below it "1 0 2 1 B S". The script's
                // output is compared as one string, so its format and its order, row by row from
                // left to right, have to match this.
                grid += std::to_string(row) + " " + std::to_string(column) + " " + std::to_string(cell.fRowSpan) + " " +
                        std::to_string(cell.fColSpan) + " " + section + " " + Utf8(cell.fText) + "\n";
            }
        }
        EXPECT_EQ(grid, expected) << markup;
    }
    std::filesystem::remove(file);
}
