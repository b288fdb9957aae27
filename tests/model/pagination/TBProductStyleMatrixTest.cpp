// Matrix tables filled by the product template: rows of one field's values crossed with
// columns of another's, checked against a pivot of the same records made by python's csv
// module; columns split over copies of the template, empty cells, widths, wrong labels, and
// the widening of a table by copies of its body columns.

#include "MatrixTableFixture.h"

#include "../CommandOutput.h"
#include "ITBTableAttributeUtils.h"
#include "TBID.h"

#include "tables/ITableColumnWidths.h"
#include "testing/DocumentDumper.h"

#include <filesystem>
#include <fstream>

class TBProductStyleMatrixTest : public MatrixTableFixture {
protected:
    TBProductStyleMatrixTest() : MatrixTableFixture("TBProductStyleMatrixTest") {}

    // A template of a header row (a corner and the column's colour) and a body row (the
    // row's size and the cell's price), one left header column, under `label`.
    InterfacePtr<ITableModel> Template(const std::string& label)
    {
        BuildFrame();
        return AddTable({{"Size", "<<Colour>>"}, {"<<Size>>", "<<Price>>"}}, 1, 0, label);
    }
    ErrorCode Fill(const std::vector<int32>& records, std::string* error = nullptr)
    {
        return Run(Items({0}), Group(records), 1, 0, error);
    }
    std::vector<std::string> Grids() const
    {
        std::vector<std::string> out;
        for (const auto& table : Tables()) out.push_back(Grid(table));
        return out;
    }

    // The records' pivot by python's csv module: a header of the colours in order of first
    // appearance, then a row per size, in order of first appearance, of the prices, "-" where
    // no record has both.
    std::string Pivot(const std::vector<int32>& records, const char* empty)
    {
        const std::filesystem::path csv = fSandbox / "records.csv";
        std::ofstream out(csv, std::ios::binary);
        out << "SKU,Name,Size,Colour,Price,Category\n";
        for (const int32 index : records) {
            std::string line;
            for (const char* field : {"SKU", "Name", "Size", "Colour", "Price", "Category"}) {
                if (!line.empty()) line += ",";
                line += Record(index)->GetFieldByName(PMString(field))->GetFormattedContent().GetUTF8String();
            }
            out << line << "\n";
        }
        out.close();
        const std::filesystem::path script = fSandbox / "pivot.py";
        std::ofstream(script) << "import csv, sys\n"
                                 "rows = list(csv.DictReader(open(sys.argv[1])))\n"
                                 "sizes, colours, cells = [], [], {}\n"
                                 "for r in rows:\n"
                                 "    sizes += [r['Size']] if r['Size'] not in sizes else []\n"
                                 "    colours += [r['Colour']] if r['Colour'] not in colours else []\n"
                                 "    cells.setdefault((r['Size'], r['Colour']), r['Price'])\n"
                                 "lines = [','.join(['Size'] + colours)]\n"
                                 "for s in sizes:\n"
                                 "    lines.append(','.join([s] + [cells.get((s, c), sys.argv[2]) for c in colours]))\n"
                                 "print('|'.join(lines), end='')\n";
        return CommandOutput("python3 " + script.string() + " " + csv.string() + " '" + empty + "'");
    }
};

// Sizes by colours over six shirts: the pivot's 3 x 2 grid; cells without a record take the
// empty-cell content.
TEST_F(TBProductStyleMatrixTest, TheGridIsThePivotOfTheRecords)
{
    if (CommandOutput("command -v python3").empty()) GTEST_SKIP() << "python3 is not installed";
    Template("<matrixtable headercolumns='1'><rows field='Size'/><columns field='Colour'/></matrixtable>");
    std::string error;
    ASSERT_EQ(Fill({0, 1, 2, 3, 4, 5}, &error), kSuccess) << error;
    EXPECT_EQ(Grids(), std::vector<std::string>{Pivot({0, 1, 2, 3, 4, 5}, "")});
    EXPECT_EQ(Grids().front(), "Size,Red,Blue|S,10,11|M,12,13|L,14,15");

    Template(
        "<matrixtable headercolumns='1' emptycellcontent='-'><rows field='Size'/><columns field='Colour'/>"
        "</matrixtable>");
    ASSERT_EQ(Fill({0, 3, 6, 2, 5}, &error), kSuccess) << error;
    EXPECT_EQ(Grids(), std::vector<std::string>{Pivot({0, 3, 6, 2, 5}, "-")});
}

