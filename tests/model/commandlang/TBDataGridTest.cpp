/*
 * Fills small grids cell by cell and compares the text that Serialize produces with an exact
 * expectation. Serialize walks the grid and calls the writer for the table, each row and each
 * column; HTMLWriter turns these calls into markup, while ListingWriter records them as a short
 * trace that shows their order and indices. One result also goes through the external xmllint
 * tool, which has to be installed.
 */
#include "TBDataGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string Html(TBDataGrid& grid)
{
    HTMLWriter writer;
    PMString out;
    EXPECT_TRUE(grid.Serialize(out, &writer));
    return out.GetUTF8String();
}

// Collects the pieces as text, to see what Serialize hands a string writer.
class ListingWriter : public TBDataGrid::Writer {
public:
    // The callbacks below append to the inherited fString; what they append arrives in the string
    // passed to Serialize.
    bool16 WritesToStream() const override { return kFalse; }
    bool16 WritesToString() const override { return kTrue; }
    void BeginTable() override { fString->Append("["); }
    void EndTable() override { fString->Append("]"); }
    void Headers(const K2Vector<WideString>&) override { fString->Append("H"); }
    void BeginRow() override { fString->Append("("); }
    void EndRow() override { fString->Append(")"); }
    void Column(int32 index, const WideString& text) override
    {
        fString->AppendNumber(index);
        fString->Append("=");
        fString->Append(PMString(text));
        fString->Append(";");
    }
};

}  // namespace

TEST(TBDataGrid, PadsShortRowsAndEscapesTextsButNotMarkup)
{
    TBDataGrid empty;
    EXPECT_EQ(Html(empty), "<table>\n</table>");

    TBDataGrid grid;
    // Cell takes the column first, then the row, and enlarges the grid as needed. These two calls
    // span two columns and two rows, and the two cells never set come out empty.
    grid.Cell(1, 0) = PMString("b & c");
    grid.Cell(0, 1) = PMString("<d>");
    EXPECT_EQ(grid.ColumnCount(), 2);
    const std::string html = Html(grid);
    EXPECT_EQ(html, "<table>\n<tr><td></td><td>b &amp; c</td></tr>\n<tr><td>&lt;d&gt;</td><td></td></tr>\n</table>");

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tbdatagrid-test.xml";
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before xmllint reads it.
    std::ofstream(file) << html;
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0) << html;
    std::filesystem::remove(file);
}

TEST(TBDataGrid, AStringWriterGetsEveryCellOfEveryRow)
{
    TBDataGrid grid;
    // Setting only column 2 of row 1 makes three columns and two rows, so the untouched row 0 is
    // still reported with three empty cells.
    grid.Cell(2, 1) = PMString("z");
    ListingWriter writer;
    PMString out;
    EXPECT_TRUE(grid.Serialize(out, &writer));
    EXPECT_EQ(out.GetUTF8String(), "[(0=;1=;2=;)(0=;1=;2=z;)]");
}

TEST(TBDataGrid, HeadersAreARowOfEscapedHeaderCells)
{
    TBDataGrid grid;
    grid.Cell(0, 0) = PMString("1");
    // Sends its own header row straight after opening the table, which places it ahead of the
    // first data row.
    class HeaderWriter : public HTMLWriter {
    public:
        void BeginTable() override
        {
            HTMLWriter::BeginTable();
            K2Vector<WideString> headers;
            headers.emplace_back("A&B");
            headers.emplace_back("C");
            Headers(headers);
        }
    } writer;
    PMString out;
    ASSERT_TRUE(grid.Serialize(out, &writer));
    EXPECT_EQ(out.GetUTF8String(), "<table>\n<tr><th>A&amp;B</th>\n<th>C</th>\n</tr>\n<tr><td>1</td></tr>\n</table>");
}