// "maxColumns" 3 over 7 colours: tables of 3, 3 and 1 value columns, one after the other,
// each with only the rows that have a record in its own columns; 0 deletes the table.
TEST_F(TBProductStyleMatrixTest, ColumnsPastTheMostPerTableContinueInCopies)
{
    Template(
        "<matrixtable headercolumns='1' maxColumns='3'><rows field='Size'/><columns field='Colour'/>"
        "</matrixtable>");
    std::string error;
    ASSERT_EQ(Fill({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, &error), kSuccess) << error;
    EXPECT_EQ(Grids(), (std::vector<std::string>{"Size,Red,Blue,Green|S,10,11,|M,12,13,|L,14,15,|One,,,9",
                                                 "Size,Yellow,Black,White|One,8,7,6", "Size,Pink|One,5"}));

    Template(
        "<matrixtable headercolumns='1' maxColumns='0'><rows field='Size'/><columns field='Colour'/>"
        "</matrixtable>");
    ASSERT_EQ(Fill({0, 1}, &error), kSuccess) << error;
    EXPECT_TRUE(Tables().empty());

    // No column value left after the range: the table goes too.
    Template(
        "<matrixtable headercolumns='1'><rows field='Size'/><columns field='Colour'>"
        "<range start='3' count='1'/></columns></matrixtable>");
    ASSERT_EQ(Fill({0, 1}, &error), kSuccess) << error;
    EXPECT_TRUE(Tables().empty());
}

// A percentage of the frame's width is shared by the columns.
TEST_F(TBProductStyleMatrixTest, TheTableWidthIsAShareOfItsFrame)
{
    InterfacePtr<ITableModel> table = Template(
        "<matrixtable headercolumns='1' tablewidth='50%'><rows field='Size'/><columns field='Colour'/>"
        "</matrixtable>");
    std::string error;
    ASSERT_EQ(Fill({0, 1, 2}, &error), kSuccess) << error;
    ASSERT_EQ(Tables().size(), 1u);
    InterfacePtr<ITableColumnWidths> widths(Tables().front(), IID_ITABLECOLUMNWIDTHS);
    double total = 0;
    for (int32 c = 0; c < Tables().front()->GetTotalCols().count; ++c) total += ::ToDouble(widths->GetColumnWidth(c));
    EXPECT_NEAR(total, 200, 1e-6);
}

// A label the template cannot use fails the run, naming why, and leaves the table as it was.
TEST_F(TBProductStyleMatrixTest, AWrongLabelFailsTheRunAndLeavesTheTable)
{
    const struct {
        const char* fLabel;
        ErrorCode fCode;
        const char* fNamed;
    } cases[] = {
        {"<matrixtable headercolumns='1'><rows field='Size'/><columns field='Colour'>", kTBTableLabelParseErr, ""},
        {"<matrixtable/>", kTBMatrixElementMissingErr, "\"rows\""},
        {"<matrixtable groupname='Brand'><rows field='Size'/><columns field='Colour'/></matrixtable>",
         kTBNoSuchProductGroupErr, "\"Brand\""},
        {"<matrixtable headercolumns='2'><rows field='Size'/><columns field='Colour'/></matrixtable>",
         kTBMatrixNoBodyColumnErr, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fLabel);
        Template(c.fLabel);
        const std::string before = DocumentDumper::Dump(fDocument);
        std::string error;
        EXPECT_EQ(Run(Items({0}), Group({0, 1}), 0, 0, &error), c.fCode);
        EXPECT_NE(error.find(c.fNamed), std::string::npos) << error;
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    }
}

// The tabular data's widening: copies of the body columns after the last column, in turn
// (the first once, then the others over and over); a table without a body column refuses.
TEST_F(TBProductStyleMatrixTest, ATableIsWidenedByCopiesOfItsBodyColumns)
{
    BuildFrame();
    InterfacePtr<ITableModel> table = AddTable({{"h", "b1", "b2"}});
    InterfacePtr<ITBProductStyle> style(NewStyle());
    EXPECT_EQ(style->CreateMatrixTable2(table, 3, 1), kSuccess);
    EXPECT_EQ(Grid(table), "h,b1,b2,b1,b2,b2");
    EXPECT_EQ(style->CreateMatrixTable2(table, 1, 6), 1);
    EXPECT_EQ(table->GetTotalCols().count, 6);
}

// Rows grouped by a field: each group's header row, then its own value rows; the group row's
// header column names its own group, not the group a later row lends a cell.
TEST_F(TBProductStyleMatrixTest, GroupedRowsGetTheirGroupsHeaderRow)
{
    BuildFrame();
    InterfacePtr<ITableModel> table =
        AddTable({{"Size", "<<Colour>>"}, {"<<Category>>", ""}, {"<<Size>>", "<<Price>>"}}, 1, 0,
                 "<matrixtable headercolumns='1'><rows field='Size'>"
                 "<group field='Category'/></rows><columns field='Colour'/>"
                 "</matrixtable>");
    Utils<ITBTableAttributeUtils> options;
    ASSERT_EQ(options->SetGroupName(table, 1, PMString("Category")), kSuccess);
    ASSERT_EQ(options->SetRowType(table, 1, TBTableRowOptions::kRowTypeHeader), kSuccess);
    ASSERT_EQ(options->SetPopulateWith(table, 1, TBTableRowOptions::kPopulateWithGroup), kSuccess);
    History()->DiscardHistory(fDocument);
    std::string error;
    ASSERT_EQ(Fill({0, 6, 1}, &error), kSuccess) << error;
    EXPECT_EQ(Grids(), std::vector<std::string>{"Size,Red,Green,Blue|Hats,,,|One,,9,|Tops,,,|S,10,,11"});
}

// The text options of the frame showing the template are every cell's, in each copy too:
// white space after a field goes from every filled cell.
TEST_F(TBProductStyleMatrixTest, EveryCellTakesTheTextOptionsOfTheTemplatesFrame)
{
    BuildFrame();
    AddTable({{"Size ", "<<Colour>>  "}, {"<<Size>>\t", "<<Price>> "}}, 1, 0,
             "<matrixtable headercolumns='1' maxColumns='1'><rows field='Size'/><columns field='Colour'/>"
             "</matrixtable>");
    SetKeyed(fFrames[0], "0x92100kStripWhiteSpaceStringKey", "0x92100kStripWhiteSpaceYesStringKey");
    std::string error;
    ASSERT_EQ(Fill({0, 1, 2}, &error), kSuccess) << error;
    EXPECT_EQ(Grids(), (std::vector<std::string>{"Size,Red|S,10|M,12", "Size,Blue|S,11"}));
}
